// The entry of the window front end built as a module of its own, which the
// program loads only when it opens a window: a headless run never loads the
// window libraries.
#include <string>

#include "app/window_loader.h"
#include "platform/sdl/sdl_host.h"

extern "C" [[gnu::visibility("default")]] vx::Host* vx_open_window_host(std::string* failure) {
  return vx::open_window_host(*failure).release();
}
