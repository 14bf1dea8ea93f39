// Files as today's archives and instruments write them: long FITS headers,
// cubes and IMAGE extensions, gzip-compressed files, GIFs with their own
// colour maps, and encodings that cannot be read, typed to FILE and DISPLAY.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/curve.h"
#include "analysis/plot_axes.h"
#include "imagefile/image_fixtures.h"
#include "scripted/archive_session.h"

namespace vx {
namespace {

using testing::Bytes;
using testing::fits_file;
using testing::keyword_file;
using testing::Order;
using testing::samples_of;
using testing::text_of;
using Session = testing::ArchiveSession;

// The two sizes differ so that a reader that swapped lines and samples would show a wrong picture.
constexpr int kLines = 3;
constexpr int kSamples = 4;

// Sample (line, sample) of plane k, counted from 1: every value tells its place.
std::int64_t value_at(int line, int sample, int plane = 1) {
  // Plane 1 runs from 11 to 34 and plane 3 from 211 to 234, so the values of three planes fit in 8
  // bits and no two of them are equal.
  return 100 * (plane - 1) + 10 * line + sample;
}

std::vector<std::int64_t> plane_values(int planes = 1) {
  std::vector<std::int64_t> values;
  for (int plane = 1; plane <= planes; ++plane)
    for (int line = 1; line <= kLines; ++line)
      for (int sample = 1; sample <= kSamples; ++sample)
        values.push_back(value_at(line, sample, plane));
  return values;
}

std::string card(const std::string& keyword, const std::string& value) {
  std::string text = keyword;
  text.resize(8, ' ');
  // The value ends in column 30, as the fixed FITS format wants: 8 for the keyword, 2 for the
  // equals sign and blank, 20 for the value. The min keeps the unsigned subtraction from wrapping
  // when a value is longer than 20; it then gets no padding.
  return text + "= " + std::string(20 - std::min<std::size_t>(value.size(), 20), ' ') + value;
}

// The axes go in FITS order, samples before lines. NAXIS is taken from their number, so {4, 3, 1}
// gives NAXIS 3 and the cards NAXIS1 to NAXIS3.
std::vector<std::string> picture_cards(int bitpix, std::vector<int> axes) {
  std::vector<std::string> cards{card("BITPIX", std::to_string(bitpix)),
                                 card("NAXIS", std::to_string(axes.size()))};
  for (std::size_t i = 0; i < axes.size(); ++i)
    cards.push_back(card("NAXIS" + std::to_string(i + 1), std::to_string(axes[i])));
  return cards;
}

std::vector<std::string> primary(int bitpix, std::vector<int> axes) {
  // SIMPLE has to be the first card of a primary header, so the picture cards are appended after
  // it.
  std::vector<std::string> cards{card("SIMPLE", "T")};
  for (std::string& c : picture_cards(bitpix, std::move(axes))) cards.push_back(c);
  return cards;
}

// A header and its data in whole 2880-byte blocks.
std::string fits_unit(const std::vector<std::string>& cards, const Bytes& data) {
  std::string unit = fits_file(cards, data);
  // Rounds up to a multiple of 2880: 2880 stays as it is and 2881 becomes 5760. Units can then be
  // joined with +, since the next header has to begin on a block boundary.
  unit.resize((unit.size() + 2879) / 2880 * 2880, '\0');
  return unit;
}

std::string image_extension(int bitpix, const Bytes& data) {
  // An extension opens with XTENSION where a primary header has SIMPLE. The remark after the slash
  // is part of the test, since archives write such remarks on this card.
  std::vector<std::string> cards{"XTENSION= 'IMAGE   '           / image extension"};
  for (std::string& c : picture_cards(bitpix, {kSamples, kLines})) cards.push_back(c);
  cards.push_back(card("PCOUNT", "0"));
  cards.push_back(card("GCOUNT", "1"));
  return fits_unit(cards, data);
}

// Apart from XTENSION this header reads like an 8-bit picture of 3000 x 2, so a reader must go by
// the type. Its 6000 data bytes fill three blocks, which have to be skipped to reach the extension
// behind it.
std::string binary_table() {
  std::vector<std::string> cards{"XTENSION= 'BINTABLE'", card("BITPIX", "8"), card("NAXIS", "2"),
                                 card("NAXIS1", "3000"), card("NAXIS2", "2"), card("PCOUNT", "0"),
                                 card("GCOUNT", "1"),    card("TFIELDS", "1")};
  return fits_unit(cards, Bytes(6000, 0x55));
}

// The levels of the displayed picture, DN 0 to 255 on 256 levels: the DN itself.
std::vector<int> shown_picture(Session& s) {
  // The limits must be set before DISPLAY, which turns DN into levels with them. With 0 and 255
  // the 256 levels match the DN one to one.
  s.run({"SET LO 0 HI 255", "DISPLAY"});
  std::vector<int> levels;
  for (int line = 1; line <= kLines; ++line)
    for (int level : s.levels(line, 1, kSamples)) levels.push_back(level);
  return levels;
}

std::vector<int> expected_levels() {
  std::vector<int> levels;
  for (std::int64_t v : plane_values()) levels.push_back(static_cast<int>(v));
  return levels;
}

TEST(RealArchiveFiles, FitsLayoutsShowTheirFirstPicture) {
  // NAXIS 0 means that no data follow, so the next unit starts right after this header's blocks.
  const std::string empty_primary = fits_unit(
      {card("SIMPLE", "T"), card("BITPIX", "8"), card("NAXIS", "0"), card("EXTEND", "T")}, {});
  const Bytes words = samples_of(plane_values(), 16, Order::kBig);
  // BZERO 32768 in card 125, past the first 8192 bytes of the header.
  std::vector<std::string> late_zero = primary(16, {kSamples, kLines});
  while (late_zero.size() < 124) late_zero.push_back("COMMENT   written by an imaging program");
  // The cards before it take 124 x 80 = 9920 bytes, so a reader that stops after 8192 bytes misses
  // this one and shows the stored values without their offset.
  late_zero.push_back(card("BZERO", "32768"));
  std::vector<std::int64_t> offset_values;
  // Unsigned 16-bit data as FITS keeps them: 11 is stored as -32757, and adding BZERO 32768 gives
  // 11 back.
  for (std::int64_t v : plane_values()) offset_values.push_back(v - 32768);
  std::vector<std::string> early_zero = primary(16, {kSamples, kLines});
  // The same data with the card near the start of the header. If this case passes and the late one
  // fails, the length of header read is at fault and not the offset.
  early_zero.push_back(card("BZERO", "32768"));
  struct Case {
    const char* what;
    std::string file;
    int bytes;  // a sample
    // The message about further planes, or nullptr where the picture has a single plane.
    const char* notice;
  };
  const Case cases[] = {
      {"NAXIS3 = 1",
       fits_unit(primary(8, {kSamples, kLines, 1}), samples_of(plane_values(), 8, Order::kBig)), 1,
       nullptr},
      {"cube of 3 planes",
       fits_unit(primary(16, {kSamples, kLines, 3}), samples_of(plane_values(3), 16, Order::kBig)),
       2, "Plane 1 of 3 shown"},
      {"NAXIS = 4, NAXIS3 = NAXIS4 = 1", fits_unit(primary(16, {kSamples, kLines, 1, 1}), words), 2,
       nullptr},
      {"empty primary, IMAGE extension", empty_primary + image_extension(16, words), 2, nullptr},
      {"BINTABLE first", empty_primary + binary_table() + image_extension(16, words), 2, nullptr},
      {"BZERO in card 125", fits_unit(late_zero, samples_of(offset_values, 16, Order::kBig)), 2,
       nullptr},
      {"BZERO in card 10", fits_unit(early_zero, samples_of(offset_values, 16, Order::kBig)), 2,
       nullptr},
  };
  for (const Case& c : cases) {
    Session s;
    s.open("FRAME.FITS", c.file);
    ASSERT_TRUE(s.program.units.image_open) << c.what << s.messages();
    EXPECT_TRUE(s.host.shown(std::string("Lines :     3   Samples :     4  Sample_Bits : ") +
                             (c.bytes == 1 ? " 8" : "16")))
        << c.what << s.messages();
    // The test for nullptr comes first so that shown() is never given a null text. Without a
    // notice both sides are false.
    EXPECT_EQ(c.notice != nullptr && s.host.shown(c.notice), c.notice != nullptr)
        << c.what << s.messages();
    // The plane count stands apart from the geometry on its line.
    if (c.notice != nullptr)
      EXPECT_TRUE(s.host.shown(std::string("Sample_Bits : 16   ") + c.notice))
          << c.what << s.messages();
    EXPECT_EQ(shown_picture(s), expected_levels()) << c.what;
  }
}

TEST(RealArchiveFiles, FitsWithoutAPictureIsRefused) {
  // A valid file that has no data of its own; two of the cases put a table behind it.
  const std::string empty_primary =
      fits_unit({card("SIMPLE", "T"), card("BITPIX", "8"), card("NAXIS", "0")}, {});
  struct Case {
    const char* what;
    std::string file;
  };
  // The cut table keeps its 2880-byte header but 1000 of its 6000 data bytes, so the search for a
  // next unit runs past the end of the file. The last case has 4 x 3 x 1 x 2 = 24 bytes and is
  // refused for its fourth axis, which is longer than 1.
  const Case cases[] = {
      {"header alone", empty_primary},
      {"table alone", empty_primary + binary_table()},
      {"table cut short", empty_primary + binary_table().substr(0, 2880 + 1000)},
      {"NAXIS4 of 2", fits_unit(primary(8, {kSamples, kLines, 1, 2}), Bytes(24, 1))},
  };
  for (const Case& c : cases) {
    Session s;
    s.open("EMPTY.FITS", c.file);
    EXPECT_TRUE(s.host.shown("No lines in image, or too many axes.")) << c.what << s.messages();
    // Forgets the messages of FILE, so the check below can be met only by what DISPLAY itself says
    // when no image is open.
    s.host.messages.clear();
    s.run({"DISPLAY"});
    EXPECT_FALSE(s.host.messages.empty()) << c.what;
  }
}

std::string gzipped(const std::string& bytes) {
  // The qualified name reaches the helper that works on bytes; this function of the same name
  // hides it otherwise.
  return text_of(testing::gzipped(Bytes(bytes.begin(), bytes.end())));
}

TEST(RealArchiveFiles, GzipFilesShowAsTheFilesTheyHold) {
  // Least significant byte first here and most significant first in the FITS file, so both byte
  // orders are covered after decompression.
  const Bytes words = samples_of(plane_values(), 16, Order::kLittle);
  const std::string fits =
      fits_unit(primary(8, {kSamples, kLines}), samples_of(plane_values(), 8, Order::kBig));
  const std::string keyword = keyword_file(kLines, kSamples, 16, "LSB_INTEGER", words);
  for (const auto& [name, contents] :
       {std::pair{"FRAME.FITS", fits}, std::pair{"PICTURE.IMG", keyword}}) {
    Session s;
    s.open(name, contents);
    ASSERT_TRUE(s.program.units.image_open) << name << s.messages();
    // The uncompressed file is checked against the known values first and then serves as the
    // reference for its compressed forms.
    std::vector<int> plain = shown_picture(s);
    EXPECT_EQ(plain, expected_levels()) << name;
    // Any name: the signature tells a compressed file.
    for (std::string packed : {std::string(name) + ".gz", std::string("NONAME.DAT")}) {
      s.open(packed, gzipped(contents));
      ASSERT_TRUE(s.program.units.image_open) << packed << s.messages();
      EXPECT_EQ(shown_picture(s), plain) << packed;
    }
    // Forty bytes keep the gzip signature and header but break off the compressed data. The file
    // is thus recognised and then found damaged, and the image opened before it must not stay
    // open.
    s.open("CUT.GZ", gzipped(contents).substr(0, 40));
    EXPECT_TRUE(s.host.shown("Damaged compressed file : CUT.GZ")) << s.messages();
    EXPECT_FALSE(s.program.units.image_open);
  }
}

// A spectrum as archives write it: rows of wavelength and flux, 32-bit
// integers most significant byte first, the column list without quotes.
TEST(RealArchiveFiles, UnquotedSpectralTablePlotsFluxAgainstWavelength) {
  const std::vector<std::int32_t> wavelengths = {400, 460, 520, 580, 640, 700};
  const std::vector<std::int32_t> fluxes = {70000, 74000, 71000, 75000, 72000, 73000};
  // Each table row becomes an image line of two samples, wavelength and then flux, so the two
  // lists are interleaved: 400, 70000, 460, 74000 and so on.
  std::vector<std::int64_t> rows;
  for (std::size_t i = 0; i < wavelengths.size(); ++i) {
    rows.push_back(wavelengths[i]);
    rows.push_back(fluxes[i]);
  }
  Session s;
  s.open("SPECTRUM.TAB",
         keyword_file(6, 2, 32, "", samples_of(rows, 32, Order::kBig),
                      "  COLUMN_NAME = (WAVELENGTH, FLUX)\r\n  WAVELENGTH_UNIT = NANOMETER\r\n"));
  ASSERT_TRUE(s.program.units.image_open) << s.messages();
  // The flag is 0 for this table, and PLOT must still draw flux against wavelength.
  EXPECT_EQ(s.program.units.descriptor.spectral_table_flag, 0);
  s.run({"PLOT SYM \".\" MIN 64000 MAX 80000"});
  // 460 nm and 74000 fall at sample 64 + 60 * 556 / 300, line 432 - 10000 * 384 / 16000;
  // 520 nm and 71000 at sample 64 + 120 * 556 / 300, line 432 - 7000 * 384 / 16000.
  EXPECT_EQ(s.program.device.read_pixel(192, 175), 255);
  EXPECT_EQ(s.program.device.read_pixel(264, 286), 255);
  // Box, wavelengths 400 and 700 under its ends, the unit, the flux range and
  // every point: the plot of these values and nothing else.
  testing::CommandSession drawn(testing::kVesa640);
  // A second session lends an empty screen of its own. The plot is drawn there by direct calls, to
  // be compared with what the PLOT command left.
  Device& device = drawn.program.device;
  const PlotFrame frame = line_plot_frame(device);
  draw_plot_axes(device, frame, {{64000, 80000}, 400, 700, "NANOMETER"});
  // The ranges, the symbol and level 255 repeat what the command used, so any differing pixel
  // comes from how PLOT read the table or called these functions.
  draw_table_curve(device, frame, wavelengths, fluxes, {400, 700}, {64000, 80000}, {255, "."});
  // From above the top label down to the unit's line; the message lines follow.
  for (int line = frame.top - 8; line <= frame.bottom + 30; ++line)
    for (int sample = 0; sample < device.samples(); ++sample)
      ASSERT_EQ(s.program.device.read_pixel(line, sample), device.read_pixel(line, sample))
          << "line " << line << " sample " << sample;
}

// A one-line GIF of four pixels 0..3, with a global map of greys and, when
// asked, a local map of its own on the image.
std::string gif_with_maps(const std::string& path, bool local) {
  int error = 0;
  // The false lets giflib overwrite an existing file, which is needed because the test writes the
  // same name twice.
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  EXPECT_NE(gif, nullptr);
  // giflib accepts map sizes that are powers of two. Four entries are just enough for the pixel
  // values 0 to 3.
  ColorMapObject* global = GifMakeMapObject(4, nullptr);
  ColorMapObject* own = GifMakeMapObject(4, nullptr);
  for (int i = 0; i < 4; ++i) {
    auto grey = static_cast<GifByteType>(60 * i);
    global->Colors[i] = {grey, grey, grey};
    own->Colors[i] = {static_cast<GifByteType>(200 + i), static_cast<GifByteType>(10 * i), 7};
  }
  EXPECT_EQ(EGifPutScreenDesc(gif, 4, 1, 2, 0, global), GIF_OK);
  // A null map makes the image use the global one. Otherwise both maps are in the file and the
  // image's own must win.
  EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, 4, 1, false, local ? own : nullptr), GIF_OK);
  GifPixelType row[4] = {0, 1, 2, 3};
  EXPECT_EQ(EGifPutLine(gif, row, 4), GIF_OK);
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  // giflib keeps copies of the maps it is given, so these two still belong to this function and
  // are freed here.
  GifFreeMapObject(global);
  GifFreeMapObject(own);
  return path;
}

