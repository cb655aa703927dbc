#pragma once
// Plays the round in the real window: the window's events (window_events.hpp) plus the lanes'
// pixels from the camera and when to press: a box is due in the frame it crosses the perfect
// line.
#include <SDL.h>

#include <glm/vec2.hpp>

#include "engine/sdl/sdl_app.hpp"
#include "shell/window_events.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/game_controller.hpp"

namespace nf::test {

// The round's driver: the window's events plus when a lane's box is due.
class WindowDriver : public WindowEvents {
public:
    WindowDriver(SdlApp& app, GameController& gc, float dt) : WindowEvents(app, dt), gc_(gc) {}

    // Where a lane meets the perfect line, in window pixels.
    glm::vec2 LanePixel(int lane) const {
        const float x = gc_.defaulBoxPos[size_t(lane)]->position().x;
        const glm::vec3 s = gc_.mainCamera->WorldToScreenPoint({x, gc_.GetPerfectArea(false)->position().y, 0.0f});
        return WindowPixel({s.x, s.y});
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
    GameController& gc_;
};

}  // namespace nf::test
