// Small driver components for the showcase scene (content/Scenes/Showcase.json).
#include <cmath>
#include <cstdio>

#include "examples/showcase.hpp"

#include "engine/anim/named_ops.hpp"
#include "engine/audio/audio_components.hpp"
#include "engine/core/engine.hpp"
#include "engine/gfx/gfx_tweens.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/sprite_renderer.hpp"

namespace nf {
namespace {

// Moves its object along `axis` around where it started: amplitude * sin(2 pi t / period).
class ShowcaseOscillator : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "ShowcaseOscillator";
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    float amplitude = 1.0f;
    float period = 2.0f;

    static void VisitFields(FieldVisitor& v, ShowcaseOscillator& self) {
        v.field("axis", self.axis);
        v.field("amplitude", self.amplitude);
        v.field("period", self.period);
    }

protected:
    // The starting place is taken once, so Update can work out each position from it and rounding
    // errors do not add up.
    void Start() override { origin_ = transform()->localPosition(); }
    void Update() override {
        // A zero or negative period falls back to one second, which avoids dividing by zero.
        float p = period > 0.0f ? period : 1.0f;
        // The phase comes from the game time, not from when this object started, so oscillators
        // with equal periods move together. With a period of 2, time 0.5 gives the full amplitude
        // and time 1.5 its negative. The axis is not normalised, so its length scales the swing
        // too.
        transform()->SetLocalPosition(origin_ + axis * (amplitude * std::sin(6.2831853f * Time::time / p)));
    }

private:
    glm::vec3 origin_{0.0f};
};

// Tweens the colour of its SpriteRenderer (or its MeshRenderer's own material) to `to` and
// back, forever.
class ShowcaseColorPulse : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "ShowcaseColorPulse";
    Color to = Color::white();
    float seconds = 1.0f;
    // Uses only the alpha of `to` and leaves the other channels out of the tween. Read for a
    // SpriteRenderer only; a mesh tweens the whole colour.
    bool fadeOnly = false;

    static void VisitFields(FieldVisitor& v, ShowcaseColorPulse& self) {
        v.field("to", self.to);
        v.field("seconds", self.seconds);
        v.field("fadeOnly", self.fadeOnly);
    }

protected:
    // A SpriteRenderer takes precedence when the object has both kinds of renderer.
    void Start() override {
        if (auto* sr = GetComponent<SpriteRenderer>()) {
            tween_ = fadeOnly ? TweenFade(*sr, to.a, seconds) : TweenColor(*sr, to, seconds);
        } else if (auto* mr = GetComponent<MeshRenderer>()) {
            tween_ = TweenColor(mr->material(), "_Color", to, seconds);
        }
        // Minus one loops without end, and Yoyo runs every second pass backwards, so a full cycle
        // lasts twice `seconds`.
        tween_.SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    }
    // The endless tween would otherwise go on writing to a renderer or material after this
    // component is gone.
    void OnDestroy() override { tween_.Kill(); }

private:
    Tween tween_;
};

// Shows the game time and frame count in its WorldText.
class ShowcaseClockLabel : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "ShowcaseClockLabel";
    std::string prefix = "time";

    static void VisitFields(FieldVisitor& v, ShowcaseClockLabel& self) { v.field("prefix", self.prefix); }

protected:
    void Update() override {
        auto* t = GetComponent<WorldText>();
        if (!t) return;
        char buf[96];
        // The buffer holds only the numbers and the colour tag; the prefix is added outside it, so
        // a long one is not cut off.
        std::snprintf(buf, sizeof buf, " %.2f s  <color=#FFD23F>frame %d</color>", Time::time, Time::frameCount);
        t->text = prefix + buf;
    }
};

// Turns its object around an axis at a fixed speed.
class ShowcaseSpin : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "ShowcaseSpin";
    // One rate for each axis, so several can turn at once.
    glm::vec3 degreesPerSecond{0.0f, 0.0f, 90.0f};
    static void VisitFields(FieldVisitor& v, ShowcaseSpin& self) { v.field("degreesPerSecond", self.degreesPerSecond); }

