#include "imagefile/gif_bridge.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "imagefile/gzip_input.h"
#include "platform/ascii_case.h"
#include "platform/paths.h"

namespace vx {

void GifDecoderCloser::operator()(GifFileType* gif) const {
  int error = 0;
  DGifCloseFile(gif, &error);
}

bool names_gif(std::string_view path) {
  for (std::size_t i = 0; i + 4 <= path.size(); ++i)
    if (path[i] == '.' && upper_ascii(path[i + 1]) == 'G' && upper_ascii(path[i + 2]) == 'I' &&
        upper_ascii(path[i + 3]) == 'F')
      return true;
  return false;
}

namespace {

// Skips the extension record the decoder stands at, block by block.
bool skip_extension(GifFileType* gif) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  while (block != nullptr)
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  return true;
}

void copy_colours(const ColorMapObject* map, GifColourMap& colours) {
  colours = {};
  if (map == nullptr || map->Colors == nullptr) return;
  colours.entries = std::clamp(map->ColorCount, 0, 256);
  for (int i = 0; i < colours.entries; ++i) {
    const GifColorType& c = map->Colors[i];
    colours.colours[static_cast<std::size_t>(i)] = {c.Red, c.Green, c.Blue};
  }
}

// Reads records up to the first image and its descriptor.
std::string find_first_image(GifFileType* gif) {
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return "Error in reading GIF file";
    if (type == EXTENSION_RECORD_TYPE) {
      if (!skip_extension(gif)) return "Error in reading GIF extension block";
      continue;
    }
    // A file that ends before any image has nothing to read.
    if (type != IMAGE_DESC_RECORD_TYPE) return "Error in reading GIF file";
    if (DGifGetImageDesc(gif) == GIF_ERROR) return "Error in reading GIF image description";
    return {};
  }
}

}  // namespace

namespace {

// Opens the decoder on the source from its first byte, up to the first image.
std::string open_gif_handle(GifDecoder& decoder) {
  decoder.handle.reset();
  const int source = ::fileno(decoder.source.get());
  int descriptor = ::lseek(source, 0, SEEK_SET) == 0 ? ::dup(source) : -1;
  if (descriptor < 0) return "Error in opening GIF file";
  int error = 0;
  // The decoder owns the duplicate and closes it.
  decoder.handle.reset(DGifOpenFileHandle(descriptor, &error));
  if (!decoder.handle) {
    ::close(descriptor);
    return "Error in opening GIF file";
  }
  std::string message = find_first_image(decoder.handle.get());
  if (!message.empty()) decoder.handle.reset();
  decoder.line = 0;
  return message;
}

}  // namespace

std::string open_gif_decoder(GifDecoder& decoder, std::string_view path, ImageGeometry& geometry,
                             GifColourMap& colours) {
  decoder.handle.reset();
  decoder.source.reset();
  std::string linux_path = resolve_path(path);
  if (!is_ordinary_file(linux_path)) return "Error in opening GIF file";
  // A GIF compressed with gzip reads as the GIF it holds.
  GunzipResult opened = open_maybe_compressed(linux_path, path);
  if (!opened.message.empty()) return opened.message;
  decoder.source = std::move(opened.file);
  struct stat info {};
  decoder.file_bytes = ::fstat(::fileno(decoder.source.get()), &info) == 0 ? info.st_size : 0;
  std::string message = open_gif_handle(decoder);
  if (!message.empty()) return message;
  GifFileType* gif = decoder.handle.get();
  geometry = {gif->Image.Height, gif->Image.Width, 8};
  // The image's own map replaces the global one for that image.
  copy_colours(gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap, colours);
  decoder.path = std::string(path);
  decoder.interlaced = gif->Image.Interlace;
  decoder.row.assign(static_cast<std::size_t>(std::max(gif->Image.Width, 0)), 0);
  return {};
}

bool decode_gif_line(GifDecoder& decoder) {
  if (!decoder.handle || decoder.row.empty()) return false;
  if (DGifGetLine(decoder.handle.get(), decoder.row.data(), static_cast<int>(decoder.row.size())) ==
      GIF_ERROR)
    return false;
  ++decoder.line;
  return true;
}

std::string close_gif_decoder(GifDecoder& decoder) {
  GifFileType* gif = decoder.handle.release();
  decoder.line = 0;
  int error = 0;
  if (gif != nullptr && DGifCloseFile(gif, &error) == GIF_ERROR) return "Error in closing GIF file";
  return {};
}

std::string restart_gif_decoder(GifDecoder& decoder) {
  std::string message = close_gif_decoder(decoder);
  if (!message.empty()) return message;
  if (!decoder.source) return "Error in opening GIF file";
  return open_gif_handle(decoder);
}

std::string open_gif_encoder(GifEncoder& encoder, std::string_view path, ImageGeometry geometry,
                             const PaletteColours& colour_map, int colours) {
  static_cast<void>(encoder.writer.finish());
  std::string linux_path = resolve_path(path);
  if (linux_path.empty() || geometry.sample_bits < 1 || geometry.sample_bits > 8 ||
      geometry.lines < 1 || geometry.samples < 1)
    return "Error in opening GIF file";
  // A pipe or directory of that name is neither written nor waited on; a
  // device (/dev/null) or an ordinary file is written in place.
  if (!is_output_target(linux_path)) return "Error in opening GIF file";
  // A saved GIF gets the permissions of any other new file, and a file that
  // exists (the temporary one of SAVE) keeps its own.
  int descriptor = ::open(linux_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return "Error in opening GIF file";
  OwnedFile file(::fdopen(descriptor, "wb"));
  if (!file) {
    ::close(descriptor);
    return "Error in opening GIF file";
  }
  // The colour resolution field counts bits of colour, from the display's colours.
  int resolution = 1;
  while ((1 << resolution) < colours && resolution < 8) ++resolution;
  const GifLayout layout{geometry.samples, geometry.lines, geometry.sample_bits, resolution,
                         std::span(colour_map).first(std::size_t{1} << geometry.sample_bits)};
  if (!encoder.writer.start(std::move(file), layout)) return "Error in opening GIF file";
  encoder.path = std::string(path);
  return {};
}

std::string put_gif_line(GifEncoder& encoder, std::span<const std::uint8_t> pixels) {
  if (!encoder.writer.active() || pixels.empty() ||
      pixels.size() > static_cast<std::size_t>(encoder.writer.width()))
    return "Line off image";
  if (!encoder.writer.put(pixels)) return "Error writing to file : " + encoder.path;
  return {};
}

std::string close_gif_encoder(GifEncoder& encoder) {
  if (!encoder.writer.finish()) return "Error in closing GIF file";
  return {};
}

}  // namespace vx
