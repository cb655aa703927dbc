#pragma once
// A whole-second countdown: started with a number of seconds, it counts down on scaled game
// time, shows the seconds left, and calls its end action once when it reaches zero. A tick
// action, when given, hears every second. Stop (or a hidden object) ends it without the end
// action.
#include <functional>
#include <string>

#include "engine/core/engine.hpp"

namespace nf {

class TimeCountDown : public MonoBehaviour {
public:
    using EndAction = std::function<void(bool)>;
    using TickAction = std::function<void(int)>;

    std::string shownText;   // the seconds left, as shown
    bool isRunning = false;

    static void VisitFields(FieldVisitor&, TimeCountDown&) {}

    void StartCountDown(int seconds, EndAction onEnd, TickAction onTick = nullptr);
    void Stop() { isRunning = false; }
    int SecondsLeft() const { return secondsLeft_; }

protected:
    void Update() override;
    void OnDisable() override { isRunning = false; }

private:
    void Show();
    int secondsLeft_ = 0;
    float untilNext_ = 0.0f;
    EndAction onEnd_;
    TickAction onTick_;
};

// A sprite or button that answers a tap: on the tap down it tells its target's tap listener
// which object was tapped.
class OnTapSprite : public MonoBehaviour {
public:
    using Listener = std::function<void(SceneObject* tapped)>;
    Listener onTapDown;

    static void VisitFields(FieldVisitor&, OnTapSprite&) {}

    // The tap down on this object (from the pointer glue or a test).
    void TapDown() {
        if (onTapDown) onTapDown(gameObject());
    }
};

}  // namespace nf
