/*
 * Counts a number up or down in a text, one whole-number step per frame. startRun fixes the step
 * from the frame time at that moment, and Update adds it until the next step would reach or pass
 * the target, then writes the exact target and calls onFinish. A frame rate that changes during
 * the count therefore makes it shorter or longer than asked.
 */
#include "shell/widget_animations.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/graphic.hpp"
#include "shell/format_utils.hpp"

namespace nf {

void NumberRunning::VisitFields(FieldVisitor& v, NumberRunning& self) {
    v.field("text", self.text);
    v.field("numFrom", self.numFrom);
    v.field("numTo", self.numTo);
    v.field("prefix", self.prefix);
    v.field("suffix", self.suffix);
    v.field("timeRun", self.timeRun);
    v.field("isDotFormat", self.isDotFormat);
    v.field("stepPerFrame", self.stepPerFrame);
    v.field("isRunning", self.isRunning);
}

int64_t NumberRunning::StepFor(double from, double to, float seconds, float frameSeconds) {
    const double distance = to - from;
    if (!(seconds > 0.0f) || !(frameSeconds > 0.0f)) return static_cast<int64_t>(std::trunc(distance));
    const double frames = static_cast<double>(seconds / frameSeconds);   // frame counts in game float
    // From 0 to 1000 in 1 s at 60 frames per second is 16.67 a frame, cut to 16; the count then
    // needs 63 frames, the last one jumping from 992 to 1000.
    return static_cast<int64_t>(std::trunc(distance / frames));
}

void NumberRunning::startRun(double from, double to, float seconds, std::function<void()> onFinishCb) {
    numFrom = from;
    numTo = to;
    stepPerFrame = StepFor(from, to, seconds, Time::deltaTime);
    const bool zeroStep = stepPerFrame == 0;
    // A short distance truncates to 0 and would never arrive. From 0 to 10 over 60 frames the step
    // becomes 1, so the count ends after 10 frames.
    if (zeroStep && from != to) stepPerFrame = from < to ? 1 : -1;
    onFinish = std::move(onFinishCb);
    if (zeroStep && from == to) {
        // Nothing to count: finish now, once (the per-frame step would call it again).
        isRunning = false;
        WriteValue();
        if (onFinish) onFinish();
        return;
    }
    isRunning = true;
}

void NumberRunning::setText(const std::string& value) {
    if (text) text->SetText(value);
}

void NumberRunning::Start() {
    if (!text) text = gameObject()->GetComponent<Text>();
}

void NumberRunning::Update() {
    if (!isRunning) return;
    const double s = static_cast<double>(stepPerFrame);
    // The sign of the step picks the direction. From 10 to 0 by -3 the text shows 7, 4, 1, and
    // then the branch below sets 0 instead of passing it.
    if ((s >= 1.0 && numFrom < numTo - s) || (s < 1.0 && numFrom > numTo - s)) {
        numFrom += s;
        WriteValue();
        return;
    }
    numFrom = numTo;
    // Cleared before onFinish, so the callback finds the count ended and the final text written.
    isRunning = false;
    WriteValue();
    if (onFinish) onFinish();
}

void NumberRunning::WriteValue() {
    const std::string number = isDotFormat ? FormatUtils::FormatThousands(numFrom) : text::ToText(numFrom);
    setText(prefix + number + suffix);
}

}  // namespace nf