protected:
    void Update() override { transform()->Rotate(degreesPerSecond * Time::deltaTime); }
};

// Steps its SpriteRenderer through frames prefix0..prefix(count-1) by name, every `seconds`
// (what an animator's sprite track does).
class ShowcaseFrameCycler : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "ShowcaseFrameCycler";
    std::string prefix = "frame_";
    int count = 1;
    float seconds = 0.25f;
    static void VisitFields(FieldVisitor& v, ShowcaseFrameCycler& self) {
        v.field("prefix", self.prefix);
        v.field("count", self.count);
        v.field("seconds", self.seconds);
    }

protected:
    void Update() override {
        auto* sr = GetComponent<SpriteRenderer>();
        if (!sr || count <= 0 || seconds <= 0.0f) return;
        // Worked out from the total time, so a slow frame skips sprites instead of falling behind:
        // at 1.3 s with 0.25 s a sprite and a count of 4, 5.2 becomes 5, and 5 % 4 shows sprite 1.
        // The check above keeps both divisors positive.
        int frame = static_cast<int>(Time::time / seconds) % count;
        // The sprite is looked up by name only when the number changes, not in every frame.
        if (frame != shown_) {
            shown_ = frame;
            sr->SetSpriteByName(prefix + std::to_string(frame));
        }
    }

private:
    // No frame number is negative, so the first Update sets a sprite even when it is number 0.
    int shown_ = -1;
};

// Plays the AudioSource on its object ("PlaySound", for a button's scene-bound listener).
class ShowcaseSound : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "ShowcaseSound";
    // Counts the presses that reached an AudioSource; one that only logs the warning is left out.
    int plays = 0;
    static void VisitFields(FieldVisitor&, ShowcaseSound&) {}

    void PlaySound() {
        auto* src = GetComponent<AudioSource>();
        if (!src) {
            Debug::LogWarning("ShowcaseSound on '" + gameObject()->name + "' has no AudioSource");
            return;
        }
        ++plays;
        // Stopped first so that a press during playback starts the sound over.
        src->Stop();
        src->Play();
    }
};

// The one place the action is kept, shared by the setter and the button. Being a local static, it
// is built on first use, so a caller need not care about initialisation order. It is empty until
// set.
std::function<void()>& AdvertAction() {
    static std::function<void()> a;
    return a;
}

// Shows an advert through the hook the platform layer sets ("WatchAdvert").
class ShowcaseAdvert : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "ShowcaseAdvert";
    static void VisitFields(FieldVisitor&, ShowcaseAdvert&) {}

    void WatchAdvert() {
        // Calling an empty std::function throws, so it is tested first.
        if (AdvertAction()) AdvertAction()();
        else Debug::LogWarning("No advert network in this build");
    }
};

}  // namespace

// Replaces any earlier action; passing an empty one brings back the warning.
void SetShowcaseAdvertAction(std::function<void()> action) { AdvertAction() = std::move(action); }

void RegisterShowcaseComponents() {
    ComponentRegistry::Register<ShowcaseSound>();
    ComponentRegistry::Register<ShowcaseAdvert>();
    // The operation is registered under this string, separately from the method's name, so
    // renaming the method does not change what a listener has to ask for.
    NamedOperations<Component>::Register<ShowcaseSound>("PlaySound", &ShowcaseSound::PlaySound);
    NamedOperations<Component>::Register<ShowcaseAdvert>("WatchAdvert", &ShowcaseAdvert::WatchAdvert);
    ComponentRegistry::Register<ShowcaseFrameCycler>();
    ComponentRegistry::Register<ShowcaseOscillator>();
    ComponentRegistry::Register<ShowcaseColorPulse>();
    ComponentRegistry::Register<ShowcaseClockLabel>();
    ComponentRegistry::Register<ShowcaseSpin>();
}

}  // namespace nf
