#pragma once
// The windowed game's frame loop: an SDL window, the audio device and an Engine.
//
// Each frame: pump SDL events into the engine's next input; app events map to the engine
// (back -> SetPaused(false) before the step; focus lost / minimised -> SetPaused(true) after
// the step, so the frame that releases every held key and cancels every touch reaches the
// game while it still runs; window closed -> Quit, dropped files -> onDroppedFile); the
// engine steps by the real frame time (or a fixed dt); at the frame's render point
// (FrameHooks Render) the draw list is built with RenderSystem::Build and drawn with the SDL
// renderer, cleared with the main camera's background colour; then the frame is presented.
//
// While the app lives, its SdlRenderer is the active render backend (textures, real-font
// text measurement); the headless backend is put back when it closes. No audio device is not
// an error: AudioDevice logs a warning and the game runs silent on the headless clock.
//
//   std::string error;
//   auto app = nf::SdlApp::Create({}, &error);      // null + a message when no display
//   app->LoadScene("Showcase");
//   nf::SdlApp::RunOptions run;  run.frames = 120;  run.screenshot = "shot.png";  run.fixedDt = 1.0f / 60;
//   return app->Run(run);
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/sdl/audio_device.hpp"
#include "engine/sdl/sdl_window.hpp"

namespace nf {

struct SdlAppOptions {
    WindowOptions window;
    std::uint64_t seed = 1;
    bool audio = true;
    AudioDeviceConfig audioConfig;
};

class SdlApp {
public:
    static std::unique_ptr<SdlApp> Create(const SdlAppOptions& options, std::string* error);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Builds a scene now (before the first frame, or between frames). False for an unknown name.
    bool LoadScene(const std::string& name);

    // One frame of dt seconds (see the top of this file).
    void Frame(float dt);

    struct RunOptions {
        int frames = 0;          // stop after this many frames (0: until quit)
        float fixedDt = 0.0f;    // > 0: every frame steps this much; else the real frame time
        std::string screenshot;  // written after the last frame when frames > 0
    };
    // Runs frames until the window closes, the game asks to quit or opts.frames are done.
    // Returns the exit code: 0, or 1 when the screenshot could not be written.
    int Run(const RunOptions& opts);

    // Called for every file dropped on the window.
    std::function<void(const std::string& path)> onDroppedFile;
    // Called when the window loses focus or is minimised (true) and comes back (false), and
    // when it is closed, before the engine hears of it (the game routes these through the
    // platform's app-state notifier; the engine's own calls below are then no-ops).
    std::function<void(bool paused)> onPauseChanged;
    std::function<void()> onQuit;
    // Sees each frame's input before the engine does (the desktop's keys-as-touches).
    std::function<void(InputSnapshot& input)> onInput;

    Engine& engine() { return *engine_; }
    SdlWindow& window() { return *window_; }
    AudioDevice* audio() { return audio_.get(); }
    bool quitting() const { return quit_; }
    int frames() const { return frames_; }
    // The last frame's draw list and the CPU time RenderSystem::Build took for it.
    const render::DrawList& lastDrawList() const { return list_; }
    double lastBuildSeconds() const { return buildSeconds_; }

private:
    SdlApp() = default;
    void Draw();
    void SetPaused(bool paused);

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<AudioDevice> audio_;
    render::DrawList list_;
    int renderHook_ = 0;
    int frames_ = 0;
    bool quit_ = false;
    double buildSeconds_ = 0.0;
};

}  // namespace nf
