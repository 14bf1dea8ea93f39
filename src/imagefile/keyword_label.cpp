/*
 * Fills an image descriptor from a text label: where the image starts, its size, sample format,
 * scaling and companion files. read_keyword_or_other_label chooses the reader, going from a known
 * file type to the TYPE and SIMPLE keys and at last to asking the user. read_keyword_label then
 * runs its steps in a fixed order, since later ones use what earlier ones stored: the image start
 * sets the default line count, and the line's bytes set the default samples and sample bits.
 * Lookups take a fallback, so a missing key gives a default instead of an error. Formats that
 * cannot be read are noted in descriptor.refusal, and reading goes on.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "imagefile/label_steps.h"

namespace vx {
namespace {

struct GenericPointer {
  std::string_view key;
  std::string_view file_type;
};

// The pointer key and file type that a kind of object stands for when the
// label has no pointer under the object's own name. Later rows win.
GenericPointer generic_pointer(std::string_view name) {
  std::size_t underscore = name.rfind('_');
  std::string_view word = underscore == std::string_view::npos ? name : name.substr(underscore + 1);
  char first = word.empty() ? ' ' : word[0];
  char word_second = word.size() > 1 ? word[1] : ' ';
  char name_second = name.size() > 1 ? name[1] : ' ';
  GenericPointer row;
  if (first == 'E') row = {"^TABLE", "TABLE"};
  if (first == 'I' && word_second == 'M') row = {"^IMAGE", "IMAGE"};
  if (first == 'I' && name_second == 'N') row = {"^INTEN", "INTEN"};
  if (first == 'L' && name_second == 'A') row = {"^LABEL", "LABEL"};
  if (first == 'L' && name_second == 'H') row = {"^LHC_P", "LHC_P"};
  if (first == 'P') row = {"^POSIT", "POSIT"};
  if (first == 'R') row = {"^RHC_P", "RHC_P"};
  if (first == 'S') row = {"^SPECT", "SPECT"};
  if (first == 'T' && name_second == 'A') row = {"^TABLE", "TABLE"};
  if (first == 'T' && name_second == 'E') row = {"^TEXT", "TEXT"};
  // With no match both views are empty, which object_pointer takes as no generic key.
  return row;
}

bool is_keyword_file_type(std::string_view file_type) {
  static constexpr std::array<std::string_view, 9> kTypes{
      "IMAGE", "SPECT", "POSIT", "INTEN", "LHC_P", "RHC_P", "TABLE", "TEXT", "LABEL"};
  for (std::string_view type : kTypes) {
    // A prefix is enough, so IMAGE_MAP counts as IMAGE. The comparison is in capitals, which
    // LabelText::string supplies for values it finds.
    if (file_type.starts_with(type)) return true;
  }
  return false;
}

// Byte offset of a pointer that counts records (or bytes) from 1.
std::int64_t pointer_offset(std::int64_t pointer, bool in_bytes, std::int64_t record_bytes) {
  // With 512-byte records, pointer 3 gives (3 - 1) * 512 = 1024, or 2 when it counts bytes.
  // Callers rule out pointer 0 first, as it means that there is no pointer and would come out
  // negative here.
  std::int64_t index = saturating_sum(pointer, -1);
  return in_bytes ? index : saturating_product(index, record_bytes);
}

std::int32_t first_integer(LabelText& label, std::initializer_list<std::string_view> keys,
                           std::int32_t fallback) {
  // Keys are tried in order of preference. One whose value is unusable is passed over like a
  // missing one, and the fallback is returned when none will do.
  LabelField<std::int32_t> field{fallback};
  for (std::string_view key : keys) {
    field = label.integer(key, fallback);
    if (field.found()) break;
  }
  return field.value;
}

LabelField<std::string> first_string(LabelText& label, std::string_view key, std::string_view other,
                                     std::string_view fallback) {
  LabelField<std::string> field = label.string(key, fallback);
  // When the first key is missing, the caller sees the status of the second, so found() on the
  // result covers both.
  return field.found() ? field : label.string(other, fallback);
}

void read_derived_files(LabelText& label, ImageDescriptor& descriptor) {
  // For this spacecraft, 1024 lines of 896 samples become 896 lines of 1024. It has to happen
  // before read_sample_layout, which works out line_length from samples.
  if (descriptor.samples == 896 && descriptor.lines == 1024) {
    LabelField<std::string> craft = label.string("SPACECRAFT_NAME", "");
    if (craft.found() && craft.value.starts_with("SELUNDAR")) {
      descriptor.lines = 896;
      descriptor.samples = 1024;
    }
  }
  descriptor.source_file = label.string("SOURCE_FILE_NAME", "").value;
  descriptor.sampling_factor = label.integer("SAMPLING_FACTOR", 1).value;
  LabelField<std::string> data_set = label.string("DATA_SET_ID", "");
  if (!data_set.found()) return;
  if (data_set.value.starts_with("SLD-V-RDRS-5-MOSC-FULL-RES-V1.0") &&
      descriptor.detached_image_file.starts_with("BROWSE.IMG")) {
    descriptor.source_file = "FFXX.LBL";
  } else if (data_set.value.starts_with("TK1/TK2-M-VIS-5-MAP-V1.0")) {
    std::string id = label.string("IMAGE_ID", "").value;
    // IMAGE_ID AB123456 first gives \AB123XXX\AB123456.IMG. Indexes 2 and 11 are the second letter
    // of the id in its two places, so the result is \AI123XXX\AI123456.IMG.
    std::string source = "\\" + id.substr(0, 5) + "XXX\\" + id.substr(0, 8) + ".IMG";
    for (std::size_t at : {std::size_t{2}, std::size_t{11}}) {
      // The bound matters for a missing or short IMAGE_ID, where the name can end before index 11.
      if (at < source.size()) source[at] = 'I';
    }
    descriptor.source_file = source;
    descriptor.sampling_factor = 4;
  }
}

std::int32_t default_sample_bits(std::int32_t record_bytes, std::int32_t samples) {
  if (samples == 0) return 8;
  // 512 bytes for 1024 samples make 4096 / 1024 = 4 bits. Results of 2 or 3 are raised to 4, and
  // larger ones are passed on, so 2048 bytes give 16. The product is taken in 64 bits because
  // record_bytes * 8 may not fit in 32.
  std::int64_t bits = std::int64_t{record_bytes} * 8 / samples;
  if (bits <= 1) return 1;
  if (bits <= 4) return 4;
  return clamp_count(bits);
}

// IEEE reals of 32 or 64 bits, in the order their name gives; VAX reals and
// complex samples are refused.
bool read_real_type(std::string_view value, ImageDescriptor& descriptor) {
  // True means that the type is settled, by a refusal or as reals, and read_sample_type then
  // stops. False sends it on to the integer names.
  if (value.find("COMPLEX") != std::string_view::npos) {
    descriptor.refusal = "Sample type " + std::string(value) + " is not supported";
    return true;
  }
  if (!value.ends_with("REAL")) return false;
  if (value.starts_with("VAX")) {
    descriptor.refusal = "VAX floating point samples are not supported";
    return true;
  }
  // Needs sample_bits to be set already. A REAL of another size is left to the integer tests.
  if (descriptor.sample_bits != 32 && descriptor.sample_bits != 64) return false;
  descriptor.real_samples = true;
  descriptor.most_significant_first = !value.starts_with("PC_");
  return true;
}

void read_sample_type(LabelText& label, ImageDescriptor& descriptor) {
  LabelField<std::string> type = first_string(label, "SAMPLE_TYPE", "COLUMN_TYPE", "LSB_INTEGER");
  // Without either key, the byte order that read_sample_layout took from the column name stays in
  // force.
  if (!type.found()) return;
  std::string_view value = type.value;
  if (read_real_type(value, descriptor)) return;
  // A name in neither list also keeps the earlier byte order, but its signedness is still read
  // below.
  if (value.starts_with("MSB_") || value.starts_with("SUN_") || value == "UNSIGNED_INTEGER" ||
      value == "INTEGER") {
    descriptor.most_significant_first = true;
  } else if (value.starts_with("LSB_") || value.starts_with("PC_") || value.starts_with("VAX_")) {
    descriptor.most_significant_first = false;
  }
  descriptor.unsigned_samples = value.find("UNSIGNED") != std::string_view::npos;
}

// Record counts and sizes that place the image when no pointer does. The defaults are those used
// for missing keys, except that the label and header record sizes then follow RECORD_BYTES.
struct RecordLayout {
  std::int32_t record_bytes = 512;
  std::int32_t file_records = 513;
  std::int32_t label_records = 1;
  std::int32_t label_record_bytes = 512;
  std::int32_t header_records = 0;
  std::int32_t header_record_bytes = 512;
  // The bytes taken up by the header records, which come before the label.
  [[nodiscard]] std::int64_t header_start() const {
    return saturating_product(header_record_bytes, header_records);
  }
  // Two header records and four label records of 512 bytes give 1024 + 2048 = 3072, the image
  // start when there is no pointer.
  [[nodiscard]] std::int64_t label_end() const {
    return saturating_sum(header_start(), saturating_product(label_record_bytes, label_records));
  }
};

RecordLayout read_record_layout(LabelText& label) {
  RecordLayout layout;
  layout.record_bytes = label.integer("RECORD_BYTES", 512).value;
  layout.file_records = label.integer("FILE_RECORDS", 513).value;
  layout.label_records = label.integer("LABEL_RECORDS", 1).value;
  // record_bytes must be read before this, since it is the fallback here and for the header
  // records.
  layout.label_record_bytes = label.integer("LABEL_RECORD_BYTES", layout.record_bytes).value;
  layout.header_records = label.integer("HEADER_RECORDS", 0).value;
  layout.header_record_bytes = label.integer("HEADER_RECORD_BYTES", layout.record_bytes).value;
  return layout;
}

// The histogram and palette objects inside the file, and a palette file.
void read_table_offsets(LabelText& label, std::int32_t record_bytes, ImageDescriptor& descriptor) {
  LabelField<std::int64_t> histogram = label.long_integer("^IMAGE_HISTOGRAM", 0);
  // Zero stands for no pointer, and the descriptor's offset is then left alone.
  if (histogram.value != 0) {
    descriptor.histogram_offset = pointer_offset(histogram.value, histogram.in_bytes, record_bytes);
  }
  LabelField<std::int64_t> palette = label.long_integer("^PALETTE", 0);
  if (palette.value != 0) {
    descriptor.palette_offset = pointer_offset(palette.value, palette.in_bytes, record_bytes);
  }
  // An unusable number here is a name instead, so the same key is read again as a string.
  if (palette.status == kLabelUnusable)
    descriptor.palette_file = label.string("^PALETTE", "").value;
}

// Record 0 means that no pointer was found; read_keyword_label then starts the image at the
// label's end.
struct Pointer {
  std::int64_t record = 0;
  bool in_bytes = false;
};

// Without an object the first pointer of a known kind gives the image start.
Pointer first_pointer(LabelText& label) {
  Pointer pointer;
  // The order of this list decides, not the order in the label. The blank in "^IMAGE " keeps it
  // from matching ^IMAGE_HISTOGRAM.
  for (std::string_view key :
       {"^IMAGE ", "^SPECT", "^POSIT", "^INTEN", "^LHC_P", "^RHC_P", "^TABLE", "^TEXT", "^LABEL"}) {
    LabelField<std::int32_t> record = label.integer(key, 0);
    pointer = {record.value, record.in_bytes};
    if (record.found()) break;
  }
  return pointer;
}

// Lines, then the record bytes that make samples (and sample bits) default.
std::int32_t read_lines(LabelText& label, const RecordLayout& layout, ImageDescriptor& descriptor) {
  std::int64_t records_after_label = layout.file_records;
  // A partly used record counts as used. With 513 records of 512 bytes, an image at byte 1024
  // leaves 513 - 1023 / 512 - 1 = 511 records, and one at byte 1025 leaves 510. The test on
  // record_bytes prevents a division by zero.
  if (descriptor.header_bytes != 0 && layout.record_bytes > 0) {
    records_after_label =
        layout.file_records - (descriptor.header_bytes - 1) / layout.record_bytes - 1;
  }
  LabelField<std::int32_t> image_records =
      label.integer("IMAGE_RECORDS", clamp_count(records_after_label));
  descriptor.lines = first_integer(label, {"IMAGE_LINES", "LINES", "ROWS"}, image_records.value);
  // Without IMAGE_RECORDS each line counts as one record, which makes per_record 1 below.
  if (!image_records.found()) image_records.value = descriptor.lines;

  // The number of samples stands in for the bytes of a line, at one byte each, unless the label
  // has RECORD_BYTES.
  std::int32_t record_bytes =
      first_integer(label, {"LINE_SAMPLES", "ROW_COLUMNS"}, layout.record_bytes);
  record_bytes = label.integer("RECORD_BYTES", record_bytes).value;
  // Lines per record; a label with more records than lines counts one.
  std::int32_t per_record = image_records.value > 0 ? descriptor.lines / image_records.value : 0;
  per_record = std::max(per_record, 1);
  std::int32_t image_record_bytes = clamp_count(saturating_product(per_record, record_bytes));
  // Gives the bytes of one line. With 1024 lines in 512 records per_record is 2, so an
  // IMAGE_RECORD_BYTES of 2048 comes back as 1024. The max above keeps this divisor from being
  // zero.
  return label.integer("IMAGE_RECORD_BYTES", image_record_bytes).value / per_record;
}

void read_sample_layout(LabelText& label, std::int32_t record_bytes, ImageDescriptor& descriptor) {
  // samples must be final by now, as the default sample bits and the line length both depend on
  // it.
  descriptor.sample_bits = first_integer(label, {"SAMPLE_BITS", "COLUMN_BITS"},
                                         default_sample_bits(record_bytes, descriptor.samples));
  // (WAVELENGTH, FLUX) and ("WAVELENGTH", "FLUX") alike.
  const LabelField<std::string> column_name = label.string("COLUMN_NAME", " ");
  // This view points into column_name, so that string has to outlive it.
  std::string_view first_column = column_name.value;
  if (first_column.starts_with('(')) first_column.remove_prefix(1);
  bool spectral = first_column.starts_with("WAVELENGTH") || first_column.starts_with("POSITION");
  descriptor.spectral_table_flag = spectral ? 0 : 1;
  // Only a first guess from the column name; read_sample_type may replace it.
  descriptor.most_significant_first = spectral;
  descriptor.prefix_bytes = label.integer("LINE_PREFIX_BYTES", 0).value;
  descriptor.suffix_bytes = label.integer("LINE_SUFFIX_BYTES", 0).value;
  // Whatever record size the label gives: lines may span records.
  descriptor.line_length = packed_line_bytes(descriptor.sample_bits, descriptor.samples) +
                           descriptor.prefix_bytes + descriptor.suffix_bytes;
  // Comes last because it tests sample_bits and overrides the byte order set above.
  read_sample_type(label, descriptor);
}

// Encodings other than these need a decoder this program does not have:
// the names of no encoding, those of data decompressed before archiving, and
// the Huffman first differences decoded here.
void read_encoding(LabelText& label, ImageDescriptor& descriptor) {
  static constexpr std::array<std::string_view, 7> kReadable{
      "N/A", "NONE", "UNK", "NULL", "NOTCOMP", "UNCOMPRESSED", "HUFFMAN_FIRST_DIFFERENCE"};
  LabelField<std::string> encoding = label.string("ENCODING_TYPE", "");
  std::string_view value = encoding.value;
  if (!encoding.found() || value.ends_with("DECOMPRESSED") ||
      std::find(kReadable.begin(), kReadable.end(), value) != kReadable.end())
    return;
  // Replaces a refusal that the sample type may have left, so the encoding is the one reported.
  descriptor.refusal = "Encoding type " + encoding.value + " is not supported";
}

void read_spectral_and_map_values(LabelText& label, ImageDescriptor& descriptor) {
  descriptor.start_wavelength = label.real("START_WAVELENGTH", 0.0f).value;
  descriptor.wavelength_interval = label.real("WAVELENGTH_INTERVAL", 1.0f).value;
  descriptor.wavelength_unit = label.string("WAVELENGTH_UNIT", "PIXEL").value;
  descriptor.maximum_latitude = label.real("MAXIMUM_LATITUDE", 0.0f).value;
  descriptor.minimum_latitude = label.real("MINIMUM_LATITUDE", 0.0f).value;
  descriptor.maximum_longitude = label.real("MAXIMUM_LONGITUDE", 0.0f).value;
  descriptor.minimum_longitude = label.real("MINIMUM_LONGITUDE", 0.0f).value;
  LabelField<float> factor = label.real("SCALING_FACTOR", 1.0f);
  LabelField<float> offset = label.real("OFFSET", 0.0f);
  descriptor.scaling_factor = factor.value;
  descriptor.scaling_offset = offset.value;
  // A factor of 1 with an offset of 0 changes nothing, so it does not count as scaling even when
  // the label states it.
  descriptor.physical_scaling =
      (factor.found() || offset.found()) && (factor.value != 1.0f || offset.value != 0.0f);
}

// Older labels name the image and palette files without pointers.
void read_older_file_names(LabelText& label, std::int64_t header_start,
                           ImageDescriptor& descriptor) {
  // A file name taken from a pointer has priority; these keys only fill a gap.
  if (descriptor.detached_image_file.empty()) {
    LabelField<std::string> image_file = label.string("IMAGE_POINTER", "");
    descriptor.detached_image_file = image_file.value;
    if (image_file.found()) {
      // This replaces the start worked out from the pointer or the label's end, so the step has to
      // come after read_keyword_label has set it.
      descriptor.image_start = header_start;
      descriptor.header_bytes = std::max<std::int64_t>(header_start, 0);
    }
  }
  if (descriptor.palette_file.empty())
    descriptor.palette_file = label.string("PALETTE_POINTER", "").value;
}

// The selected object's pointer: under its own name, else under the key of
// its kind; a quoted file name makes the image detached.
Pointer object_pointer(LabelText& label, const std::string& object_name,
                       ImageDescriptor& descriptor, std::string& file_type) {
  GenericPointer generic = generic_pointer(object_name);
  // The added blank keeps the key from matching a longer name that begins with it.
  std::string key = descriptor.object_key + " ";
  LabelField<std::int32_t> record = label.integer(key, 0);
  // Only an absent pointer leads to the generic key. An unusable one stays, as it may be a file
  // name. object_key changes too, so later steps see the key that was tried.
  if (record.status == kLabelAbsent && !generic.key.empty()) {
    key = descriptor.object_key = std::string(generic.key);
    record = label.integer(key, 0);
  }
  Pointer pointer{record.value, record.in_bytes};
  // The file type is set only when a pointer exists; otherwise it stays blank and the caller goes
  // on to the other kinds of label.
  if (record.status != kLabelAbsent && !generic.file_type.empty())
    file_type = std::string(generic.file_type);
  if (record.status == kLabelUnusable) {
    LabelField<std::string> name = label.string(key, "");
    descriptor.detached_image_file = name.value;
    // A status above kLabelFound is the record plus one: ("NAME.IMG",3) has status 4 and gives
    // record 3. A name without a number starts at record 1.
    pointer = {name.status > kLabelFound ? name.status - 1 : 1, name.in_bytes};
  }
  return pointer;
}

}  // namespace

void read_keyword_or_other_label(LabelText& label, const std::string& object_name,
                                 ImageDescriptor& descriptor, LabelDialogue& dialogue,
                                 const LabelFileReader& read_file, const LabelOptions& options) {
  LabelField<std::string> file_type = label.string("FILE_TYPE", " ");
  // Record 1 is offset 0, the start of the file, and is used when FILE_TYPE is present or no
  // object was named.
  Pointer pointer{1, false};
  if (file_type.status == kLabelAbsent && !object_name.empty()) {
    pointer = object_pointer(label, object_name, descriptor, file_type.value);
  }
  if (is_keyword_file_type(file_type.value)) {
    read_keyword_label(label, pointer.record, pointer.in_bytes, descriptor, options);
  } else if (label.string("TYPE", " ").value == "IMAGE") {
    read_lblsize_header(label, descriptor);
  } else if (std::string simple = label.string("SIMPLE", " ").value;
             simple == "T" || simple == "F") {
    read_fits_header(label, descriptor, dialogue, read_file);
    descriptor.label_kind_flag = 0;
  } else {
    ask_manual_geometry(descriptor, dialogue);
  }
}

void read_keyword_label(LabelText& label, std::int64_t pointer_record, bool pointer_in_bytes,
                        ImageDescriptor& descriptor, const LabelOptions& options) {
  RecordLayout layout = read_record_layout(label);
  read_table_offsets(label, layout.record_bytes, descriptor);
  Pointer pointer{pointer_record, pointer_in_bytes};
  // A bare ^ means that no object was selected, so the pointer passed in gives way to the first
  // known one in the label.
  if (descriptor.object_key == "^") pointer = first_pointer(label);
  descriptor.image_start =
      pointer.record != 0 ? pointer_offset(pointer.record, pointer.in_bytes, layout.record_bytes)
                          : layout.label_end();
  // Must be set before read_lines, which subtracts these bytes from the file's records.
  descriptor.header_bytes = std::max<std::int64_t>(descriptor.image_start, 0);

  std::int32_t record_bytes = read_lines(label, layout, descriptor);
  // Without a sample count, each byte of the line counts as one sample.
  descriptor.samples = first_integer(label, {"LINE_SAMPLES", "ROW_COLUMNS"}, record_bytes);
  if (options.derived_geometry) read_derived_files(label, descriptor);
  read_sample_layout(label, record_bytes, descriptor);
  read_encoding(label, descriptor);
  read_spectral_and_map_values(label, descriptor);
  read_older_file_names(label, layout.header_start(), descriptor);
  if (descriptor.coded.present)
    read_coded_layout(label, pointer.record, layout.record_bytes, descriptor);
  descriptor.label_kind_flag = 1;
}

}  // namespace vx