TEST(RealArchiveFiles, GifImageOwnColourMapIsTheOneLoaded) {
  Session s;
  // The global map goes first, so in the second round the greys it loaded are still in force and
  // must be replaced. Entry 1 changes from 60, 60, 60 to 201, 10, 7.
  for (bool local : {false, true}) {
    gif_with_maps((s.directory.path() / "MAPS.GIF").string(), local);
    s.run({"FILE MAPS.GIF"});
    ASSERT_TRUE(s.program.units.image_open) << s.messages();
    const PaletteColours& shown = s.program.device.palette_in_force();
    for (std::uint8_t i = 0; i < 4; ++i) {
      Rgb want = local
                     ? Rgb{static_cast<std::uint8_t>(200 + i), static_cast<std::uint8_t>(10 * i), 7}
                     : Rgb{static_cast<std::uint8_t>(60 * i), static_cast<std::uint8_t>(60 * i),
                           static_cast<std::uint8_t>(60 * i)};
      EXPECT_EQ(shown[i], want) << "entry " << int{i} << (local ? " local" : " global");
    }
  }
}

TEST(RealArchiveFiles, GifSavedOnSixteenColoursOpensWithItsColours) {
  testing::CommandSession s(testing::kVga);
  testing::ScratchWorkingDirectory directory;
  directory.write("FRAME.FITS", fits_unit(primary(8, {kSamples, kLines}),
                                          samples_of(plane_values(), 8, Order::kBig)));
  s.run({"FILE FRAME.FITS", "DISPLAY"});
  PaletteColours colours = s.program.device.palette_in_force();
  // Reds from 0 to 240 in steps of 16 make the sixteen colours distinct, so an entry that lands in
  // the wrong place shows.
  for (std::uint8_t q = 0; q < 16; ++q) colours[q] = {static_cast<std::uint8_t>(q * 16), 99, 3};
  s.program.device.load_palette(colours);
  s.run({"SAVE X.GIF NL 20 NS 20"});
  ASSERT_TRUE(s.host.shown("Image saved to file X.GIF"))
      << ::testing::PrintToString(s.host.messages);
  // Puts the mode's own colours back, so the palette checked below can come only from the saved
  // file.
  s.program.device.load_palette(s.program.device.mode_default_palette());
  s.run({"FILE X.GIF"});
  ASSERT_TRUE(s.program.units.image_open);
  for (std::size_t q = 0; q < 16; ++q)
    EXPECT_EQ(s.program.device.palette_in_force()[q], colours[q]) << q;
}

