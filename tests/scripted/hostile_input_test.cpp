// Hostile command lines for every command word: absurd numbers for every
// keyword a command reads, broken quoting, binary bytes, overlong lines, on
// odd images and every display type. Each line must end (no crash, no
// sanitizer report, no endless loop) and leave the screen its own size.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command/command_loop.h"
#include "command/command_table.h"
#include "imagefile/image_fixtures.h"
#include "support/command_session.h"

namespace vx {
namespace {

using testing::EnvironmentSetting;
using testing::ScratchWorkingDirectory;
using testing::ScriptedHost;

// A command that loops without end.
struct Runaway {};

// Keys as a script gives them, and a guard on every way a loop can spin: a
// line may take an hour of waiting and a few million polls, no more.
class GuardedHost : public ScriptedHost {
 public:
  bool key_waiting() override {
    count_poll();
    return ScriptedHost::key_waiting();
  }
  // As headless: a loop that runs until a key ends on the script's next key or its end.
  bool key_ends_wait() override {
    count_poll();
    return true;
  }
  MouseReading read_mouse() override {
    count_poll();
    return ScriptedHost::read_mouse();
  }
  void wait_ms(int delay_ms) override {
    count_poll();
    waited_ms_ += delay_ms;
    if (waited_ms_ > kMostWaitMs) throw Runaway{};
    ScriptedHost::wait_ms(delay_ms);
  }
  void present(const Frame& frame, bool force) override {
    count_poll();
    frame_size_ok =
        frame_size_ok && frame.levels.size() == static_cast<std::size_t>(frame.width) *
                                                    static_cast<std::size_t>(frame.height);
    ScriptedHost::present(frame, force);
  }

  bool frame_size_ok = true;

