#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/interrupt.h"
#include "platform/kept_frame.h"
#include "platform/sdl/key_map.h"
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

// Where a frame lands in the window: the largest whole multiple that fits,
// centred; a screen larger than the window is shrunk to fit instead.
SDL_Rect fit_rectangle(int frame_width, int frame_height, int out_width, int out_height) {
  int factor = std::min(out_width / frame_width, out_height / frame_height);
  int width = frame_width * factor;
  int height = frame_height * factor;
  if (factor < 1) {
    double shrink = std::min(static_cast<double>(out_width) / frame_width,
                             static_cast<double>(out_height) / frame_height);
    width = std::max(1, static_cast<int>(frame_width * shrink));
    height = std::max(1, static_cast<int>(frame_height * shrink));
  }
  return SDL_Rect{(out_width - width) / 2, (out_height - height) / 2, width, height};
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
  double mouse_x_ = 0;  // window pixels moved and not yet read
  double mouse_y_ = 0;
  double samples_per_window_pixel_ = 1;
  bool left_pressed_ = false;  // since the last reading
  bool right_pressed_ = false;
  std::int64_t last_mouse_read_us_ = 0;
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
  window_.reset(SDL_CreateWindow("VANTIX 7.7", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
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
      // Moving the pointer to the window, or clicking it, between commands
      // must not move the next cursor or end it.
      if (!mouse_in_use()) break;
      mouse_x_ += event.motion.xrel;
      mouse_y_ += event.motion.yrel;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (!mouse_in_use()) break;
      if (event.button.button == SDL_BUTTON_LEFT) left_pressed_ = true;
      if (event.button.button == SDL_BUTTON_RIGHT) right_pressed_ = true;
      break;
    default:
      break;
  }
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
  pump_events();
  MouseReading reading;
  reading.motion_samples = static_cast<int>(mouse_x_ * samples_per_window_pixel_);
  reading.motion_lines = static_cast<int>(mouse_y_ * samples_per_window_pixel_);
  // What does not make a whole screen pixel yet counts towards the next reading.
  mouse_x_ -= reading.motion_samples / samples_per_window_pixel_;
  mouse_y_ -= reading.motion_lines / samples_per_window_pixel_;
  // A click quicker than the readings still counts once.
  std::uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
  reading.left = (buttons & SDL_BUTTON_LMASK) != 0 || left_pressed_;
  reading.right = (buttons & SDL_BUTTON_RMASK) != 0 || right_pressed_;
  left_pressed_ = false;
  right_pressed_ = false;
  last_mouse_read_us_ = monotonic_clock_us();
  return reading;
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
    SDL_Rect target = fit_rectangle(frame.width, frame.height, out_width, out_height);
    int window_width = 0;
    SDL_GetWindowSize(window_.get(), &window_width, nullptr);
    if (window_width > 0 && target.w > 0) {
      samples_per_window_pixel_ = static_cast<double>(frame.width) * out_width /
                                  (static_cast<double>(target.w) * window_width);
    }
    // Shrunk pixel for pixel, the one-pixel strokes of text would drop out.
    SDL_SetTextureScaleMode(texture_.get(),
                            target.w < frame.width ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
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
