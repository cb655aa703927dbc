/*
 * Opens an SDL window and renderer, gathers pending events into one input snapshot per frame, and
 * shows the finished game picture scaled to the window's current size. Create builds in a fixed
 * order (video subsystem, window, renderer, drawing layer) and the destructor undoes it backwards.
 * Both Create and SetFullscreen pass the resulting window size on to input_, while Present asks
 * the renderer for its output size each time. Frame pacing lives in Present and rests on
 * nextFrame_ and targetFrameRate_.
 */
#include "engine/sdl/sdl_window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <thread>

#include "engine/core/log.hpp"

namespace nf {
namespace {

// The steady clock never runs backwards, so a change of the system time does not disturb the
// values Now() returns.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

}  // namespace

double SdlWindow::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string text) -> std::unique_ptr<SdlWindow> {
        if (error) *error = text;  // the caller prints it once and exits
        return nullptr;
    };
    if (options.gameWidth <= 0 || options.gameHeight <= 0) return fail("Window: the game area size must be positive");

    // Owned from here on, so when a later step calls fail() the destructor runs on the half-built
    // object and releases just the parts that were set.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->options_ = options;
    w->targetFrameRate_ = options.targetFrameRate;
    w->input_.SetGameSize(options.gameWidth, options.gameHeight);

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail(std::string("Could not open a display (") + SDL_GetError() +
                    "). notefall needs a graphical session; set DISPLAY, or run it under xvfb-run.");
    }
    w->videoInit_ = true;
    IMG_Init(IMG_INIT_PNG);

    int ww = options.windowWidth > 0 ? options.windowWidth : options.gameWidth;
    int wh = options.windowHeight > 0 ? options.windowHeight : options.gameHeight;
    Uint32 flags = 0;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (!w->window_) {
        return fail(std::string("Could not open a window (") + SDL_GetError() +
                    "). notefall needs a graphical session; set DISPLAY, or run it under xvfb-run.");
    }
    w->fullscreen_ = options.fullscreen;
    // The minimum is a quarter of the game area, 135x240 for 540x960. Game sizes below 4 would
    // divide to 0, hence the 1.
    SDL_SetWindowMinimumSize(w->window_, options.gameWidth / 4 > 0 ? options.gameWidth / 4 : 1,
                             options.gameHeight / 4 > 0 ? options.gameHeight / 4 : 1);

    Uint32 rflags = SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    rflags |= options.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
    if (!w->sdlRenderer_ && !options.softwareRenderer) {
        Debug::LogWarning(std::string("No accelerated renderer (") + SDL_GetError() + "), using the software renderer");
        w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!w->sdlRenderer_) return fail(std::string("Could not create a renderer: ") + SDL_GetError());
    // SDL reads this hint when a texture is created, so it must be set before SdlRenderer::Create.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    std::string rerror;
    w->renderer_ = SdlRenderer::Create(w->sdlRenderer_, options.gameWidth, options.gameHeight, &rerror);
    if (!w->renderer_) return fail("Could not set up drawing: " + rerror);

    // SDL is asked for the size because the window may differ from what was requested, for
    // instance in fullscreen.
    int cw = 0, ch = 0;
    SDL_GetWindowSize(w->window_, &cw, &ch);
    w->input_.SetWindowSize(cw, ch);
    w->nextFrame_ = std::chrono::steady_clock::now();
    return w;
}

SdlWindow::~SdlWindow() {
    // renderer_ draws through sdlRenderer_, so it goes first; the SDL renderer in turn must go
    // before its window.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

InputSnapshot SdlWindow::PumpEvents(AppEvents& app) {
    input_.BeginFrame(Now());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        input_.HandleEvent(e, app);
        // The receiver of a drop event owns this string, and text drops use the same field.
        // HandleEvent sees it before it is freed, so a pointer kept from there would dangle.
        if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
    }
    // Runs after the queue is drained and before EndFrame, so input_ knows the new window size
    // when the snapshot is closed.
    if (app.toggleFullscreen) SetFullscreen(!fullscreen_);
    return input_.EndFrame();
}

// When SDL refuses the switch, fullscreen_ keeps its old value, so the next toggle asks for the
// same change again.
void SdlWindow::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(std::string("Fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window_, &cw, &ch);
    input_.SetWindowSize(cw, ch);
}

void SdlWindow::Present() {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        ow = options_.gameWidth;
        oh = options_.gameHeight;
    }
    Letterbox box = ComputeLetterbox(ow, oh, options_.gameWidth, options_.gameHeight);
    // Adding 0.5 before the cast rounds to the nearest pixel: 10.6 becomes 11 instead of 10.
    renderer_->CopyToWindow(static_cast<int>(box.x + 0.5f), static_cast<int>(box.y + 0.5f),
                            static_cast<int>(box.w + 0.5f), static_cast<int>(box.h + 0.5f));
    SDL_RenderPresent(sdlRenderer_);

    if (targetFrameRate_ > 0) {
        using clock = std::chrono::steady_clock;
        auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate_));
        // The deadline advances by whole periods instead of restarting from now, so small
        // oversleeps do not add up. At 60 fps a period is about 16.7 ms: a frame 30 ms late skips
        // the sleep and keeps its deadline, one 70 ms late passes the four-period mark (about 67
        // ms) and restarts the schedule.
        nextFrame_ += period;
        auto now = clock::now();
        if (nextFrame_ > now) {
            std::this_thread::sleep_until(nextFrame_);
        } else if (now - nextFrame_ > period * 4) {
            nextFrame_ = now;  // fell far behind (a stall): do not rush to catch up
        }
    }
}

}  // namespace nf
