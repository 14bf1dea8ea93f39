#pragma once
// DOS paths on Linux: "\" and "/" both separate, drive letters map through
// VXDRIVE_<letter> (C: defaults to the temporary directory), and a name that
// does not exist as written is found without regard to case.

#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The Linux path for a DOS path; components that do not exist as written are
// matched case-insensitively against the directory's entries.
[[nodiscard]] std::string resolve_path(std::string_view dos_path);
// Directory a drive letter stands for; empty when the letter is not mapped.
[[nodiscard]] std::string drive_directory(char letter);
// Makes the drive's directory current; false (nothing changed) when there is none.
bool select_drive(char letter);
[[nodiscard]] std::string current_directory();
// The path as the system resolves it, links followed; empty when it does not exist.
[[nodiscard]] std::string real_path(const std::string& path);
// Whether a path is a directory or lies in it, both as real_path gives them.
[[nodiscard]] bool lies_in(const std::string& directory, const std::string& path);
// The directory of the drive that holds the current directory (the deepest
// mapping that does); empty when none does.
[[nodiscard]] std::string current_drive_directory();
bool change_directory(std::string_view dos_path);
// Whether a Linux path names an ordinary file (not a directory, device or
// pipe, which could not be read as an image or would block the open).
[[nodiscard]] bool is_ordinary_file(const std::string& linux_path);
// Whether output may go to a Linux path: a new file, an ordinary file or a
// character device; never a pipe, whose open would wait for a reader, nor a
// directory.
[[nodiscard]] bool is_output_target(const std::string& linux_path);
// A name without a directory of its own ("\", "/" or ":") stands beside the
// file of file_path, in its directory; other names are kept as they are.
[[nodiscard]] std::string beside_file(std::string_view file_path, std::string_view name);
// DOS mask ("*.*", "*.IMG", "A?.LBL") matched without regard to case.
[[nodiscard]] bool mask_matches(std::string_view mask, std::string_view name);

}  // namespace vx
