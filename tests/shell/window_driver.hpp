#pragma once
// Plays the round in the real window, as a desktop player does: SDL events pushed into the
// window's queue (keys with the window's id, left-button clicks at window pixels worked out
// from the camera and the letterbox, focus changes), each frame stepped with a fixed dt. When
// to press is decided from the round's state: a box is due in the frame it crosses the
// perfect line.
#include <SDL.h>

#include <glm/vec2.hpp>

#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_input.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/game_controller.hpp"

namespace nf::test {

class WindowDriver {
public:
    WindowDriver(SdlApp& app, GameController& gc, float dt) : app_(app), gc_(gc), dt_(dt) {}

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

    // Where a lane meets the perfect line, in window pixels.
    glm::vec2 LanePixel(int lane) const {
        const float x = gc_.defaulBoxPos[size_t(lane)]->position().x;
        const glm::vec3 s = gc_.mainCamera->WorldToScreenPoint({x, gc_.GetPerfectArea(false)->position().y, 0.0f});
        return WindowPixel({s.x, s.y});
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

    // The untouched player box of `lane` that crosses the perfect line in the next frame, or null.
    BoxBase* DueBox(int lane) const {
        const Transform* perfect = gc_.GetPerfectArea(false);
        if (!gc_.isPlaying() || !perfect) return nullptr;
        const float P = perfect->position().y;
        const float step = gc_.boxSpeed * dt_ * Time::timeScale;
        BoxBase* due = nullptr;
        gc_.ForEachActiveBox([&](BoxBase* b) {
            if (due || b->isOpponent || b->isTouched || b->lane != lane) return;
            // The box's height from its container (an unrotated scene root in the play scene).
            const Transform* c = b->transform()->parent();
            const float y = c && !c->parent() ? c->localPosition().y + b->transform()->localPosition().y
                                              : b->transform()->position().y;
            if (y - step <= P) due = b;
        });
        return due;
    }

    // Steps until a box of `lane` is due (the press goes into the next frame); null when none
    // came within `budget` frames.
    BoxBase* StepUntilDue(int lane, int budget) {
        for (int i = 0; i < budget; ++i) {
            if (BoxBase* b = DueBox(lane)) return b;
            Step();
        }
        return nullptr;
    }

private:
    Uint32 WindowId() const { return SDL_GetWindowID(app_.window().sdlWindow()); }

    SdlApp& app_;
    GameController& gc_;
    float dt_;
};

}  // namespace nf::test
