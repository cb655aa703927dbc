/*
 * Owns the window, audio and engine and drives them one frame at a time. Frame turns window events
 * into engine calls and input, steps the engine and presents; drawing happens in a Render hook
 * that calls Draw. The pieces are created window first and torn down so that the hook and engine
 * are gone before the renderer they draw with. quit_ ends the loop and also records that the
 * engine has been told to quit.
 */
#include "engine/sdl/sdl_app.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/frame_hooks.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/render/active_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/sdl/sdl_codec_install.hpp"

namespace nf {

std::unique_ptr<SdlApp> SdlApp::Create(const SdlAppOptions& options, std::string* error) {
    std::unique_ptr<SdlApp> app(new SdlApp());
    app->window_ = SdlWindow::Create(options.window, error);
    if (!app->window_) return nullptr;
    InstallSdlImageCodec();
    render::SetActiveBackend(&app->window_->renderer());
    app->engine_ = std::make_unique<Engine>();
    RegisterGfxComponents();
    Random::Seed(options.seed);
    Screen::SetSize(options.window.gameWidth, options.window.gameHeight);
    if (options.audio) app->audio_ = AudioDevice::Open(AudioSystem::Instance(), options.audioConfig);
    SdlApp* self = app.get();
    // The hook keeps a raw pointer, which stays valid when the unique_ptr is moved to the caller;
    // the destructor must remove the hook before the object goes.
    app->renderHook_ = FrameHooks::Add(FramePhase::Render, [self] { self->Draw(); });
    return app;
}

SdlApp::~SdlApp() {
    if (renderHook_) FrameHooks::Remove(renderHook_);
    // Frame sets quit_ after calling Quit itself, so the engine is not told twice.
    if (engine_ && !quit_) engine_->Quit();
    audio_.reset();
    engine_.reset();
    // The active backend points into the window's renderer, so it is cleared before the window is
    // destroyed.
    render::SetActiveBackend(nullptr);
    window_.reset();
}

bool SdlApp::LoadScene(const std::string& name) { return SceneManager::LoadSceneImmediate(name); }

void SdlApp::Draw() {
    auto start = std::chrono::steady_clock::now();
    render::RenderSystem::Build(list_);
    buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SdlRenderer& r = window_->renderer();
    r.BeginFrame(WorldClearColor());
    r.Draw(list_);
}

void SdlApp::SetPaused(bool paused) {
    if (onPauseChanged) onPauseChanged(paused);
    engine_->SetPaused(paused);
}

void SdlApp::Frame(float dt) {
    AppEvents app;
    InputSnapshot input = window_->PumpEvents(app);
    // Coming back: the game resumes before it sees the frame's input.
    if (app.resumed) SetPaused(false);
    for (const std::string& path : app.droppedFiles)
        if (onDroppedFile) onDroppedFile(path);
    if (app.quitRequested) {
        if (onQuit) onQuit();
        engine_->Quit();
        quit_ = true;
        // Leaves before the step, so the closing frame is neither presented nor counted in
        // frames_.
        return;
    }
    if (onInput) onInput(input);
    engine_->SetNextInput(std::move(input));
    engine_->Step(dt);
    ++frames_;
    // Going away: the frame that ends every held key and touch runs first, so the game sees
    // them end (a long note held when the window lost focus) before it pauses.
    if (app.paused) SetPaused(true);
    window_->Present();
    if (engine_->quitRequested()) {
        engine_->Quit();
        quit_ = true;
    }
}

int SdlApp::Run(const RunOptions& opts) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    // The first frame has no measured duration yet, so it takes 1/60 s.
    float dt = opts.fixedDt > 0.0f ? opts.fixedDt : 1.0f / 60.0f;
    while (!quit_ && (opts.frames <= 0 || frames_ < opts.frames)) {
        Frame(dt);
        if (opts.fixedDt <= 0.0f) {
            auto now = clock::now();
            // A 2 s stall becomes a single 0.25 s step, which keeps the game from leaping ahead.
            dt = std::min(std::chrono::duration<float>(now - last).count(), 0.25f);
            last = now;
        }
    }
    // Quitting before the requested count is reached skips the screenshot and still returns 0.
    if (!opts.screenshot.empty() && opts.frames > 0 && frames_ >= opts.frames) {
        if (!window_->SaveScreenshot(opts.screenshot)) return 1;
        Debug::Log("Screenshot of frame " + std::to_string(frames_) + " written to " + opts.screenshot);
    }
    return 0;
}

}  // namespace nf
