#include <algorithm>
#include <cstring>
#include <string_view>

#include "imagefile/label_lookup.h"
#include "imagefile/label_reader.h"
#include "imagefile/label_steps.h"

namespace vx {
namespace {

bool is_blank(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte >= 0x80;
}

// Records of a 16-bit little-endian length and an even count of bytes: each
// length word becomes a line feed and a carriage return.
void unpack_variable_records(std::span<std::uint8_t> block) {
  std::size_t offset = 0;
  while (offset + 1 < block.size()) {
    std::size_t length = block[offset] | (std::size_t{block[offset + 1]} << 8);
    length += length % 2;
    block[offset] = 0x0A;
    block[offset + 1] = 0x0D;
    std::size_t text = offset + 2;
    bool end_record = text + 3 <= block.size() && std::memcmp(&block[text], "END", 3) == 0;
    offset += length + 2;
    if (end_record && length <= 4) {
      // The END line ends where the next record's length word stood.
      if (offset < block.size()) block[offset] = 0x0A;
      break;
    }
  }
}

// Offset just past the END line, or npos.
std::size_t end_of_end_line(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = text.find_first_of("\r\n", start);
    if (stop == std::string_view::npos) stop = text.size();
    std::string_view line = text.substr(start, stop - start);
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
    if (line == "END") return stop;
    start = stop + 1;
  }
  return std::string_view::npos;
}

bool is_keyword_label(std::string_view text) {
  if (text.starts_with("SIMPLE") || text.starts_with("LBLSIZE")) return false;
  return text.find("RECORD_BYTES") != std::string_view::npos ||
         text.find("OBJECT ") != std::string_view::npos;
}

std::string_view text_of(const std::vector<std::uint8_t>& block) {
  if (block.empty()) return {};
  const char* chars = reinterpret_cast<const char*>(block.data());
  return {chars, strnlen(chars, block.size() - 1)};
}

// The first record of a label in variable-length records names its kind; the
// planetary volumes' own is NJPL.
bool starts_variable_records(std::span<const std::uint8_t> block) {
  if (block.size() < 6) return false;
  return std::memcmp(&block[2], "CCSD", 4) == 0 || std::memcmp(&block[2], "KWEN", 4) == 0 ||
         std::memcmp(&block[2], "NJPL", 4) == 0;
}

}  // namespace

void normalise_label_block(std::span<std::uint8_t> block) {
  if (starts_variable_records(block)) unpack_variable_records(block);
  for (std::uint8_t& byte : block) {
    if (byte >= 'a' && byte <= 'z') byte = static_cast<std::uint8_t>(byte - 'a' + 'A');
    if (byte == 0) byte = ' ';
  }
}

namespace {

// The size an LBLSIZE header gives itself, when it is longer than the block
// and within the bound; 0 otherwise.
std::size_t long_lblsize_header(std::string_view text, std::size_t block_bytes) {
  if (!text.starts_with("LBLSIZE")) return 0;
  std::size_t at = text.find_first_not_of(" =", 7);
  std::int32_t size = 0;
  if (at == std::string_view::npos || !parse_label_integer(text.substr(at, 12), size)) return 0;
  auto bytes = static_cast<std::size_t>(std::max(size, 0));
  return bytes > block_bytes && bytes <= kLabelReadOnMax ? bytes : 0;
}

// Reads an LBLSIZE header of that size whole; the block is left alone when
// the file is shorter.
void read_lblsize_header_whole(std::vector<std::uint8_t>& block, std::size_t bytes,
                               const LabelFileReader& read_file) {
  std::vector<std::uint8_t> longer(bytes + 1);
  std::size_t got = std::min(read_file(0, std::span(longer).first(bytes)), bytes);
  if (got < block.size()) return;
  longer.resize(got + 1);
  normalise_label_block(longer);
  longer[got] = 0;
  block = std::move(longer);
}

}  // namespace

void read_label_to_end(std::vector<std::uint8_t>& block, const LabelFileReader& read_file) {
  std::string_view text = text_of(block);
  if (!read_file) return;
  if (std::size_t bytes = long_lblsize_header(text, block.size()); bytes != 0) {
    read_lblsize_header_whole(block, bytes, read_file);
    return;
  }
  if (end_of_end_line(text) != std::string_view::npos || !is_keyword_label(text)) return;
  std::size_t got_before = block.size();
  for (std::size_t want = std::max<std::size_t>(block.size(), kLabelBlockBytes) * 2;
       want <= kLabelReadOnMax; want *= 2) {
    std::vector<std::uint8_t> longer(want);
    std::size_t got = std::min(read_file(0, longer), want);
    if (got < got_before) return;  // the file is no longer than the block
    longer.resize(got + 1);
    normalise_label_block(longer);
    std::size_t end = end_of_end_line(text_of(longer));
    if (end != std::string_view::npos) {
      longer.resize(end + 1);
      longer[end] = 0;
      block = std::move(longer);
      return;
    }
    if (got < want) return;  // end of file and still no END line
    got_before = got;
  }
}

}  // namespace vx
