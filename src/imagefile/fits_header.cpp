// FITS: the primary header, or when it holds no picture the first IMAGE
// extension, found by walking headers and data blocks in 2880-byte records.

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "imagefile/label_steps.h"
#include "platform/ascii_case.h"

namespace vx {
namespace {

constexpr std::size_t kCardBytes = 80;
constexpr std::int64_t kFitsBlockBytes = 2880;
constexpr std::size_t kKeywordField = 8;
// Extensions passed over before the search for a picture gives up.
constexpr int kMostExtensions = 1000;
constexpr std::int32_t kMostAxes = 999;
constexpr char kNoPicture[] = "No lines in image, or too many axes.";

std::int64_t whole_blocks(std::int64_t bytes) {
  return saturating_product(saturating_sum(bytes, kFitsBlockBytes - 1) / kFitsBlockBytes,
                            kFitsBlockBytes);
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// END in the keyword field, the rest of the field blank: a card named
// ENDTIME or END_DATE does not end the header.
bool is_end_card(std::string_view card) {
  return starts_with_ignoring_case(card, "END") &&
         trimmed(card.substr(3, kKeywordField - 3)).empty();
}

// One header's cards (END left out), upper-cased, and its size in whole blocks.
class FitsHeader {
 public:
  // Reads cards from offset until END. Cards past the label bound are not
  // kept, but are still counted so that the size comes out right.
  FitsHeader(const LabelFileReader& read_file, std::span<const std::uint8_t> block,
             std::int64_t offset) {
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kFitsBlockBytes * 16));
    std::int64_t at = offset;
    for (;;) {
      std::size_t got = read_at(read_file, block, at, chunk);
      std::size_t whole_cards = got / kCardBytes * kCardBytes;
      for (std::size_t card = 0; card < whole_cards; card += kCardBytes) {
        std::string_view text(reinterpret_cast<const char*>(&chunk[card]), kCardBytes);
        if (is_end_card(text)) {
          ended_ = true;
          bytes_ = whole_blocks(at - offset + static_cast<std::int64_t>(card + kCardBytes));
          return;
        }
        if (cards_.size() < kLabelReadOnMax) cards_ += to_upper_ascii(text);
      }
      at += static_cast<std::int64_t>(got);
      if (got < chunk.size()) break;
    }
    // No END: the rest of the file is header.
    bytes_ = whole_blocks(at - offset);
  }

  [[nodiscard]] bool ended() const { return ended_; }
  [[nodiscard]] bool empty() const { return cards_.empty(); }
  [[nodiscard]] std::int64_t bytes() const { return bytes_; }

  // The value of the first card of that keyword: a string without its quotes
  // and trailing blanks, anything else up to its comment.
  [[nodiscard]] std::optional<std::string> value(std::string_view keyword) const {
    for (std::size_t at = 0; at + kCardBytes <= cards_.size(); at += kCardBytes) {
      std::string_view card(&cards_[at], kCardBytes);
      if (trimmed(card.substr(0, kKeywordField)) != keyword || card.substr(8, 2) != "= ") continue;
      std::string_view field = trimmed(card.substr(10));
      if (!field.starts_with('\'')) return std::string(trimmed(field.substr(0, field.find('/'))));
      std::string text;
      for (std::size_t i = 1; i < field.size(); ++i) {
        if (field[i] == '\'' && (i + 1 >= field.size() || field[i + 1] != '\'')) break;
        text += field[i];
        if (field[i] == '\'') ++i;  // '' stands for one quote
      }
      return std::string(trimmed(text));
    }
    return std::nullopt;
  }

  [[nodiscard]] std::optional<std::int64_t> integer(std::string_view keyword) const {
    std::optional<std::string> text = value(keyword);
    std::int64_t number = 0;
    if (!text) return std::nullopt;
    std::string_view digits = *text;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return number;
  }

  [[nodiscard]] std::optional<double> real(std::string_view keyword) const {
    std::optional<std::string> text = value(keyword);
    if (!text) return std::nullopt;
    std::string number = *text;
    std::replace(number.begin(), number.end(), 'D', 'E');  // 1.0D3
    std::string_view digits = number;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    double result = 0.0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    if (error != std::errc{} || end == digits.data()) return std::nullopt;
    return result;
  }

  [[nodiscard]] std::int64_t integer_or(std::string_view keyword, std::int64_t fallback) const {
    return integer(keyword).value_or(fallback);
  }

 private:
  static std::size_t read_at(const LabelFileReader& read_file, std::span<const std::uint8_t> block,
                             std::int64_t offset, std::span<std::uint8_t> out) {
    if (read_file) return std::min(read_file(offset, out), out.size());
    if (offset < 0 || offset >= static_cast<std::int64_t>(block.size())) return 0;
    std::size_t got = std::min(out.size(), block.size() - static_cast<std::size_t>(offset));
    std::memcpy(out.data(), block.data() + offset, got);
    return got;
  }

