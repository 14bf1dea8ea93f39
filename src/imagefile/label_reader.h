#pragma once
// Turns the first block of a labelled file into the image descriptor: keyword
// labels with objects and pointers, LBLSIZE headers, FITS headers, or geometry
// typed in by the user.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imagefile/image_descriptor.h"

namespace vx {

inline constexpr std::size_t kLabelBlockBytes = 8192;

// The questions and notices of a parse, shown by the caller: the graphics
// screen in the viewer, the console in subimage.
class LabelDialogue {
 public:
  virtual ~LabelDialogue() = default;
  // Clears the screen (in graphics) and shows these lines as running text.
  virtual void show_lines(const std::vector<std::string>& lines) = 0;
  // A one-line error (the top message line in graphics).
  virtual void show_error(std::string_view text) = 0;
  // A one-line notice in the same place, which counts as no error; a console
  // shows both alike.
  virtual void show_notice(std::string_view text) { show_error(text); }
  // Shows the prompt without a line end and reads a typed line.
  [[nodiscard]] virtual std::string ask(std::string_view prompt) = 0;
  // The questions are over (the graphics screen is erased again).
  virtual void finish() {}
};

// What differs between the viewer and subimage.
struct LabelOptions {
  // The 1024 x 896 exchange and the source file derived from the data set.
  bool derived_geometry = true;
};

// Reads bytes of the label's file from a byte offset; returns how many it got
// (fewer at the end of the file). Used for FITS cards and labels longer than
// one block.
using LabelFileReader =
    std::function<std::size_t(std::int64_t offset, std::span<std::uint8_t> out)>;

// Variable-length records become lines; letters are upper-cased, NULs blanks.
void normalise_label_block(std::span<std::uint8_t> block);
// Fills the descriptor from a normalised block whose last byte ends the text.
// A keyword label whose END line lies beyond the block is read on through
// read_file (the block grows). Problems are shown through the dialogue and
// leave a line length of 0 (compressed image) or zero geometry for the caller
// to test; every other value is copied as the label gives it.
void parse_label(std::vector<std::uint8_t>& block, ImageDescriptor& descriptor,
                 LabelDialogue& dialogue, const LabelFileReader& read_file,
                 const LabelOptions& options = {});

}  // namespace vx
