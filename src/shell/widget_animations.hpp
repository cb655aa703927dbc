#pragma once
// A counting number text (the frame animation over a sprite list is ImageAnimate, in
// gameplay/image_animate.hpp).
//
//   running->startRun(0, 1000, 1.0f, [] { ... });   // counts in frame-rate steps
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "gameplay/image_animate.hpp"

namespace nf {

class Text;

class NumberRunning : public MonoBehaviour {
public:
    Handle<Text> text;          // the object's own text widget when not set
    double numFrom = 0.0;
    double numTo = 0.0;
    std::string prefix;
    std::string suffix;
    float timeRun = 0.0f;
    bool isDotFormat = false;
    std::function<void()> onFinish;
    int64_t stepPerFrame = 0;
    bool isRunning = false;

    static void VisitFields(FieldVisitor& v, NumberRunning& self);

    // Counts from `from` to `to` in about `seconds` at the current frame rate. A zero or
    // negative length, or no frame time yet, counts in one step. from == to ends at once
    // with one onFinish call.
    void startRun(double from, double to, float seconds, std::function<void()> onFinishCb);
    void setText(const std::string& value);
    void setPrefix(const std::string& p) { prefix = p; }
    void setSuffic(const std::string& s) { suffix = s; }

    // The step that reaches `to` from `from` in `seconds` at frames of `frameSeconds`
    // (at least one unit toward `to` when the two differ; the whole distance when the
    // length or the frame time is not positive).
    static int64_t StepFor(double from, double to, float seconds, float frameSeconds);

protected:
    void Start() override;
    void Update() override;

private:
    void WriteValue();
};

}  // namespace nf
