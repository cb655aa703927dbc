// Components of the engine's demo scene (content/Scenes/Demo.json).
#include <cstdio>

#include "engine/core/engine.hpp"

namespace nf {

namespace {

// Turns its object around z and logs its angle every `logEvery` frames.
class DemoSpinner : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "DemoSpinner";
    float degreesPerSecond = 90.0f;
    int logEvery = 60;
    // Optional: used only to add its name to the start message.
    Handle<SceneObject> marker;

    static void VisitFields(FieldVisitor& v, DemoSpinner& self) {
        v.field("degreesPerSecond", self.degreesPerSecond);
        v.field("logEvery", self.logEvery);
        v.field("marker", self.marker);
    }

protected:
    void Start() override {
        Debug::Log("DemoSpinner: start on \"" + gameObject()->name + "\"" +
                   (marker ? " with marker \"" + marker->name + "\"" : std::string()));
    }
    void Update() override {
        // Scaling by the frame time keeps the speed independent of the frame rate: 90 degrees per
        // second at 1/60 s is 1.5 degrees a frame.
        transform()->Rotate({0.0f, 0.0f, degreesPerSecond * Time::deltaTime});
        // Zero or a negative logEvery turns logging off, and testing it first keeps the remainder
        // from dividing by zero.
        if (logEvery > 0 && Time::frameCount % logEvery == 0) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "DemoSpinner: frame %d angle %.2f time %.2f", Time::frameCount,
                          transform()->localEulerAngles().z, Time::time);
            Debug::Log(buf);
        }
    }
};

// Logs a line every `seconds` of game time from a routine.
class DemoTicker : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "DemoTicker";
    float seconds = 1.0f;
    std::string text = "tick";

    static void VisitFields(FieldVisitor& v, DemoTicker& self) {
        v.field("seconds", self.seconds);
        v.field("text", self.text);
    }

protected:
    void Start() override { StartCoroutine(Tick()); }
    // Never finishes by itself. The wait comes before the log, so the first line appears after one
    // interval, and seconds is read again on each pass.
    Coroutine Tick() {
        for (int n = 1;; ++n) {
            co_yield WaitForSeconds{seconds};
            // Only the two numbers go through the fixed buffer; text is joined outside it and can
            // be any length.
            char buf[64];
            std::snprintf(buf, sizeof buf, " %d at frame %d", n, Time::frameCount);
            Debug::Log("DemoTicker: " + text + buf);
        }
    }
};

}  // namespace

void RegisterDemoComponents() {
    ComponentRegistry::Register<DemoSpinner>();
    ComponentRegistry::Register<DemoTicker>();
}

}  // namespace nf
