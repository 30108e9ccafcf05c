#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>

#include "platform/render/render.h"

namespace offroad {
namespace {

TEST(Window, FollowsResizesTogglesFullscreenAndReportsClosing) {
  std::string why;
  auto window = Window::open_offscreen(640, 360, &why);
  if (!window) GTEST_SKIP() << "no window here: " << why;
  EXPECT_EQ(window->width(), 640);
  EXPECT_EQ(window->height(), 360);
  EXPECT_FALSE(window->gl_renderer().empty());

  window->set_size(800, 450);
  EXPECT_EQ(window->width(), 800);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.windowID = SDL_GetWindowID(window->sdl_window());
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  EXPECT_TRUE(window->handle_event(resized));

  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  bool before = window->fullscreen();
  EXPECT_TRUE(window->handle_event(f11));
  // The offscreen driver may refuse fullscreen; the window then says it stayed windowed.
  if (window->fullscreen() != before) {
    window->handle_event(f11);
    EXPECT_EQ(window->fullscreen(), before);
  }
  SDL_Event other_key{};
  other_key.type = SDL_KEYDOWN;
  other_key.key.keysym.sym = SDLK_a;
  EXPECT_FALSE(window->handle_event(other_key));  // left for the input

  EXPECT_FALSE(window->close_requested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  window->handle_event(quit);
  EXPECT_TRUE(window->close_requested());
  window->swap();
}

// Without vsync the pacer holds frames back to the target rate: never faster than 60 a
// second. (How close it stays to 60 on a busy machine is a benchmark matter, not a test's.)
TEST(FramePacer, NeverRunsFasterThanSixtyFramesASecondWithoutVsync) {
  FramePacer pacer(60);
  pacer.wait(false);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 12; ++i) EXPECT_GE(pacer.wait(false), 1 / 60.0 - 1e-6);
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(elapsed, 11 / 60.0);
}

}  // namespace
}  // namespace offroad