// Reals 0.05 x (10 line + sample), the first one not a number.
double real_at(int line, int sample) {
  return line == 1 && sample == 1 ? std::nan("") : 0.05 * (10 * line + sample);
}

Bytes real_samples(int bytes, Order order) {
  Bytes out;
  for (int line = 1; line <= kLines; ++line)
    for (int sample = 1; sample <= kSamples; ++sample) {
      // The real is passed on as its bit pattern, so put_value can write it in either byte order
      // like an integer. A float fills the low 32 bits and is written with 4 bytes.
      std::uint64_t bits = 0;
      if (bytes == 4) {
        float v = static_cast<float>(real_at(line, sample));
        bits = std::bit_cast<std::uint32_t>(v);
      } else {
        bits = std::bit_cast<std::uint64_t>(real_at(line, sample));
      }
      testing::put_value(out, static_cast<std::int64_t>(bits), bytes, order);
    }
  return out;
}

// The value as the file holds it: a float keeps only its own precision.
double stored_at(int line, int sample, int bytes) {
  // In a 4-byte file 0.6 is held as about 0.60000002, so expectations worked out from the double
  // alone would be slightly off.
  double v = real_at(line, sample);
  return bytes == 4 ? static_cast<double>(static_cast<float>(v)) : v;
}

TEST(RealArchiveFiles, RealSamplesShowBetweenRealLimits) {
  auto vicar = [](const char* format, const char* real_format, int bytes, Order order) {
    std::string label = std::string("LBLSIZE=512 FORMAT='") + format +
                        "' TYPE='IMAGE' NL=3 NS=4 INTFMT='LOW' REALFMT='" + real_format + "'";
    // The label must be as long as its LBLSIZE says, because the samples are read from that
    // offset.
    label.resize(512, ' ');
    return label + text_of(real_samples(bytes, order));
  };
  struct Case {
    const char* what;
    std::string file;
    int bytes;
  };
  const Case cases[] = {
      {"FITS -32", fits_unit(primary(-32, {kSamples, kLines}), real_samples(4, Order::kBig)), 4},
      {"FITS -64", fits_unit(primary(-64, {kSamples, kLines}), real_samples(8, Order::kBig)), 8},
      {"IEEE_REAL", keyword_file(kLines, kSamples, 32, "IEEE_REAL", real_samples(4, Order::kBig)),
       4},
      {"PC_REAL", keyword_file(kLines, kSamples, 32, "PC_REAL", real_samples(4, Order::kLittle)),
       4},
      {"PC_REAL 64", keyword_file(kLines, kSamples, 64, "PC_REAL", real_samples(8, Order::kLittle)),
       8},
      {"VICAR REAL", vicar("REAL", "IEEE", 4, Order::kBig), 4},
      {"VICAR DOUB", vicar("DOUB", "RIEEE", 8, Order::kLittle), 8},
  };
  for (const Case& c : cases) {
    Session s;
    s.open("REALS.IMG", c.file);
    ASSERT_TRUE(s.program.units.image_open) << c.what << s.messages();
    // The image's own least and greatest values are the first limits.
    EXPECT_DOUBLE_EQ(s.program.view.real_low, stored_at(1, 2, c.bytes)) << c.what;
    EXPECT_DOUBLE_EQ(s.program.view.real_high, stored_at(3, 4, c.bytes)) << c.what;
    s.run({"SET LO 0.25 HI 1.5", "DISPLAY"});
    EXPECT_TRUE(s.host.shown("DN low : 0.25   DN high : 1.5     ")) << c.what << s.messages();
    for (int line = 1; line <= kLines; ++line) {
      std::vector<int> want;
      for (int sample = 1; sample <= kSamples; ++sample) {
        double level =
            std::floor((stored_at(line, sample, c.bytes) - 0.25f) / (1.5f - 0.25f) * 256);
        // The not-a-number is handled before the cast: clamp would pass it through, and converting
        // it to int is undefined.
        want.push_back(line == 1 && sample == 1 ? 0
                                                : static_cast<int>(std::clamp(level, 0.0, 255.0)));
      }
      EXPECT_EQ(s.levels(line, 1, kSamples), want) << c.what << " line " << line;
    }
  }
}

