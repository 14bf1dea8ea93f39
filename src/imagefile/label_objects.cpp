/*
 * Finds the image objects a keyword label describes and settles on one for the rest of the parse.
 * The label is scanned for OBJECT entries, which are filtered by name; the user is asked only if
 * several remain. The bodies of the others are then blanked in the label block itself, so later
 * lookups cannot pick up their keywords. The chosen name also becomes the descriptor's pointer
 * key.
 */
#include <string_view>
#include <vector>

#include "imagefile/label_steps.h"

namespace vx {
namespace {

struct ImageObject {
  std::string name;
  std::size_t position = 0;  // just past its OBJECT keyword
};

// The type word is what follows the last underscore: BROWSE_IMAGE is an IMAGE.
std::string_view type_word(std::string_view name) {
  std::size_t underscore = name.rfind('_');
  return underscore == std::string_view::npos ? name : name.substr(underscore + 1);
}

// Two-letter prefixes are tested before the names are compared in full, so this only proposes a
// key; is_image_object still has to find it in the name. PROJECTION proposes POSIT, which
// IMAGE_MAP_PROJECTION does not contain, so that object is dropped.
std::string_view type_key(std::string_view word) {
  if (word.starts_with("IM")) return "IMAGE";
  if (word.starts_with("IN")) return "INTEN";
  if (word.starts_with("LH")) return "LHC_P";
  if (word.starts_with("P")) return "POSIT";
  if (word.starts_with("R")) return "RHC_P";
  if (word.starts_with("S")) return "SPECT";
  if (word.starts_with("TE")) return "TEXT";
  return {};
}

// An image object's type key stands where its type word begins.
bool is_image_object(std::string_view name) {
  std::string_view word = type_word(name);
  std::string_view key = type_key(word);
  if (key.empty()) return false;
  // The first occurrence counts: in BROWSE_IMAGE the key is at 7, and 12 - 7 equals the 5 letters
  // of IMAGE.
  std::size_t match = name.find(key);
  return match != std::string_view::npos && name.size() - match == word.size();
}

std::vector<ImageObject> scan_objects(LabelText& label) {
  std::vector<ImageObject> objects;
  label.reset_scan();
  for (;;) {
    std::size_t from = label.scan_position();
    LabelValue found = label.lookup("OBJECT ", from);
    if (found.status == kLabelAbsent) break;
    // An unusable hit, such as the tail of END_OBJECT, has still moved the scan position on, so
    // the loop cannot stall here.
    if (found.status < kLabelFound) continue;
    std::string name = found.value.substr(0, 31);
    if (is_image_object(name)) objects.push_back({std::move(name), label.scan_position()});
  }
  return objects;
}

std::size_t choose_object(const std::vector<ImageObject>& objects, LabelDialogue& dialogue) {
  std::vector<std::string> menu{"More than one image object in file."};
  for (std::size_t i = 0; i < objects.size(); ++i) {
    menu.push_back("  " + std::to_string(i + 1) + ". " + objects[i].name);
  }
  dialogue.show_lines(menu);
  std::int32_t choice = 0;
  for (;;) {
    std::string answer = dialogue.ask("Select the image to be displayed: ");
    // An empty answer takes the last object and text without digits asks again. A number outside
    // the menu becomes 1: with three objects, 7 selects the first.
    if (answer.empty()) {
      choice = static_cast<std::int32_t>(objects.size());
      break;
    }
    if (parse_label_integer(answer, choice)) break;
  }
  if (choice < 1 || static_cast<std::size_t>(choice) > objects.size()) choice = 1;
  return static_cast<std::size_t>(choice - 1);
}

}  // namespace

std::string select_image_object(LabelText& label, ImageDescriptor& descriptor,
                                LabelDialogue& dialogue) {
  std::vector<ImageObject> objects = scan_objects(label);
  if (objects.empty()) return {};
  std::size_t chosen = objects.size() == 1 ? 0 : choose_object(objects, dialogue);
  // Only the chosen object's keywords stay visible to the lookups that follow.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (i == chosen) continue;
    std::size_t end = label.text().find("END_OBJECT", objects[i].position);
    // Blanking keeps the text length, so the positions stored for the remaining objects stay
    // valid.
    label.blank(objects[i].position, end);
  }
  descriptor.object_key = "^" + objects[chosen].name;
  return objects[chosen].name;
}

}  // namespace vx
