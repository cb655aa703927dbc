#pragma once
// A scripted player for the headless harness (a test tool, not a game feature): before each
// frame it looks where every player box will be after that frame's container move and
// writes the next frame's touches: a press on the box's lane at the perfect line when the
// box reaches its target height, lifted on the next frame for a tap and held for a long box
// until its hold has ended.
#include <set>
#include <vector>

#include "engine/core/harness.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/game_controller.hpp"

namespace nf::test {

class RoundBot {
public:
    enum class Mode {
        OnLine,   // presses in the frame the box crosses the perfect line
        Offset,   // presses when the box is `offsetFactor` judge heights above the line
        Never,    // never touches
    };

    explicit RoundBot(Mode m = Mode::OnLine, float factor = 0.0f) : mode(m), offsetFactor(factor) {}

    Mode mode;
    float offsetFactor;
    int presses = 0;

    // The touches of the next frame, which will run `dt` seconds of game time.
    InputSnapshot Plan(GameController& gc, float dt) {
        InputSnapshot s;
        Camera* cam = gc.mainCamera.get();
        // A tap lifts its finger on the next frame.
        for (const auto& [finger, pos] : taps_) s.touches.push_back(MakeTouch(finger, TouchPhase::Ended, pos));
        taps_.clear();
        for (size_t i = 0; i < holds_.size();) {
            Hold& hd = holds_[i];
            BoxBase* b = hd.box.get();
            const bool over = !b || !b->gameObject()->activeSelf() || b->isTouchEnded || b->boxID != hd.boxId;
            s.touches.push_back(MakeTouch(hd.finger, over ? TouchPhase::Ended : TouchPhase::Stationary, hd.pos));
            if (over) holds_.erase(holds_.begin() + static_cast<long>(i));
            else ++i;
        }
        if (mode == Mode::Never || !gc.isPlaying() || !cam) return s;
        const float P = gc.GetPerfectArea(false)->position().y;
        const float step = gc.boxSpeed * dt;
        const float target = mode == Mode::OnLine ? 0.0f : offsetFactor * gc.GetJudgeAreaHeight();
        gc.ForEachActiveBox([&](BoxBase* b) {
            if (b->isOpponent || b->isTouched || planned_.count(b->boxID)) return;
            // The box's height from its container (an unrotated scene root in the play scene).
            const Transform* c = b->transform()->parent();
            const float y = c && !c->parent() ? c->localPosition().y + b->transform()->localPosition().y
                                              : b->transform()->position().y;
            const float yNext = y - step;
            const bool due = mode == Mode::OnLine ? yNext <= P : yNext - P <= target + step * 0.5f;
            if (!due) return;
            planned_.insert(b->boxID);
            // A chord partner on lane 1 or 2 is pressed together with its lane-0 or lane-3 mate.
            if (BoxBase* mate = b->relationshipBox.get(); mate && (b->lane == 1 || b->lane == 2) && mate->IsMustTouch())
                return;
            const glm::vec3 sp = cam->WorldToScreenPoint({b->transform()->position().x, P, 0.0f});
            const glm::vec2 pos(sp.x, sp.y);
            const int finger = nextFinger_++;
            s.touches.push_back(MakeTouch(finger, TouchPhase::Began, pos));
            ++presses;
            if (b->IsLongNote()) holds_.push_back({b, b->boxID, finger, pos});
            else taps_.emplace_back(finger, pos);
        });
        return s;
    }

    // Runs the round with the bot until it is over or `maxFrames` have run.
    void Play(HeadlessHarness& h, GameController& gc, float dt, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (gc.gameState == GameController::GameState::PRE_GAME_OVER ||
                gc.gameState == GameController::GameState::GAME_OVER)
                return;
            h.InputAt(h.frame() + 1) = Plan(gc, dt * Time::timeScale);
            h.Step(1, dt);
        }
    }

private:
    struct Hold {
        Handle<BoxBase> box;
        int boxId;
        int finger;
        glm::vec2 pos;
    };
    static Touch MakeTouch(int finger, TouchPhase phase, glm::vec2 pos) {
        Touch t;
        t.fingerId = finger;
        t.phase = phase;
        t.position = pos;
        return t;
    }
    std::vector<Hold> holds_;
    std::vector<std::pair<int, glm::vec2>> taps_;
    std::set<int> planned_;
    int nextFinger_ = 1;
};

}  // namespace nf::test
