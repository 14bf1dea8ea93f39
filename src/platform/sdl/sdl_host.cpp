#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/interrupt.h"
#include "platform/kept_frame.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/screen_placement.h"
#include "platform/sdl/text_console.h"
#include "platform/terminal_bell.h"
#include "support/stops.h"

namespace vx {

namespace {

constexpr std::int64_t kFrameInterval_us = 16'667;  // at most 60 pictures a second
constexpr std::int64_t kPumpInterval_us = 4'000;    // key polls look at the window this often
constexpr int kIdleWait_ms = 50;                    // longest sleep before Ctrl-C is looked at
constexpr std::int64_t kMouseIdle_us = 200'000;     // unread this long: the mouse is not in use

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

bool named(const char* variable) { return variable != nullptr && *variable != '\0'; }

// The NumLock state SDL reports can lag behind the keyboard's (a toggle made
// while another window had the focus, or just before the key): a keypad key
// typed its digit exactly when that digit comes next as text.
std::uint16_t keypad_modifiers(const SDL_Keysym& keysym) {
  char typed = keypad_character(keysym.sym);
  if (typed == '\0') return keysym.mod;
  SDL_Event next{};
  bool digit_follows = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1 &&
                       next.text.text[0] == typed;
  return static_cast<std::uint16_t>(digit_follows ? keysym.mod | KMOD_NUM : keysym.mod & ~KMOD_NUM);
}

constexpr char kProgramTitle[] = "VANTIX 7.7";

// The program, and the open image by its name without the directory (or
// drive, for a name typed the DOS way).
std::string window_title(std::string_view file) {
  std::size_t slash = file.find_last_of("/\\:");
  std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
  if (name.empty()) return kProgramTitle;
  return std::string(kProgramTitle) + " - " + std::string(name);
}

// The wheel turned away from the user, whichever way the device counts.
int wheel_steps_away(const SDL_MouseWheelEvent& wheel) {
  return wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
}

class SdlHost final : public Host {
 public:
  SdlHost() = default;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;
  ~SdlHost() override;

  [[nodiscard]] std::string open();

  [[nodiscard]] bool key_waiting() override;
  [[nodiscard]] int read_key() override;
  [[nodiscard]] bool mouse_present() override { return true; }
  [[nodiscard]] MouseReading read_mouse() override;
  void want_gestures(bool wanted) override;
  [[nodiscard]] std::optional<PointerGesture> take_gesture() override;
  void name_open_file(std::string_view file) override;
  [[nodiscard]] std::int64_t clock_us() override { return monotonic_clock_us(); }
  void wait_ms(int delay_ms) override;
  void present(const Frame& frame, bool force = false) override;
  void set_graphics(bool active) override;
  void message_shown(std::string_view) override {}
  void bell() override { ring_terminal_bell(); }
  void console_write(std::string_view text) override;
  [[nodiscard]] std::string read_console_line() override;
  [[nodiscard]] Frame last_frame() const override { return graphics_.view(); }

 private:
  void check_stops();
  [[nodiscard]] bool mouse_in_use() const {
    return monotonic_clock_us() - last_mouse_read_us_ <= kMouseIdle_us;
  }
  void pump_events();
  void handle(const SDL_Event& event);
  void handle_button(const SDL_MouseButtonEvent& button);
  void add_wheel_steps(int steps);
  // The screen pixel under a point given in window coordinates.
  [[nodiscard]] ScreenPixel pixel_at(int window_x, int window_y) const;
  // Sleeps until an event comes or the timeout passes, then takes all events.
  void wait_for_events(int timeout_ms);
  // Shows the screen now, or marks it to be shown once a frame interval passed.
  void show(bool force);
  void show_pending();
  void draw(const Frame& frame);
  void prepare_texture(int width, int height);
  void grow_window_for(int width, int height);
  void rebuild_pixel_table(const PaletteColours& palette);

  bool started_ = false;
  std::unique_ptr<SDL_Window, SdlDeleter> window_;
  std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
  std::unique_ptr<SDL_Texture, SdlDeleter> texture_;
  int texture_width_ = 0;
  int texture_height_ = 0;
  PaletteColours table_palette_{};
  std::array<std::uint32_t, 256> pixel_table_{};
  std::vector<std::uint32_t> pixels_;

