#pragma once
// The game's window: a portrait game area (540x960 by default) scaled letterboxed into a
// resizable window, F11 for fullscreen, vsync and an optional frame-rate cap.
//
//   std::string error;
//   auto window = nf::SdlWindow::Create({}, &error);
//   if (!window) { std::fprintf(stderr, "%s\n", error.c_str()); return 1; }
//   while (running) {
//       nf::AppEvents app;
//       nf::InputSnapshot input = window->PumpEvents(app);   // once per frame
//       ... update, fill a render::DrawList ...
//       window->renderer().BeginFrame(clearColour);
//       window->renderer().Draw(list);
//       window->Present();
//   }
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/input.hpp"
#include "engine/sdl/sdl_input.hpp"
#include "engine/sdl/sdl_renderer.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace nf {

struct WindowOptions {
    std::string title = "notefall";
    int gameWidth = 540;
    int gameHeight = 960;
    int windowWidth = 0;    // 0: the game size
    int windowHeight = 0;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    int targetFrameRate = 60;  // 0 or less: no cap beyond vsync
    bool softwareRenderer = false;  // SDL's software renderer (Xvfb, the dummy video driver)
    bool hidden = false;            // no visible window (tests)
};

class SdlWindow {
public:
    // Opens the window. Returns null and sets *error to a message for the player (the caller
    // prints it and exits with a non-zero code) when there is no display or no renderer.
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Reads every pending event: this frame's input, plus application events (quit, pause,
    // resume, dropped files). F11 toggles fullscreen here.
    InputSnapshot PumpEvents(AppEvents& app);

    // Shows the game target letterboxed, presents, then waits out the rest of the frame when
    // a target frame rate is set.
    void Present();

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    // Saves the last drawn frame (game-area size) as PNG.
    bool SaveScreenshot(const std::string& path) { return renderer_->SaveScreenshot(path); }

    SdlRenderer& renderer() { return *renderer_; }
    SdlInput& input() { return input_; }
    int gameWidth() const { return options_.gameWidth; }
    int gameHeight() const { return options_.gameHeight; }
    SDL_Window* sdlWindow() const { return window_; }

    // Monotonic seconds since the first window was created (the input timestamps).
    static double Now();

private:
    SdlWindow() = default;

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlInput input_;
    bool fullscreen_ = false;
    int targetFrameRate_ = 60;
    std::chrono::steady_clock::time_point nextFrame_{};
    bool videoInit_ = false;
};

}  // namespace nf
