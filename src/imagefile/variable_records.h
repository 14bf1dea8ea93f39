#pragma once
// Files of variable-length records, as compressed archive images are stored:
// each record is a 16-bit little-endian length n, then n bytes, then one pad
// byte when n is odd. Records are counted from 1; a record cut short by the
// end of the file holds what is there.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vx {

struct VariableRecord {
  std::size_t offset = 0;  // of its first data byte
  std::size_t length = 0;  // data bytes present
  std::size_t next = 0;    // offset of the following record's length word
};

class VariableRecords {
 public:
  explicit VariableRecords(std::span<const std::uint8_t> file) : file_(file) {}

  // The record whose length word is at offset; nullopt when the file ends first.
  [[nodiscard]] std::optional<VariableRecord> at(std::size_t offset) const;
  // The record of that number, from 1.
  [[nodiscard]] std::optional<VariableRecord> numbered(std::int64_t number) const;
  [[nodiscard]] std::span<const std::uint8_t> data(const VariableRecord& record) const {
    return file_.subspan(record.offset, record.length);
  }
  // The data of the records from the one whose data starts at offset on, the
  // length words and pad bytes left out, into out; how many bytes there were.
  [[nodiscard]] std::size_t read_data(std::size_t offset, std::span<std::uint8_t> out) const;

 private:
  std::span<const std::uint8_t> file_;
};

// The label of a file of variable-length records as text: each record a
// line, up to and including the one that holds just END.
[[nodiscard]] std::string variable_label_text(std::span<const std::uint8_t> file);

}  // namespace vx
