#include "command/command_table.h"

#include <gtest/gtest.h>

#include <string>

namespace vx {
namespace {

// A syntax line starts with its command's word, so a row whose name,
// handler or help came from a neighbour shows up here.
TEST(CommandTable, EverySyntaxLineNamesItsOwnRow) {
  for (const CommandEntry& entry : command_table())
    EXPECT_EQ(command_slot(entry.syntax), entry.slot) << entry.syntax;
}

TEST(CommandTable, SlotsMatchTheFirstWordOfTheLine) {
  const struct {
    const char* line;
    int slot;
  } cases[] = {
      {"FILE X.IMG", 1}, {"Exit", 12},   {"EXITNOW", 12}, {"QUI", 13}, {"EX", 0},  {"CD\\TMP", 17},
      {">DIR", 21},      {"TYPE A", 19}, {"ROT 45", 41},  {"", 0},     {"XYZ", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(command_slot(c.line), c.slot) << c.line;
}

}  // namespace
}  // namespace vx
