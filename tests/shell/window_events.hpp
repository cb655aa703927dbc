#pragma once
// Plays the real window as a desktop player does: SDL events pushed into the window's queue
// (keys with the window's id, pointer moves, left-button clicks and wheel turns at window
// pixels worked out from the letterbox, focus changes), each frame stepped with a fixed dt.
#include <SDL.h>

#include <glm/vec2.hpp>

#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_input.hpp"

namespace nf::test {

class WindowEvents {
public:
    WindowEvents(SdlApp& app, float dt) : app_(app), dt_(dt) {}

    float dt() const { return dt_; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app_.Frame(dt_);
    }

    glm::ivec2 WindowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(app_.window().sdlWindow(), &w, &h);
        return {w, h};
    }

    // A point of the game area (pixels, origin bottom-left) as a window pixel (origin top-left).
    glm::vec2 WindowPixel(glm::vec2 game) const {
        const glm::ivec2 size = WindowSize();
        const int gw = app_.window().gameWidth(), gh = app_.window().gameHeight();
        const Letterbox box = ComputeLetterbox(size.x, size.y, gw, gh);
        return {box.x + game.x * box.w / float(gw), box.y + (float(gh) - game.y) * box.h / float(gh)};
    }

    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = WindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }

    void Mouse(glm::vec2 windowPixel, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = WindowId();
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(windowPixel.x + 0.5f);
        e.button.y = int(windowPixel.y + 0.5f);
        SDL_PushEvent(&e);
    }

    void Focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = WindowId();
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
    }

    // The pointer moves to a window pixel.
    void Motion(glm::vec2 windowPixel) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = WindowId();
        e.motion.x = int(windowPixel.x + 0.5f);
        e.motion.y = int(windowPixel.y + 0.5f);
        SDL_PushEvent(&e);
    }

    // The pointer moves to a window pixel and the wheel turns there (steps > 0: away from the
    // player).
    void Wheel(glm::vec2 windowPixel, int steps) {
        Motion(windowPixel);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = WindowId();
        e.wheel.y = steps;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    }

protected:
    Uint32 WindowId() const { return SDL_GetWindowID(app_.window().sdlWindow()); }

    SdlApp& app_;
    float dt_;
};

}  // namespace nf::test
