/*
 * Walks a file held in memory as a chain of length-prefixed records. VariableRecords::at decodes
 * one record and gives the offset of the next, and the other functions repeat that step until at
 * returns nullopt. The class only views the bytes, so they must outlive it.
 */
#include "imagefile/variable_records.h"

#include <algorithm>
#include <string_view>

namespace vx {

std::optional<VariableRecord> VariableRecords::at(std::size_t offset) const {
  if (offset >= file_.size() || file_.size() - offset < 2) return std::nullopt;
  const std::size_t length = file_[offset] | std::size_t{file_[offset + 1]} << 8;
  VariableRecord record;
  record.offset = offset + 2;
  record.length = std::min(length, file_.size() - record.offset);
  // next uses the length as stored, not the clamped one, so a cut-off record leads past the end
  // and the following at stops the walk. A length of 5 at offset 0 gives data at 2 and next = 2 +
  // 5 + 1 = 8.
  record.next = record.offset + length + length % 2;
  return record;
}

std::optional<VariableRecord> VariableRecords::numbered(std::int64_t number) const {
  if (number < 1) return std::nullopt;
  std::optional<VariableRecord> record = at(0);
  // Every record takes at least two bytes, so the walk ends with the file.
  for (std::int64_t n = 1; record && n < number; ++n) record = at(record->next);
  return record;
}

std::size_t VariableRecords::read_data(std::size_t offset, std::span<std::uint8_t> out) const {
  std::size_t done = 0;
  // The length word sits two bytes before the data, so an offset below 2 cannot belong to a record
  // and gives 0 bytes.
  std::optional<VariableRecord> record = offset >= 2 ? at(offset - 2) : std::nullopt;
  while (record && done < out.size()) {
    std::span<const std::uint8_t> bytes = data(*record);
    const std::size_t n = std::min(bytes.size(), out.size() - done);
    std::copy_n(bytes.begin(), n, out.begin() + static_cast<std::ptrdiff_t>(done));
    done += n;
    record = at(record->next);
  }
  return done;
}

std::string variable_label_text(std::span<const std::uint8_t> file) {
  const VariableRecords records(file);
  std::string text;
  for (std::optional<VariableRecord> record = records.at(0); record;
       record = records.at(record->next)) {
    std::span<const std::uint8_t> bytes = records.data(*record);
    std::string_view line(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The text gets the record untrimmed; padding is removed only from the view compared with END.
    text.append(line).push_back('\n');
    while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.remove_suffix(1);
    if (line == "END") break;
  }
  return text;
}

}  // namespace vx