  KeptFrame graphics_;
  TextConsole console_;
  bool graphics_active_ = false;
  bool pending_ = true;  // something not yet on the screen
  std::int64_t last_show_us_ = 0;
  std::int64_t last_pump_us_ = 0;

  std::deque<int> keys_;
  bool closed_ = false;
  ScreenPlacement placement_;
  int pointer_x_ = 0;  // in window coordinates, once the pointer was seen
  int pointer_y_ = 0;
  bool pointer_seen_ = false;
  ScreenPixel pointer_read_;   // where the last reading left the pointer
  bool left_pressed_ = false;  // since the last reading
  bool right_pressed_ = false;
  std::int64_t last_mouse_read_us_ = 0;

  bool gestures_wanted_ = false;
  std::deque<PointerGesture> gestures_;
  std::optional<ScreenPixel> drag_from_;  // the left button went down there
};

SdlHost::~SdlHost() {
  texture_.reset();
  renderer_.reset();
  window_.reset();
  if (started_) SDL_Quit();
}

std::string SdlHost::open() {
  // Ctrl-C in the terminal stays ours: SDL must not turn it into a close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without a Wayland display, probing for one only prints complaints.
  if (!named(std::getenv("WAYLAND_DISPLAY"))) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return SDL_GetError();
  started_ = true;
  // SDL falls back to drivers that show nothing; then there is no window to use.
  std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") return "no display that can be opened";
  int width = 640;
  int height = 480;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 1400 && usable.h >= 1040) {
    width *= 2;
    height *= 2;
  }
  window_.reset(SDL_CreateWindow(kProgramTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) return SDL_GetError();
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) return SDL_GetError();
  SDL_StartTextInput();
  rebuild_pixel_table(table_palette_);
  show(true);
  return {};
}

void SdlHost::check_stops() {
  stop_if_interrupted();
  if (closed_) throw QuitRequest{};
}

void SdlHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      pending_ = true;
      break;
    case SDL_KEYDOWN: {
      DosKey key = dos_key_for_press(event.key.keysym.sym, keypad_modifiers(event.key.keysym));
      if (key.count == 1 && key.codes[0] == kBreakCode) {
        request_interrupt();
        break;
      }
      for (int i = 0; i < key.count; ++i) keys_.push_back(key.codes[static_cast<std::size_t>(i)]);
      break;
    }
    case SDL_TEXTINPUT:
      for (int code : dos_keys_for_text(event.text.text)) keys_.push_back(code);
      break;
    case SDL_MOUSEMOTION:
      pointer_x_ = event.motion.x;
      pointer_y_ = event.motion.y;
      pointer_seen_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      handle_button(event.button);
      break;
    case SDL_MOUSEWHEEL:
      if (gestures_wanted_) add_wheel_steps(wheel_steps_away(event.wheel));
      break;
    default:
      break;
  }
}

void SdlHost::handle_button(const SDL_MouseButtonEvent& button) {
  pointer_x_ = button.x;
  pointer_y_ = button.y;
  pointer_seen_ = true;
  const bool left = button.button == SDL_BUTTON_LEFT;
  if (gestures_wanted_ && left) {
    const ScreenPixel pixel = pixel_at(button.x, button.y);
    if (button.state == SDL_PRESSED) {
      drag_from_ = pixel;
    } else if (drag_from_ && *drag_from_ != pixel) {
      gestures_.push_back({PointerGesture::Kind::kDrag, 0, *drag_from_, pixel});
      drag_from_.reset();
    }
    return;
  }
  // Clicking the window between commands must not end the next cursor.
  if (button.state != SDL_PRESSED || !mouse_in_use()) return;
  if (left) left_pressed_ = true;
  if (button.button == SDL_BUTTON_RIGHT) right_pressed_ = true;
}

// Steps in quick succession at one place make one gesture, so one display.
void SdlHost::add_wheel_steps(int steps) {
  if (steps == 0) return;
  const ScreenPixel pixel = pixel_at(pointer_x_, pointer_y_);
  if (!gestures_.empty() && gestures_.back().kind == PointerGesture::Kind::kWheel &&
      gestures_.back().from == pixel) {
    gestures_.back().wheel_steps += steps;
    return;
  }
  gestures_.push_back({PointerGesture::Kind::kWheel, steps, pixel, pixel});
}

