#include "app/window_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

namespace vx {

namespace {

// Beside the program in the build tree; in lib/vantix beside its bin once installed.
std::filesystem::path module_path(const std::filesystem::path& program_directory) {
  std::filesystem::path beside = program_directory / kWindowModuleName;
  std::error_code error;
  if (std::filesystem::exists(beside, error)) return beside;
  return program_directory.parent_path() / "lib" / "vantix" / kWindowModuleName;
}

bool named(const char* variable) { return variable != nullptr && *variable != '\0'; }

}  // namespace

std::unique_ptr<Host> load_window_host(std::string& failure) {
  // Without a display the window libraries are not worth their loading time.
  if (!named(std::getenv("DISPLAY")) && !named(std::getenv("WAYLAND_DISPLAY"))) {
    failure = "no display";
    return nullptr;
  }
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    failure = "cannot tell where the program lies";
    return nullptr;
  }
  std::string module = module_path(program.parent_path()).string();
  // The module stays loaded for the whole run: the host's code lives in it.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = ::dlerror();
    failure = reason != nullptr ? reason : "cannot load " + module;
    return nullptr;
  }
  using OpenWindowHost = Host* (*)(std::string*);
  auto open = reinterpret_cast<OpenWindowHost>(::dlsym(handle, "vx_open_window_host"));
  if (open == nullptr) {
    failure = module + " has no window front end";
    return nullptr;
  }
  return std::unique_ptr<Host>(open(&failure));
}

}  // namespace vx
