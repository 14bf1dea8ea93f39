/*
 * Takes an input name, an output name and a window, from questions or from a request, and writes
 * the window as a new image. Both ways go through a Session: open_input opens unit 0, the window
 * is settled against that image's size, and cut opens unit 1, copies, and closes both. The order
 * matters, since the window's limits come from the opened image. Failures travel as message
 * strings, empty meaning success, and fail turns them into exit status 1; fatal stops and failed
 * allocations thrown from deeper down end in run_session.
 */
#include "subimage/subimage.h"

#include <limits>
#include <new>
#include <ostream>

#include "imagefile/image_units.h"
#include "imagefile/label_lookup.h"
#include "imagefile/replaced_file.h"
#include "subimage/console_dialogue.h"
#include "subimage/window_copy.h"
#include "support/stops.h"

namespace vx {
namespace {

// Given as the highest value, it also picks the wording: the message then names no upper end.
constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

// What is said of a value below 1 or above the highest allowed; empty when it fits.
std::string out_of_range(std::string_view what, std::int32_t value, std::int32_t highest) {
  // With a highest of 100, the values 1 and 100 pass, while 0 and 101 are answered with "must be
  // from 1 to 100."
  if (value >= 1 && value <= highest) return {};
  return std::string(what) + (highest == kNoLimit
                                  ? " must be 1 or more."
                                  : " must be from 1 to " + std::to_string(highest) + ".");
}

class Session {
 public:
  Session(std::istream& in, std::ostream& out) : out_(out), console_(in, out) {
    units_.memory_switch = false;
  }

  // The console dialogue.
  int run() {
    std::string input = console_.ask("Input image : ");
    if (int failed = open_input(input)) return failed;
    const UnitDescriptor& image = units_.unit[0];
    out_ << "Lines : " << image.lines << "   Samples : " << image.samples
         << "   Sample_bits : " << image.sample_bits << '\n';
    if (std::string planes = planes_notice(units_.descriptor); !planes.empty())
      out_ << planes << '\n';
    std::string output = console_.ask("Output image : ");
    // The last question is answered before cut starts, so no output is begun while the user may
    // still give up.
    return cut(output, ask_window(image));
  }

  // A cut asked for on the command line: the same checks, without questions.
  int run(const SubimageRequest& request) {
    if (int failed = open_input(request.input)) return failed;
    std::string refused;
    // A window comes back even when a value was refused, and must not be used then: a factor of 0
    // would divide by zero in output_lines.
    SubimageWindow window = requested_window(request, units_.unit[0], refused);
    if (!refused.empty()) return fail(refused);
    return cut(request.output, window);
  }

 private:
  // 0 once unit 0 holds an image with lines and samples, else the exit status.
  int open_input(const std::string& input) {
    OpenResult opened =
        open_image_for_reading(units_, allocator_, store_, 0, input, label_reading());
    if (opened.no_cdrom) {
      out_ << kNoCdromMessage;
      return 1;
    }
    if (!opened.message.empty()) return fail(opened.message);
    if (opened.compressed) return 1;
    const UnitDescriptor& image = units_.unit[0];
    // The number questions rely on this: with 0 lines no starting line would be in range, and
    // ask_number would ask without end.
    if (image.lines < 1 || image.samples < 1) return fail("No lines in image");
    return 0;
  }

  // Writes the window of unit 0 to the output; the exit status.
  int cut(const std::string& output, const SubimageWindow& window) {
    const UnitDescriptor& image = units_.unit[0];
    // Checked before the target is made, so a window the input cannot hold leaves the output
    // alone.
    std::string beyond = window_past_end_of_file(units_, window);
    if (!beyond.empty()) return fail(beyond);
    // The image is written under the temporary path; commit is reached when opening, copying and
    // both closes have left no message.
    ReplacedFile target(output);
    std::string message = target.made()
                              ? open_image_for_writing(
                                    units_, allocator_, 1, target.temporary_path(),
                                    {window.output_lines(), window.output_samples(),
                                     image.sample_bits, image.unsigned_samples, image.real_samples},
                                    {}, 0)
                              : output_not_made_message(output, target.failure());
    if (message.empty()) message = copy_window(units_, allocator_, window);
    // Both units are closed after a failed copy too. The first failure is the one reported: the
    // copy's message comes before those of closing, and the input's before the output's.
    std::string closed_in = close_image(units_, 0);
    std::string closed_out = close_image(units_, 1);
    if (message.empty()) message = closed_in.empty() ? closed_out : closed_in;
    if (message.empty()) message = target.commit();
    return message.empty() ? 0 : fail(target.as_target(message));
  }

  // Labels read here have no derived geometry; questions go to the console.
  LabelReading label_reading() {
    LabelReading reading;
    reading.normalise = [](std::span<std::uint8_t> block) { normalise_label_block(block); };
    // The lambdas that capture this use the session's console and stream, so the returned reading
    // must not outlive the session.
    reading.parse = [this](std::vector<std::uint8_t>& block, ImageDescriptor& descriptor,
                           const LabelFileReader& read_file) {
      parse_label(block, descriptor, console_, read_file, LabelOptions{.derived_geometry = false});
    };
    reading.show_notice = [this](std::string_view text) { out_ << text << '\n'; };
    return reading;
  }

