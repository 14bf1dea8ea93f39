#pragma once
// Small label files made by the tests, and a dialogue that answers from a list.

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "imagefile/label_reader.h"

namespace vx::testing {

class ScriptedDialogue : public LabelDialogue {
 public:
  explicit ScriptedDialogue(std::deque<std::string> answers = {}) : answers_(std::move(answers)) {}
  void show_lines(const std::vector<std::string>& lines) override {
    shown.insert(shown.end(), lines.begin(), lines.end());
  }
  void show_error(std::string_view text) override { errors.emplace_back(text); }
  std::string ask(std::string_view prompt) override {
    prompts.emplace_back(prompt);
    if (answers_.empty()) return {};
    std::string answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  void finish() override { ++finished; }

  std::vector<std::string> shown;
  std::vector<std::string> errors;
  std::vector<std::string> prompts;
  int finished = 0;

 private:
  std::deque<std::string> answers_;
};

// Lines of a keyword label, each ended by CR LF.
inline std::string label_lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Records of variable length: a length word, the bytes, a pad byte to an even count.
inline std::string variable_records(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records) {
    bytes += static_cast<char>(record.size() & 0xFF);
    bytes += static_cast<char>(record.size() >> 8 & 0xFF);
    bytes += record;
    if (record.size() % 2 != 0) bytes += ' ';
  }
  return bytes;
}

inline std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

// Reads the first block of the file as the image layer does, and parses it.
inline ImageDescriptor parse_file(const std::vector<std::uint8_t>& file, LabelDialogue& dialogue,
                                  ImageDescriptor descriptor = {},
                                  const LabelOptions& options = {}) {
  std::vector<std::uint8_t> block(kLabelBlockBytes, 0);
  std::copy_n(file.begin(), std::min(file.size(), block.size()), block.begin());
  normalise_label_block(block);
  LabelFileReader reader = [&file](std::int64_t offset,
                                   std::span<std::uint8_t> out) -> std::size_t {
    if (offset < 0 || static_cast<std::size_t>(offset) >= file.size()) return 0;
    std::size_t count = std::min(out.size(), file.size() - static_cast<std::size_t>(offset));
    std::memcpy(out.data(), file.data() + offset, count);
    return count;
  };
  parse_label(block, descriptor, dialogue, reader, options);
  return descriptor;
}

inline ImageDescriptor parse_text(std::string_view text, LabelDialogue& dialogue) {
  return parse_file(bytes_of(text), dialogue);
}

}  // namespace vx::testing