  std::string cards_;
  std::int64_t bytes_ = 0;
  bool ended_ = false;
};

std::string axis_key(std::int64_t axis) { return "NAXIS" + std::to_string(axis); }

// The picture a header describes: one line for NAXIS 1, lines and samples for
// NAXIS 2, the first of NAXIS3 planes for more axes when every further one is 1.
struct Picture {
  std::int64_t lines = 0;
  std::int64_t samples = 0;
  std::int64_t planes = 1;
};

std::optional<Picture> picture_of(const FitsHeader& header, std::int64_t axes) {
  if (axes < 1 || axes > kMostAxes) return std::nullopt;
  Picture picture;
  picture.samples = header.integer_or("NAXIS1", 1);
  picture.lines = axes >= 2 ? header.integer_or("NAXIS2", 1) : 1;
  if (axes >= 3) picture.planes = header.integer_or("NAXIS3", 1);
  for (std::int64_t axis = 4; axis <= axes; ++axis)
    if (header.integer_or(axis_key(axis), 1) != 1) return std::nullopt;
  return picture;
}

// Bytes of the data that follows a header, in whole blocks; nullopt when the
// header's numbers cannot describe any file.
std::optional<std::int64_t> data_bytes(const FitsHeader& header) {
  std::int64_t axes = header.integer_or("NAXIS", 0);
  if (axes < 0 || axes > kMostAxes) return std::nullopt;
  if (axes == 0) return 0;
  std::int64_t elements = 1;
  for (std::int64_t axis = 1; axis <= axes; ++axis) {
    std::int64_t length = header.integer_or(axis_key(axis), 0);
    if (length < 0 || __builtin_mul_overflow(elements, length, &elements)) return std::nullopt;
  }
  std::int64_t bits = header.integer_or("BITPIX", 8);
  std::int64_t groups = header.integer_or("GCOUNT", 1);
  std::int64_t parameters = header.integer_or("PCOUNT", 0);
  std::int64_t bytes = 0;
  if (groups < 0 || parameters < 0 || bits == 0 || bits % 8 != 0 ||
      __builtin_add_overflow(elements, parameters, &elements) ||
      __builtin_mul_overflow(elements, groups, &elements) ||
      __builtin_mul_overflow(elements, (bits < 0 ? -bits : bits) / 8, &bytes) ||
      bytes > INT64_MAX - kFitsBlockBytes)
    return std::nullopt;
  return whole_blocks(bytes);
}

struct FoundPicture {
  Picture picture;
  std::int64_t data_offset = 0;
};

// The first IMAGE extension with a picture after an empty primary header.
std::optional<FoundPicture> first_image_extension(const LabelFileReader& read_file,
                                                  std::span<const std::uint8_t> block,
                                                  const FitsHeader& primary,
                                                  std::optional<FitsHeader>& chosen) {
  std::int64_t offset = primary.bytes();
  for (int passed = 0; passed < kMostExtensions; ++passed) {
    FitsHeader header(read_file, block, offset);
    if (!header.ended() || header.empty()) return std::nullopt;
    std::optional<std::string> kind = header.value("XTENSION");
    if (!kind) return std::nullopt;
    std::optional<Picture> picture = picture_of(header, header.integer_or("NAXIS", 0));
    if (*kind == "IMAGE" && picture && header.integer_or("NAXIS", 0) >= 2) {
      FoundPicture found{*picture, saturating_sum(offset, header.bytes())};
      chosen.emplace(std::move(header));
      return found;
    }
    std::optional<std::int64_t> data = data_bytes(header);
    if (!data) return std::nullopt;
    offset = saturating_sum(offset, saturating_sum(header.bytes(), *data));
    if (offset == INT64_MAX) return std::nullopt;
  }
  return std::nullopt;
}

// Unsigned 16- and 32-bit data is stored as signed values offset by 2^15 or 2^31.
void read_scaling(const FitsHeader& header, ImageDescriptor& descriptor) {
  descriptor.scaling_factor = header.real("BSCALE").value_or(1.0);
  descriptor.scaling_offset = header.real("BZERO").value_or(0.0);
  descriptor.physical_scaling =
      descriptor.scaling_factor != 1.0 || descriptor.scaling_offset != 0.0;
  if (descriptor.real_samples) return;
  const double unsigned_zero = descriptor.sample_bits == 16   ? 32768.0
                               : descriptor.sample_bits == 32 ? 2147483648.0
                                                              : 0.0;
  if (unsigned_zero != 0.0 && header.real("BSCALE").value_or(1.0) == 1.0 &&
      header.real("BZERO").value_or(0.0) == unsigned_zero) {
    descriptor.unsigned_samples = true;
    descriptor.fits_zero_offset = true;
    // Read as unsigned, the samples are their physical values already.
    descriptor.physical_scaling = false;
  }
  descriptor.blank_value = header.integer("BLANK");
}

}  // namespace

void read_fits_header(LabelText& label, ImageDescriptor& descriptor, LabelDialogue& dialogue,
                      const LabelFileReader& read_file) {
  descriptor.most_significant_first = true;
  descriptor.prefix_bytes = 0;
  FitsHeader primary(read_file, label.block(), 0);
  std::optional<FitsHeader> extension;
  std::int64_t axes = primary.integer_or("NAXIS", 0);
  std::optional<FoundPicture> found;
  if (axes == 0) {
    found = first_image_extension(read_file, label.block(), primary, extension);
  } else if (std::optional<Picture> picture = picture_of(primary, axes)) {
    found = FoundPicture{*picture, primary.bytes()};
  }
  const FitsHeader& header = extension ? *extension : primary;
  std::int64_t bitpix = header.integer_or("BITPIX", 16);
  descriptor.real_samples = bitpix == -32 || bitpix == -64;
  descriptor.sample_bits = clamp_count(descriptor.real_samples ? -bitpix : bitpix);
  descriptor.header_bytes = found ? found->data_offset : primary.bytes();
  if (found) {
    descriptor.lines = clamp_count(found->picture.lines);
    descriptor.samples = clamp_count(found->picture.samples);
    descriptor.planes = std::max<std::int64_t>(found->picture.planes, 1);
  } else {
    descriptor.lines = 0;
    descriptor.samples = 0;
    descriptor.sample_bits = 16;
    descriptor.real_samples = false;
    dialogue.show_error(kNoPicture);
  }
  descriptor.line_length = packed_line_bytes(descriptor.sample_bits, descriptor.samples);
  read_scaling(header, descriptor);
}

}  // namespace vx