ScreenPixel SdlHost::pixel_at(int window_x, int window_y) const {
  int window_width = 0;
  int window_height = 0;
  int out_width = 0;
  int out_height = 0;
  SDL_GetWindowSize(window_.get(), &window_width, &window_height);
  SDL_GetRendererOutputSize(renderer_.get(), &out_width, &out_height);
  // A high-density display has more output pixels than window coordinates.
  const int x = window_width > 0
                    ? static_cast<int>(std::int64_t{window_x} * out_width / window_width)
                    : window_x;
  const int y = window_height > 0
                    ? static_cast<int>(std::int64_t{window_y} * out_height / window_height)
                    : window_y;
  return pixel_under(placement_, x, y);
}

void SdlHost::pump_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
  last_pump_us_ = monotonic_clock_us();
}

void SdlHost::wait_for_events(int timeout_ms) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) handle(event);
  pump_events();
}

bool SdlHost::key_waiting() {
  stop_if_interrupted();
  if (monotonic_clock_us() - last_pump_us_ >= kPumpInterval_us) {
    pump_events();
    show_pending();
  }
  check_stops();
  return !keys_.empty();
}

int SdlHost::read_key() {
  for (;;) {
    check_stops();
    if (keys_.empty() && gestures_wanted_ && !gestures_.empty()) {
      keys_.push_back(keys::kExtended);
      keys_.push_back(keys::kGesture);
    }
    if (!keys_.empty()) {
      int key = keys_.front();
      keys_.pop_front();
      return key;
    }
    show_pending();
    wait_for_events(pending_ ? 1 + static_cast<int>(kFrameInterval_us / 1000) : kIdleWait_ms);
  }
}

MouseReading SdlHost::read_mouse() {
  const bool in_use = mouse_in_use();
  pump_events();
  MouseReading reading;
  if (pointer_seen_) {
    // Moving the pointer between commands must not move the next cursor:
    // the first reading only notes where the pointer is.
    const ScreenPixel pixel = pixel_at(pointer_x_, pointer_y_);
    if (in_use && pixel != pointer_read_) {
      reading.motion_samples = pixel.sample - pointer_read_.sample;
      reading.motion_lines = pixel.line - pointer_read_.line;
      reading.pointer = pixel;
    }
    pointer_read_ = pixel;
  }
  // A click quicker than the readings still counts once.
  std::uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
  reading.left = (buttons & SDL_BUTTON_LMASK) != 0 || left_pressed_;
  reading.right = (buttons & SDL_BUTTON_RMASK) != 0 || right_pressed_;
  left_pressed_ = false;
  right_pressed_ = false;
  last_mouse_read_us_ = monotonic_clock_us();
  return reading;
}

void SdlHost::want_gestures(bool wanted) {
  gestures_wanted_ = wanted;
  if (wanted) return;
  gestures_.clear();
  drag_from_.reset();
}

std::optional<PointerGesture> SdlHost::take_gesture() {
  if (gestures_.empty()) return std::nullopt;
  PointerGesture gesture = gestures_.front();
  gestures_.pop_front();
  return gesture;
}

void SdlHost::name_open_file(std::string_view file) {
  const std::string title = window_title(file);
  if (title != SDL_GetWindowTitle(window_.get())) SDL_SetWindowTitle(window_.get(), title.c_str());
}

void SdlHost::wait_ms(int delay_ms) {
  std::int64_t end_us = monotonic_clock_us() + std::int64_t{std::max(delay_ms, 0)} * 1000;
  for (;;) {
    stop_if_interrupted();
    show_pending();
    std::int64_t left_us = end_us - monotonic_clock_us();
    if (left_us <= 0) return;
    wait_for_events(static_cast<int>(std::min<std::int64_t>((left_us + 999) / 1000, kIdleWait_ms)));
  }
}

void SdlHost::present(const Frame& frame, bool force) {
  stop_if_interrupted();
  graphics_.keep(frame);
  if (graphics_active_) show(force);
}

void SdlHost::set_graphics(bool active) {
  graphics_active_ = active;
  if (active) {
    graphics_.clear();
  } else {
    console_.clear();
  }
  show(true);
}