TEST(RealArchiveFiles, RealImagesAutosetCountAndReadOut) {
  // 40 x 40 reals 0.01 x (40 (line - 1) + sample - 1), little end first.
  constexpr int kSide = 40;
  // Values rise from 0 to 15.99 in file order, so each one identifies its line and sample.
  auto value = [](int line, int sample) { return 0.01 * (kSide * (line - 1) + sample - 1); };
  Bytes data;
  for (int line = 1; line <= kSide; ++line)
    for (int sample = 1; sample <= kSide; ++sample)
      testing::put_value(data, std::bit_cast<std::int64_t>(value(line, sample)), 8, Order::kLittle);
  Session s;
  s.open("REALS.IMG", keyword_file(kSide, kSide, 64, "PC_REAL", data));
  ASSERT_TRUE(s.program.units.image_open) << s.messages();
  // AUTO: of the sampled values (lines 1, 11, 21, 31; samples 2, 12, 22, 32),
  // 5 percent from either end.
  std::vector<double> sampled;
  // Four lines by four samples give 16 values, from 0.01 at (1, 2) to 12.31 at (31, 32).
  for (int line = 1; line < kSide; line += 10)
    for (int sample = 2; sample <= kSide; sample += 10) sampled.push_back(value(line, sample));
  std::sort(sampled.begin(), sampled.end());
  s.run({"DISPLAY AUTO"});
  // In whole numbers 16 x 5 / 100 is 0, so with this few samples nothing is cut off and the limits
  // are the least and greatest sampled values.
  EXPECT_DOUBLE_EQ(s.program.view.real_low, sampled[sampled.size() * 5 / 100]);
  EXPECT_DOUBLE_EQ(s.program.view.real_high,
                   sampled[sampled.size() - 1 - sampled.size() * 5 / 100]);
  // HISTOGRAM counts over the real limits: bin floor(256 v / 16) for DN 0 to 16.
  s.run({"SET LO 0 HI 16", "HISTOGRAM"});
  std::set<int> bins;
  // Neighbouring values lie 0.16 of a bin apart, so no bin is left out: 0 falls in bin 0 and 15.99
  // in bin 255.
  for (int line = 1; line <= kSide; ++line)
    for (int sample = 1; sample <= kSide; ++sample)
      bins.insert(static_cast<int>(std::floor(value(line, sample) * 256 / 16)));
  EXPECT_EQ(s.lit_bins(), bins) << s.messages();
  s.run({"DISPLAY", "CURSOR DSL 3 DSS 5"});
  EXPECT_TRUE(s.host.shown("Line :     3   Sample :     5   Value : 0.84")) << s.messages();
}