  int fail(std::string_view message) {
    out_ << message << '\n';
    return 1;
  }

  // An answer that is not a number takes the fallback; one out of range is
  // refused and the question asked again.
  std::int32_t ask_number(std::string_view what, const std::string& prompt, std::int32_t fallback,
                          std::int32_t highest) {
    // The callers' fallbacks lie within the range they pass, so an answer that is not a number
    // ends the loop.
    for (;;) {
      std::int32_t value = fallback;
      // The fallback is set again, whatever a failed parse left in value.
      if (!parse_label_integer(console_.ask(prompt), value)) value = fallback;
      std::string refused = out_of_range(what, value, highest);
      if (refused.empty()) return value;
      out_ << refused << '\n';
    }
  }

  // The window the command line gives, checked and cut as the dialogue does;
  // refused names the first value out of range.
  static SubimageWindow requested_window(const SubimageRequest& r, const UnitDescriptor& image,
                                         std::string& refused) {
    SubimageWindow w;
    w.input.first_line = r.first_line.value_or(1);
    w.input.first_sample = r.first_sample.value_or(1);
    w.input.lines = r.lines.value_or(image.lines);
    w.input.samples = r.samples.value_or(image.samples);
    refused = out_of_range("Starting line", w.input.first_line, image.lines);
    if (refused.empty())
      refused = out_of_range("Starting sample", w.input.first_sample, image.samples);
    w.input = w.input.clipped_to(image.lines, image.samples);
    w.line_factor = r.line_step;
    w.sample_factor = r.sample_step;
    // The limit is the clipped count, so at least one line goes out. From 10 lines starting at 91,
    // a factor of 3 gives 10 / 3 = 3 lines: 91, 94 and 97. A factor of 11 would give none and is
    // refused.
    if (refused.empty())
      refused = out_of_range("Line subsampling factor", w.line_factor, w.input.lines);
    if (refused.empty())
      refused = out_of_range("Sample subsampling factor", w.sample_factor, w.input.samples);
    return w;
  }

  SubimageWindow ask_window(const UnitDescriptor& image) {
    SubimageWindow w;
    w.input.first_line = ask_number("Starting line", "Starting line (1): ", 1, image.lines);
    w.input.first_sample = ask_number("Starting sample", "Starting sample (1): ", 1, image.samples);
    // Counts have no upper limit here because the clipping below cuts them to the image.
    w.input.lines =
        ask_number("Number of lines",
                   "Number of lines (" + std::to_string(image.lines) + "):", image.lines, kNoLimit);
    w.input.samples = ask_number(
        "Number of samples",
        "Number of samples (" + std::to_string(image.samples) + "):", image.samples, kNoLimit);
    // Shows the window as it was answered, before clipping, so its counts may reach past the
    // image.
    out_ << "INPUT -> OUTPUT SL " << w.input.first_line << " SS " << w.input.first_sample << " NL "
         << w.input.lines << " NS " << w.input.samples << '\n';
    // Must come before the factor questions, whose limits are the clipped counts. The starts were
    // held within the image, so at least one line and one sample remain.
    w.input = w.input.clipped_to(image.lines, image.samples);
    w.line_factor =
        ask_number("Line subsampling factor", "Line subsampling factor (1) : ", 1, w.input.lines);
    w.sample_factor = ask_number("Sample subsampling factor", "Sample subsampling factor (1) : ", 1,
                                 w.input.samples);
    out_ << "\nLine subsampling factor = " << w.line_factor
         << ", Sample subsampling factor = " << w.sample_factor << '\n';
    return w;
  }

  std::ostream& out_;
  ConsoleDialogue console_;
  Allocator allocator_;
  MemoryStore store_;
  // Declared last and so destroyed first, while the allocator and the store it was opened with
  // still exist.
  ImageUnits units_;
};

// Memory that cannot be had ends the run like any other error, and the
// output written so far is removed on the way out.
template <typename Run>
int run_session(std::istream& in, std::ostream& out, Run run) {
  Session session(in, out);
  try {
    // Locals of the run, such as the replaced file in cut, are unwound before a handler below
    // prints its message.
    return run(session);
  } catch (const FatalStop& stop) {
    // Stop messages come with or without a line end; one is added where it is lacking.
    out << stop.message << (stop.message.ends_with('\n') ? "" : "\n");
  } catch (const std::bad_alloc&) {
    out << "Insufficient memory" << '\n';
  }
  return 1;
}

}  // namespace

int run_subimage(std::istream& in, std::ostream& out) {
  return run_session(in, out, [](Session& session) { return session.run(); });
}

int run_subimage(const SubimageRequest& request, std::istream& in, std::ostream& out) {
  return run_session(in, out, [&](Session& session) { return session.run(request); });
}

}  // namespace vx