 private:
  static constexpr std::int64_t kMostWaitMs = 3'600'000;
  static constexpr std::int64_t kMostPolls = 2'000'000;
  void count_poll() {
    if (++polls_ > kMostPolls) throw Runaway{};
  }
  std::int64_t waited_ms_ = 0;
  std::int64_t polls_ = 0;
};

std::string label_for(int lines, int samples, int bits, const char* sample_type) {
  return "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 512\r\nLABEL_RECORDS = 1\r\n"
         "^IMAGE = 2\r\nOBJECT = IMAGE\r\n  LINES = " +
         std::to_string(lines) + "\r\n  LINE_SAMPLES = " + std::to_string(samples) +
         "\r\n  SAMPLE_BITS = " + std::to_string(bits) + "\r\n  SAMPLE_TYPE = " + sample_type +
         "\r\nEND_OBJECT = IMAGE\r\nEND\r\n";
}

// A labelled image with a 512-byte label; data_bytes of patterned samples
// (all of them when negative).
std::vector<std::uint8_t> labelled(int lines, int samples, int bits, const char* sample_type,
                                   std::int64_t data_bytes = -1) {
  std::int64_t whole = (std::int64_t{lines} * samples * bits + 7) / 8;
  std::vector<std::uint8_t> data(static_cast<std::size_t>(data_bytes < 0 ? whole : data_bytes));
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = testing::pattern_byte(i);
  return testing::labelled_file(label_for(lines, samples, bits, sample_type), 512, data);
}

struct OddImage {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

// Header text padded with blanks to a whole number of 80-byte cards.
std::vector<std::uint8_t> header_file(std::initializer_list<std::string_view> cards) {
  std::string text;
  for (std::string_view card : cards) text += std::string(card).append(80 - card.size() % 80, ' ');
  return {text.begin(), text.end()};
}

std::vector<OddImage> odd_images() {
  return {
      {"SQUARE.IMG", labelled(4, 4, 8, "UNSIGNED_INTEGER")},
      {"DOT.IMG", labelled(1, 1, 8, "UNSIGNED_INTEGER")},
      {"WIDE.IMG", labelled(1, 70000, 8, "UNSIGNED_INTEGER")},
      {"TALL.IMG", labelled(70000, 1, 8, "UNSIGNED_INTEGER")},
      {"WORD.IMG", labelled(3, 5, 16, "MSB_INTEGER")},
      {"REAL.IMG", labelled(3, 5, 32, "PC_REAL")},
      {"LONG.IMG", labelled(3, 5, 32, "MSB_INTEGER")},
      {"BITS.IMG", labelled(3, 16, 1, "UNSIGNED_INTEGER")},
      {"NIBBLE.IMG", labelled(3, 16, 4, "UNSIGNED_INTEGER")},
      {"SHORT.IMG", labelled(300, 300, 8, "UNSIGNED_INTEGER", 1000)},
      {"HEADER.IMG",
       header_file({"LBLSIZE=80 FORMAT='HALF' TYPE='IMAGE' NL=2 NS=3 NBB=99999999 RECSIZE=0"})},
      {"HUGE.IMG",
       header_file({"LBLSIZE=80 FORMAT='FULL' TYPE='IMAGE' NL=2147483647 NS=2147483647"})},
      {"FITS.IMG", header_file({"SIMPLE  = T", "BITPIX  = -32", "NAXIS   = 2",
                                "NAXIS1  = 100000000", "NAXIS2  = 100000000", "END"})},
      {"VAST.IMG", labelled(2, 2'000'000'000, 16, "MSB_INTEGER", 4096)},
      {"NOSAMPLE.IMG", labelled(2, 0, 8, "UNSIGNED_INTEGER", 64)},
      {"MINUS.IMG", testing::labelled_file(label_for(2, -4, 8, "UNSIGNED_INTEGER"), 512,
                                           std::vector<std::uint8_t>(64, 7))},
      {"ODDBITS.IMG", labelled(2, 4, 12, "UNSIGNED_INTEGER", 64)},
      {"EMPTY.IMG", {}},
      {"DOT.GIF",
       {'G',  'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0,    0,    0, 0xFF, 0xFF,
        0xFF, 0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, 0x3B}},
  };
}

// One program per line, on a screen of the type, with the image (if any)
// opened by FILE, the keys typed ahead; the line runs until it ends or the
// keys run out.
class HostileRun {
 public:
  HostileRun() : drive_("VXDRIVE_C", scratch_.path().string()) {
    for (const OddImage& image : odd_images())
      scratch_.write(image.name, std::string(image.bytes.begin(), image.bytes.end()));
    scratch_.write("LOOP.CMD", "BATCH LOOP.CMD\n");
    scratch_.write("SELF.MNU", "MENU SELF.MNU\n\n\n");
    const std::string junk = std::string(5000, 'D') +
                             "\nDISPLAY SL=\"\n\x01\x02\xff\r\n;\nPAUSE 32767\nPAUSE -5\n" +
                             "SELECT 99999\nCCSD\n" + std::string(3000, '\0') + "\nEND\nHISTOGRAM";
    scratch_.write("JUNK.CMD", junk);
    scratch_.write("JUNK.MNU", junk);
    scratch_.write("LABEL.CMD", "CCSD3ZF0000100000001\nNO END LINE\n");
  }

  void run(int display_type, const std::string& image, const std::string& line,
           const std::string& keys = "q\x1b\r") {
    run_lines(display_type, image, {line}, keys);
  }
  // The lines one after the other in the same program.
  void run_lines(int display_type, const std::string& image, const std::vector<std::string>& lines,
                 const std::string& keys = "q\x1b\r") {
    std::string what = "type " + std::to_string(display_type) + " image '" + image + "' line";
    for (const std::string& line : lines) what += " '" + line.substr(0, 80) + "'";
    GuardedHost host;
    Program p{host};
    p.device.set_type(display_type);
    p.device.set_graphics_mode();
    p.messages.set_position(p.device.text_sizes().normal + 5, 1);
    host.type(keys);
    try {
      if (!image.empty()) execute_command_line(p, "FILE " + image);
      for (const std::string& line : lines) execute_command_line(p, line);
      // A batch file may run itself for ever, as the user wrote it; a few rounds show it runs.
      for (int cycle = 0; cycle < 200 && p.batch.active(); ++cycle)
        if (run_one_cycle(p) == kExitSlot) break;
    } catch (const QuitRequest&) {
    } catch (const Runaway&) {
      ADD_FAILURE() << "runs without end: " << what;
    } catch (const FatalStop& stop) {
      ADD_FAILURE() << "fatal stop '" << stop.message << "': " << what;
    }
    EXPECT_TRUE(host.frame_size_ok) << what;
    Frame frame = p.device.frame();
    EXPECT_EQ(frame.levels.size(), static_cast<std::size_t>(p.device.lines()) *
                                       static_cast<std::size_t>(p.device.samples()))
        << what;
    if (p.units.image_open) static_cast<void>(close_image(p.units, 0));
  }

 private:
  ScratchWorkingDirectory scratch_;
  EnvironmentSetting drive_;
};

// Values that break naive number handling, and broken texts.
const std::vector<std::string> kBadValues = {
    "-1",   "0",     "32768", "-32769", "2147483648", "-2147483648", "99999999999999999999",
    "1e39", "-1e39", "nan",   "\"",     "",           "=",           "\x01\xff"};

struct CommandKeys {
  const char* command;
  std::vector<const char*> keys;
  const char* tail;  // added to every line, to keep the run from stopping for a prompt
};

const std::vector<CommandKeys> kNumberKeys = {
    {"DISPLAY",
     {"SL", "SS", "NL", "NS", "DSL", "DSS", "SUB", "ZOO", "LEF", "RIG", "UP", "DOW", "AUT"},
     " NOP"},
    {"DISPLAY CEN", {"SL", "NL", "ZOO", "SUB"}, " NOP"},
    {"HISTOGRAM", {"SUB", "NL", "NS", "SL", "SS"}, ""},
    {"SAVE OUT.IMG", {"SL", "SS", "NL", "NS", "BP"}, ""},
    {"CURSOR", {"DSL", "DSS"}, ""},
    {"TEXT TEX=\"A\"", {"LIN", "SAM"}, " NOP"},
    {"STRETCH", {"LO", "HI", "DNL", "DNH"}, ""},
    {"SET", {"LO", "HI", "DNL", "DNH", "NS"}, ""},
    {"PALETTE", {"EDI", "DID", "PS", "CYC"}, ""},
    {"PALETTE CYC=1", {"TIM"}, ""},
    {"PLOT", {"LIN", "COL", "MIN", "MAX"}, ""},
    {"PLOT SYM=\".\" MIN=5", {"MAX", "LIN"}, ""},
    {"PERSPECTIVE", {"SL", "MIN", "MAX"}, ""},
    {"PERSPECTIVE SCR", {"SL", "MIN", "MAX"}, ""},
};

TEST(HostileInput, AbsurdNumbersForEveryKeywordOnOddImages) {
  HostileRun run;
  for (const char* image : {"", "SQUARE.IMG", "WORD.IMG", "DOT.IMG"})
    for (const CommandKeys& c : kNumberKeys)
      for (const char* key : c.keys)
        for (const std::string& value : kBadValues) {
          run.run(testing::kVga, image, std::string(c.command) + " " + key + "=" + value + c.tail);
          run.run(testing::kVga, image, std::string(c.command) + " " + key + " " + value + c.tail);
        }
}

// A few lines that draw, keep, move and write, for every odd image.
const std::vector<std::string> kImageLines = {
    "DISPLAY NOP",
    "DISPLAY SL=2 SS=2 NL=99999 NS=99999 ZOO=16 NOP",
    "DISPLAY SUB=9999 NOP",
    "DISPLAY CEN ZOO=2 NOP",
    "DISPLAY AUT=1 NOP",
    "DISPLAY SOU",
    "DISPLAY FLI NOP",
    "DISPLAY RIG=2147483647 DOW=2147483647 NOP",
    "HISTOGRAM",
    "HISTOGRAM COL CEN",
    "HISTOGRAM SUB=99999 SL=70000 SS=70000",
    "SAVE OUT.IMG",
    "SAVE OUT.IMG REF",
    "SAVE OUT.GIF BP=1",
    "SAVE OUT.IMG BP=32 NL=2147483647 NS=2147483647",
    "SET NS=2147483647",
    "SET NS=70000 SWAP",
    "SET LO=-2147483648 HI=2147483647",
    "SET REFRESH=ON",
    "REFRESH",
    "ERASE REF",
    "LABEL",
    "CURSOR",
    "STRETCH LO=255 HI=0",
    "PROFILE",
    "PLOT",
    "PLOT ZOO",
    "PLOT OVE SYM=\"" + std::string(200, 'W') + "\"",
    "PLOT LIN=-2147483648 MIN=9 MAX=1 COL=-7",
    "PLOT COL=99999 SYM=. ZOO",
    "PERSPECTIVE",
    "PERSPECTIVE SCR SL=99999 MIN=5 MAX=5",
};

TEST(HostileInput, DrawingAndSavingCommandsOnOddImages) {
  HostileRun run;
  for (const OddImage& image : odd_images())
    for (const std::string& line : kImageLines) run.run(testing::kVga, image.name, line);
}

TEST(HostileInput, EveryDisplayTypeThenTheScreenCommands) {
  const std::vector<std::string> lines = {"DISPLAY NOP",
                                          "DISPLAY ZOO=3 DSL=9999 DSS=9999 NOP",
                                          "HISTOGRAM",
                                          "PALETTE PS=1",
                                          "PALETTE DIS",
                                          "PALETTE EDI",
                                          "TEXT LIN=9999 SAM=-9 TEX=\"AB\" NOP",
                                          "CURSOR DSL=0 DSS=99999",
                                          "STRETCH LO=0 HI=99999",
                                          "PROFILE",
                                          "PLOT",
                                          "PERSPECTIVE SCR",
                                          "ERASE"};
  HostileRun run;
  for (int type = 0; type < kDisplayTypeCount; ++type)
    for (const std::string& line : lines) {
      run.run(testing::kVga, "SQUARE.IMG",
              "SET DISPLAY=" + std::string(display_type(type).keyword));
      run.run(type, "SQUARE.IMG", line);
      run.run(type, "", line);
    }
  run.run(testing::kVga, "", "SET DISPLAY=NONSENSE");
  run.run(testing::kVga, "", "SET DISPLAY=");
}

// The cursor driven into the screen's corners for PROFILE and for the ends
// of a zoom, on every display type.
TEST(HostileInput, CurvesBetweenPointsAtTheScreensEdges) {
  const std::string corners = "+++++" + std::string(60, '7') + "." + std::string(120, '3') + ".";
  const std::string zoom_ends = std::string(60, '1') + "\r" + std::string(120, '9') + "\ry\r\rn";
  HostileRun run;
  for (int type = 0; type < kDisplayTypeCount; ++type) {
    run.run(type, "SQUARE.IMG", "PROFILE", corners);
    run.run(type, "WIDE.IMG", "PLOT ZOO", zoom_ends);
    run.run(type, "LONG.IMG", "PLOT ZOO SYM=X", zoom_ends);
  }
}

// The commands that change the picture, on a picture and on the whole
// screen, with absurd values for every keyword and areas smaller than any
// filter's window.
TEST(HostileInput, ProcessingCommandsOnAPicture) {
  std::vector<std::string> lines = {"ENHANCE MED", "ENHANCE SME", "ENHANCE TOR",   "ENHANCE UNS",
                                    "ENHANCE SOR", "NEGATIVE",    "SLANT",         "SLANT LEF",
                                    "ROTATE 45",   "ROTATE 180",  "ROTATE 90 CLI", "WINDOW CAN",
                                    "MASK WIT=3"};
  for (const std::string& value : kBadValues) {
    for (const char* key : {"MEA", "EDG", "CON", "LOG", "POW", "STA"})
      lines.push_back(std::string("ENHANCE ") + key + "=" + value);
    for (const char* key : {"LO", "HI", "WIT"})
      lines.push_back(std::string("MASK HI ") + key + " " + value);
    for (const char* word : {"BRIGHTEN ", "DARKEN ", "ROTATE "}) lines.push_back(word + value);
    lines.push_back("ROTATE " + value + " CLI NOF");
    for (const char* key : {"L1", "S1", "L2", "S2"})
      lines.push_back(std::string("WINDOW L1=5 S1=5 L2=50 S2=50 ") + key + "=" + value);
  }
  HostileRun run;
  for (const std::string& line : lines)
    for (const char* image : {"SQUARE.IMG", "DOT.IMG", "WIDE.IMG", "TALL.IMG"}) {
      run.run_lines(testing::kVga, image, {"DISPLAY NOP", line});
      run.run_lines(testing::kVga320, image, {"DISPLAY NOP", line + " SCR"});
    }
}

// COPY and MERGE with letters outside A to Z, words that name nothing,
// absurd weights and buffer directories that cannot hold a file, after a
// display and with buffers already filled.
TEST(HostileInput, BufferCommandsWithBadNamesWeightsAndDirectories) {
  std::vector<std::string> lines = {"COPY 1",
                                    "COPY AA",
                                    "COPY \x01",
                                    "COPY TO",
                                    "COPY SCREEN SCREEN",
                                    "COPY A TO SCREEN",
                                    "COPY FILE",
                                    "MERGE WITH",
                                    "MERGE TO A",
                                    "MERGE A WITH B TO SCREEN",
                                    "MERGE SCREEN WITH SCREEN",
                                    "MERGE A 1 WITH SCREEN 1 TO Z FILE"};
  for (const std::string& value : kBadValues) {
    lines.push_back("MERGE A " + value + " WITH B " + value + " TO C");
    lines.push_back("MERGE SCREEN " + value + " WITH A");
    lines.push_back("MERGE " + value + " WITH A");
    lines.push_back("COPY " + value + " TO B");
  }
  for (const char* weight : {"-5", "1E30", "ABC", "-1E30", "INF", "NAN"})
    lines.push_back(std::string("MERGE A ") + weight + " WITH B " + weight);
  HostileRun run;
  for (const std::string& line : lines)
    for (const char* image : {"SQUARE.IMG", "WIDE.IMG", ""})
      run.run_lines(testing::kVga, image,
                    {"DISPLAY NOP", "COPY A", "COPY SCREEN B FILE", line, "DISPLAY B NOP",
                     "HISTOGRAM A", "ERASE B"});
  for (const char* directory : {"Q:\\", "C:\\NOWHERE\\", "C:\\SQUARE.IMG\\", "\"", "C:"})
    run.run_lines(testing::kVga320, "SQUARE.IMG",
                  {"DISPLAY NOP", std::string("SET BUFFERS ") + directory, "COPY SCREEN A FILE",
                   "COPY A B FILE", "MERGE SCREEN WITH A TO C FILE"});
}

// Every command word of the table (but the ones that start a shell) with
// texts no parser expects.
TEST(HostileInput, BrokenTextsForEveryCommandWord) {
  const std::vector<std::string> texts = {"\"",
                                          "\"unclosed name",
                                          "= = =",
                                          "\"\"",
                                          std::string(5000, 'A'),
                                          std::string(5000, '9'),
                                          std::string(5000, '"'),
                                          "\x01\x02\x7f\xfe\xff",
                                          "*.*",
                                          "C:",
                                          "Q:\\NOWHERE\\X.IMG",
                                          "LOOP.CMD",
                                          "SELF.MNU",
                                          "EMPTY.IMG",
                                          "TEX=\"",
                                          "OPE=\"",
                                          "REF=\"",
                                          "DIS=\"",
                                          "HIS=\"\x01"};
  HostileRun run;
  for (const CommandEntry& entry : command_table()) {
    const std::string word(entry.name);
    if (word == "SYS" || word == ">") continue;
    for (const std::string& text : texts) {
      run.run(testing::kVga, "", word + " " + text);
      run.run(testing::kVga, "SQUARE.IMG", word + " " + text);
    }
    run.run(testing::kVga, "", word);
  }
  run.run(testing::kVga, "", std::string(5000, 'x'));
  run.run(testing::kVga, "", std::string(1, '\0'));
}

// Settings that make later commands read absurd lines, then those commands.
TEST(HostileInput, AbsurdSettingsThenTheCommandsThatUseThem) {
  const std::vector<std::vector<std::string>> scripts = {
      {"SET NS=2147483647", "DISPLAY NOP", "HISTOGRAM", "DISPLAY AUT NOP", "LABEL"},
      {"SET NS=70001 SWAP", "DISPLAY ZOO=9 CEN NOP", "HISTOGRAM CEN", "SAVE OUT.IMG"},
      {"SET LO=2147483647 HI=-2147483648", "DISPLAY NOP", "HISTOGRAM", "STRETCH"},
      {"SET LO=-2147483648 HI=2147483647", "DISPLAY NOP", "HISTOGRAM", "HISTOGRAM COL"},
      {"DISPLAY SL=70000 SS=70000 NOP", "DISPLAY LEF=-2147483648 UP=-2147483648 NOP",
       "HISTOGRAM CEN", "CURSOR DSL=-1", "DISPLAY CEN NOP"},
      {"SET REFRESH=ON", "DISPLAY NOP", "SET DISPLAY=VGA320", "REFRESH", "SET DISPLAY=VESA",
       "REFRESH", "SAVE OUT.IMG REF", "ERASE REF", "REFRESH"},
      {"SET DISPLAY=CGA", "PALETTE PS=9", "PALETTE EDI", "SET DISPLAY=VESA", "PALETTE DIS",
       "PALETTE CYC=3 TIM=1"},
      {"SAVE OUT.IMG BP=1", "FILE OUT.IMG", "DISPLAY NOP", "HISTOGRAM", "SAVE OUT.GIF",
       "FILE OUT.GIF", "DISPLAY NOP"},
  };
  HostileRun run;
  for (const OddImage& image : odd_images())
    for (const auto& script : scripts) run.run_lines(testing::kVga, image.name, script);
}

// Files that never end or block their open are not read as text.
TEST(HostileInput, DevicesAndPipesAreNotReadAsTextFiles) {
  HostileRun run;
  ASSERT_EQ(::mkfifo("PIPE", 0600), 0);
  for (const char* word : {"TYPE", "BATCH", "MENU"})
    for (const char* name : {"/dev/zero", "PIPE"})
      run.run(testing::kVga, "", std::string(word) + " " + name);
}

TEST(HostileInput, KeysNoCommandExpects) {
  // Extended codes, bytes above 127 and Ctrl characters at every prompt that reads keys.
  std::string keys;
  for (int k = 1; k < 256; k += 3) keys += static_cast<char>(k);
  keys += std::string("\0\x7f\0\xff\0", 5) + "\x1b\x1bq\r";
  HostileRun run;
  for (const char* line : {"PALETTE EDI", "CURSOR", "DISPLAY CUR", "HISTOGRAM", "LABEL", "DIR",
                           "TYPE SQUARE.IMG", "HELP", "HELP DISPLAY", "DISPLAY"})
    run.run(testing::kVga, "SQUARE.IMG", line, keys);
}

}  // namespace
}  // namespace vx