void SdlHost::console_write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  console_.write(text);
  show(false);
}

std::string SdlHost::read_console_line() {
  std::fflush(stdout);
  std::string line;
  for (;;) {
    int key = read_key();
    if (key == keys::kExtended) {
      (void)read_key();  // cursor keys do not edit a console line
    } else if (key == keys::kEnter) {
      console_.write("\n");
      std::fputs((line + "\n").c_str(), stdout);
      show(true);
      return line;
    } else if (key == keys::kBackspace && !line.empty()) {
      line.pop_back();
      console_.write("\b \b");
    } else if (key >= 32 && key < 127) {
      line.push_back(static_cast<char>(key));
      console_.write(std::string(1, static_cast<char>(key)));
    }
    show(false);
  }
}

void SdlHost::show(bool force) {
  pending_ = true;
  if (!force && monotonic_clock_us() - last_show_us_ < kFrameInterval_us) return;
  if (graphics_active_) {
    draw(graphics_.view());
  } else {
    draw(console_.frame());
  }
  pending_ = false;
  last_show_us_ = monotonic_clock_us();
}

void SdlHost::show_pending() {
  if (pending_) show(false);
}

void SdlHost::draw(const Frame& frame) {
  SDL_Renderer* renderer = renderer_.get();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  if (frame.width > 0 && frame.height > 0 && frame.palette != nullptr) {
    if (*frame.palette != table_palette_) rebuild_pixel_table(*frame.palette);
    prepare_texture(frame.width, frame.height);
    for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = pixel_table_[frame.levels[i]];
    SDL_UpdateTexture(texture_.get(), nullptr, pixels_.data(), frame.width * 4);
    int out_width = 0;
    int out_height = 0;
    SDL_GetRendererOutputSize(renderer, &out_width, &out_height);
    placement_ = place_screen(frame.width, frame.height, out_width, out_height);
    const SDL_Rect target{placement_.x, placement_.y, placement_.width, placement_.height};
    // Enlarged, pixels stay crisp squares; shrunk pixel for pixel, the
    // one-pixel strokes of text would drop out, so shrinking smooths.
    SDL_SetTextureScaleMode(texture_.get(),
                            placement_.enlarged() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer, texture_.get(), nullptr, &target);
  }
  SDL_RenderPresent(renderer);
}

void SdlHost::prepare_texture(int width, int height) {
  if (texture_ && width == texture_width_ && height == texture_height_) return;
  grow_window_for(width, height);
  texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, width, height));
  texture_width_ = width;
  texture_height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

// A new screen size that does not fit the window makes the window larger, as
// far as the desktop allows; a window larger than needed is left as it is.
void SdlHost::grow_window_for(int width, int height) {
  int window_width = 0;
  int window_height = 0;
  SDL_GetWindowSize(window_.get(), &window_width, &window_height);
  if (window_width >= width && window_height >= height) return;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_.get()), &usable) != 0) return;
  int grown_width = std::min(std::max(window_width, width), usable.w);
  int grown_height = std::min(std::max(window_height, height), usable.h);
  SDL_SetWindowSize(window_.get(), grown_width, grown_height);
  // It grows about its centre and stays on the desktop: grown from its
  // corner it would reach past the edge and hide the prompt's lines.
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_.get(), &x, &y);
  x -= (grown_width - window_width) / 2;
  y -= (grown_height - window_height) / 2;
  SDL_SetWindowPosition(window_.get(), std::clamp(x, usable.x, usable.x + usable.w - grown_width),
                        std::clamp(y, usable.y, usable.y + usable.h - grown_height));
}

void SdlHost::rebuild_pixel_table(const PaletteColours& palette) {
  table_palette_ = palette;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    pixel_table_[i] = 0xFF000000U | std::uint32_t{palette[i].red} << 16 |
                      std::uint32_t{palette[i].green} << 8 | std::uint32_t{palette[i].blue};
  }
}

}  // namespace

std::unique_ptr<Host> open_window_host(std::string& failure) {
  auto host = std::make_unique<SdlHost>();
  failure = host->open();
  if (!failure.empty()) return nullptr;
  return host;
}

}  // namespace vx