TEST(RealArchiveFiles, BlankSamplesShowAsLevelZero) {
  for (int bits : {8, 16}) {
    std::vector<std::int64_t> values = plane_values();
    values[5] = 250;
    std::vector<std::string> cards = primary(bits, {kSamples, kLines});
    cards.push_back(card("BLANK", "250"));
    Session s;
    s.open("BLANK.FITS", fits_unit(cards, samples_of(values, bits, Order::kBig)));
    std::vector<int> want = expected_levels();
    want[5] = 0;
    EXPECT_EQ(shown_picture(s), want) << bits;
  }
}

TEST(RealArchiveFiles, UndecodableImagesAreRefusedWithAMessage) {
  auto with_line = [](const std::string& line) {
    std::string file =
        keyword_file(kLines, kSamples, 8, "", samples_of(plane_values(), 8, Order::kBig));
    // Replacing zero characters inserts the line in front of SAMPLE_BITS, so it stands among the
    // keywords that describe the image.
    return file.replace(file.find("  SAMPLE_BITS"), 0, "  " + line + "\r\n");
  };
  std::string vicar = "LBLSIZE=512 FORMAT='BYTE' TYPE='IMAGE' NL=3 NS=4 COMPRESS='BASIC'";
  // Fills the label up to its LBLSIZE; the 12 bytes added in the case stand where the 3 x 4
  // samples would be.
  vicar.resize(512, ' ');
  struct Case {
    const char* what;
    std::string file;
    const char* message;  // nullptr: opens
  };
  // Three encodings say that the samples are stored plainly, and those files must open. This
  // guards against refusing a file merely because the keyword is there.
  const Case cases[] = {
      {"VICAR BASIC", vicar + std::string(12, 'x'), "VICAR compression BASIC is not supported"},
      {"JPEG2000", with_line("ENCODING_TYPE = \"JPEG2000\""),
       "Encoding type JPEG2000 is not supported"},
      {"VAX_REAL", with_line("SAMPLE_TYPE = VAX_REAL"),
       "VAX floating point samples are not supported"},
      {"complex", with_line("SAMPLE_TYPE = IEEE_COMPLEX"),
       "Sample type IEEE_COMPLEX is not supported"},
      {"no encoding", with_line("ENCODING_TYPE = N/A"), nullptr},
      {"decompressed", with_line("ENCODING_TYPE = DCT_DECOMPRESSED"), nullptr},
      {"not compressed", with_line("ENCODING_TYPE = \"NOTCOMP\""), nullptr},
  };
  for (const Case& c : cases) {
    Session s;
    s.open("CODED.IMG", c.file);
    // Refusal and message go together: an image must be open exactly when the case expects no
    // message.
    EXPECT_EQ(s.program.units.image_open, c.message == nullptr) << c.what << s.messages();
    if (c.message != nullptr) {
      EXPECT_TRUE(s.host.shown(c.message)) << c.what << s.messages();
    }
  }
}

}  // namespace
}  // namespace vx
