#pragma once
// Files for the image tests: a scratch directory removed afterwards, byte
// patterns, environment settings restored at the end of a test.

#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vx::testing {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vx_test_XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::string where = file(name);
    std::ofstream out(where, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return where;
  }

 private:
  std::string path_;
};

// Sets (or with nullopt removes) an environment variable for one scope.
class EnvironmentSetting {
 public:
  EnvironmentSetting(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvironmentSetting() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvironmentSetting(const EnvironmentSetting&) = delete;
  EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A byte that tells its own offset apart from its neighbours'.
inline std::uint8_t pattern_byte(std::size_t offset) {
  return static_cast<std::uint8_t>((offset * 7 + offset / 251) % 256);
}

// The whole file as text; empty when it cannot be read.
inline std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

inline std::vector<std::uint8_t> text_bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// The bytes as one gzip member, written through zlib at the given level and
// strategy, with the header fields given (none by default).
inline std::vector<std::uint8_t> gzipped(const std::vector<std::uint8_t>& bytes,
                                         int level = Z_BEST_COMPRESSION,
                                         int strategy = Z_DEFAULT_STRATEGY,
                                         gz_header* header = nullptr) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, 16 + MAX_WBITS, 9, strategy) != Z_OK) return {};
  std::vector<std::uint8_t> out(deflateBound(&stream, bytes.size()) + 4096);
  if (header != nullptr && deflateSetHeader(&stream, header) != Z_OK) out.clear();
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  out.resize(finished ? stream.total_out : 0);
  deflateEnd(&stream);
  return out;
}

// A keyword label padded with blanks to label_bytes, then the image bytes.
inline std::vector<std::uint8_t> labelled_file(const std::string& label, std::size_t label_bytes,
                                               const std::vector<std::uint8_t>& image) {
  std::vector<std::uint8_t> file(label.begin(), label.end());
  file.resize(label_bytes, ' ');
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

}  // namespace vx::testing
