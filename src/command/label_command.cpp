#include "command/label_command.h"

#include <algorithm>
#include <vector>

#include "command/text_lines.h"
#include "command/text_mode.h"
#include "imagefile/variable_records.h"

namespace vx {

namespace {

constexpr std::size_t kLabelPieceChars = 80;
constexpr int kPageLines = 22;
// An attached label is read from this much of the image file's start.
constexpr std::size_t kAttachedLabelBytesMax = 1 << 20;

// The label's text as a file: the detached label file, the start of the
// open image file (disk or CD-ROM) read through its unit, or the records of a
// compressed image as lines.
class LabelText {
 public:
  explicit LabelText(Program& p) {
    if (!p.units.label_file_path.empty()) {
      file_ = open_text(p.units.label_file_path, "r");
      return;
    }
    if (p.units.unit[0].coded) {
      std::string text = variable_label_text(p.units.coded[0].file());
      bytes_.assign(text.begin(), text.end());
    } else {
      bytes_.resize(kAttachedLabelBytesMax);
      bytes_.resize(read_file_bytes(p.units, 0, 0, bytes_));
    }
    // Past the end of the file the unit reads zeros.
    while (!bytes_.empty() && bytes_.back() == 0) bytes_.pop_back();
    if (!bytes_.empty()) file_.reset(fmemopen(bytes_.data(), bytes_.size(), "r"));
  }
  [[nodiscard]] std::optional<TextLine> next() {
    return file_ ? read_text_line(file_.get(), kLabelPieceChars, false) : std::nullopt;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  OwnedFile file_;
};

// Lists until the END line or the end of the file; false when the user quit.
bool list_label(Program& p, LabelText& text) {
  int on_page = 0;
  bool wrapped = false;
  while (auto line = text.next()) {
    // A full piece ends its screen line, as the console wraps it: a FITS
    // header is one card per line; the line end right after it adds nothing.
    const bool full = !line->line_end && line->text.size() == kLabelPieceChars;
    const bool end_of_wrapped = wrapped && line->text.empty() && line->line_end;
    wrapped = full;
    if (end_of_wrapped) continue;
    p.host.console_write(without_carriage_return(line->text) +
                         (line->line_end || full ? "\n" : ""));
    if (++on_page == kPageLines) {
      p.host.console_write("\n<< Hit Q to quit, or any other key to continue... >>\n");
      KeyPress key = p.messages.wait_for_page_key();
      if (!key.extended && (key.code == 'Q' || key.code == 'q')) return false;
      p.host.console_write("\n");
      on_page = 0;
    }
    if (is_label_end_line(*line)) break;
  }
  return true;
}

}  // namespace

// LABEL
void label_command(Program& p) {
  if (!p.units.image_open) {
    p.messages.print_on(MessageLine::kTop, "Use the 'FILE fname' command to select image");
    return;
  }
  KeptPicture picture = leave_picture(p);
  p.host.console_write(std::string(24, '\n'));
  LabelText text(p);
  if (list_label(p, text)) {
    p.host.console_write("\n<< Press any key to return to command line >>\n");
    p.messages.wait_for_page_key();
  }
  return_to_picture(p, picture);
}

}  // namespace vx
