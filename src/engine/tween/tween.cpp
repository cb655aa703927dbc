/*
 * Changes values over time by easing them from a start to an end, with delays, loops, callbacks
 * and sequences that drive other tweens. The Tweens factory functions build a core and put it in a
 * shared registry, which owns it; Tween and Sequence are handles that keep a weak reference, so
 * calls on a handle whose core is gone do nothing. Tweens::Update steps the registered cores, and
 * each step goes through render, applyLoop and applyEased to a setter. A tween added to a sequence
 * leaves the registry and is rendered by that sequence instead. Finished and killed cores are
 * dropped at the end of Update.
 */
#include "engine/tween/tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include <glm/geometric.hpp>

namespace nf {

namespace {
constexpr float kPi = 3.14159265358979323846f;

float outBounce(float t) {
    const float n1 = 7.5625f;
    const float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Starts from a fixed seed, so shakes repeat from run to run unless Tweens::Seed is given
// something else.
std::mt19937& rng() {
    static std::mt19937 r(12345u);
    return r;
}

float rand01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng()); }
}  // namespace

// Maps linear progress to eased progress. Input is clamped, and the curves run from 0 at t = 0 to
// 1 at t = 1, but the Back curves leave that range in between, so users of the result can't assume
// 0..1.
float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float c1 = 1.70158f;
    const float c2 = c1 * 1.525f;
    // One more than c1, so that InBack ends at c3 - c1 = 1 and OutBack starts at 1 - c3 + c1 = 0.
    const float c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
        case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only for an enum value outside the cases above, which then behaves as Linear.
    return t;
}

// ---------------------------------------------------------------------------------------
// The shared core of every tween and sequence. Time is position-based: render(p) puts
// the tween at p seconds since it was created (delay included), so sequences can drive
// their children at any position.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Length of one loop in seconds, without the delay.
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // <= 0: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::string id;
    const void* target = nullptr;
    // Optional check that the target still exists. While it is empty the target counts as present.
    std::function<bool()> alive;
    bool unscaled = false;
    bool relative = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool owned = false;  // driven by a sequence
    // Seconds accumulated by step, delay included. Children of a sequence get their position as
    // render's argument and leave this untouched.
    float position = 0.0f;
    // Loops already reported through onStepComplete; render compares it with the loop index to see
    // how many are still to report.
    int completedLoops = 0;
    float loopElapsed = 0.0f;

    bool active() const { return !completed && !killed; }

    bool targetGone() const { return alive && !alive(); }

    // Delay 0.5, duration 2 and 3 loops give 6.5: the delay is counted once, not per loop. An
    // endless tween gives infinity, which SequenceCore::recompute has to filter out.
    float fullDuration() const {
        if (loops <= 0) return std::numeric_limits<float>::infinity();
        return delay + duration * static_cast<float>(loops);
    }

    // With complete set, the tween jumps to its end value and runs its callbacks first, unless the
    // target is gone; then it is only marked killed, since the setter might touch a dead object.
    void kill(bool complete) {
        if (!active()) return;
        if (complete && !targetGone()) {
            if (loops <= 0) {
                // Forever-looping: finish the current loop's end.
                if (!started) begin();
                applyLoop(1.0f, completedLoops);
            } else {
                render(fullDuration());
                return;  // render completed it (and ran OnComplete)
            }
            completed = true;
            if (onComplete) onComplete();
        }
        killed = true;
    }

    // Advance by dt (top-level tweens only).
    void step(float dt) {
        // Pausing is checked here and not in render, so kill(true) can still bring a paused tween
        // to its end.
        if (!active() || paused) return;
        position += dt;
        render(position);
    }

    void render(float p) {
        if (!active()) return;
        // Checked before anything is read or written, so neither the getter nor the setter runs
        // once the target is gone.
        if (targetGone()) {
            killed = true;
            return;
        }
        if (p < delay) return;
        if (!started) begin();
        // onStart has just run and may have killed this tween.
        if (!active()) return;
        float t = p - delay;
        // Handled apart because the loop index below divides by duration. All loops count as done
        // at once, with a single onStepComplete. A sequence made only of callbacks at time 0 also
        // runs through here.
        if (duration <= 0.0f) {
            applyLoop(1.0f, 0);
            completedLoops = loops <= 0 ? 1 : loops;
            if (onUpdate) onUpdate();
            if (onStepComplete) onStepComplete();
            finish();
            return;
        }
        // With duration 2 and 3 loops, t = 5 gives loop 2 at progress 0.5, while t = 6 gives index
        // 3, which is past the last loop and ends the tween.
        int idx = static_cast<int>(std::floor(t / duration));
        if (loops > 0 && idx >= loops) {
            // A large dt can cross several loops in one step; each one not yet reported still gets
            // its own onStepComplete.
            int passed = loops - completedLoops;
            applyLoop(1.0f, loops - 1);
            loopElapsed = duration;
            for (int i = 0; i < passed; ++i) {
                ++completedLoops;
                if (onStepComplete) onStepComplete();
            }
            if (onUpdate) onUpdate();
            finish();
            return;
        }
        float within = (t - static_cast<float>(idx) * duration) / duration;
        // Zero or negative when p hasn't entered a new loop, for instance when a Yoyo sequence
        // runs its children backwards; the callback loop below then does nothing.
        int passed = idx - completedLoops;
        if (passed > 0 && loopType == LoopType::Incremental) {
            // Let each finished loop land on its end before the next one starts.
            applyLoop(1.0f, idx - 1);
        }
        for (int i = 0; i < passed; ++i) {
            ++completedLoops;
            if (onStepComplete) onStepComplete();
            // A callback may have killed the tween, in which case no further value may be written.
            if (!active()) return;
        }
        loopElapsed = within * duration;
        applyLoop(within, idx);
        if (onUpdate) onUpdate();
    }

protected:
    // Called once, when the delay has passed and just before onStart. Start values are therefore
    // read at that moment and not at creation, which lets a tween in a sequence continue from
    // where the one before it left the value.
    virtual void capture() {}
    // Apply eased value for loop idx at linear progress x in [0, 1].
    // loopIndex is the loop being played; increments counts whole changes to add
    // (Incremental loops only).
    virtual void applyEased(float eased, int increments, int loopIndex) = 0;

    // Odd Yoyo loops flip the progress before easing, so the way back retraces the same curve. Two
    // Yoyo loops thus end at the start value: the last call has x = 1, loopIndex = 1 and lin = 0.
    void applyLoop(float x, int loopIndex) {
        bool backwards = loopType == LoopType::Yoyo && (loopIndex % 2 == 1);
        float lin = backwards ? 1.0f - x : x;
        applyEased(EaseValue(ease, lin), loopType == LoopType::Incremental ? loopIndex : 0, loopIndex);
    }

private:
    void begin() {
        started = true;
        capture();
        if (onStart) onStart();
    }

    void finish() {
        if (!active()) return;
        // Set before the callback, so that a Kill or Complete from inside onComplete finds the
        // tween inactive and can't run it again.
        completed = true;
        if (onComplete) onComplete();
    }
};

namespace {

// Eases between a value read through get and a target value, for any type that can be added,
// subtracted and scaled by a float.
template <typename V>
class ValueTween final : public TweenCore {
public:
    std::function<V()> get;
    std::function<void(V)> set;
    // The end as the caller gave it: an absolute value, or an offset when relative is set. From a
    // start of 5, an input of 3 ends at 3 or at 8. The choice is made in capture, so SetRelative
    // has no effect after the start.
    V endInput{};
    V start{};
    V end{};

protected:
    void capture() override {
        start = get ? get() : V{};
        end = relative ? start + endInput : endInput;
    }
    // The second argument is the increments count from applyLoop, 0 unless the loop type is
    // Incremental. From 10 to 14 with linear easing, halfway through loop 2, the result is 10 + 2
    // + 8 = 20.
    void applyEased(float eased, int loopIndex, int) override {
        V change = end - start;
        V v = start + change * eased + change * static_cast<float>(loopIndex);
        if (set) set(v);
    }
};

// Both ends are fixed at creation and nothing is captured, so the relative flag doesn't matter
// here.
class FreeFloatTween final : public TweenCore {
public:
    float from = 0.0f, to = 0.0f;
    std::function<void(float)> onValue;

protected:
    void applyEased(float eased, int loopIndex, int) override {
        float change = to - from;
        if (onValue) onValue(from + change * eased + change * static_cast<float>(loopIndex));
    }
};

// Moves a vec3 around its captured start and back to it, either through random offsets or, with
// punch set, along a fading sine wave.
class ShakeTween final : public TweenCore {
public:
    std::function<glm::vec3()> get;
    std::function<void(glm::vec3)> set;
    glm::vec3 strength{0.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    bool punch = false;
    float elasticity = 1.0f;

protected:
    void capture() override {
        start = get ? get() : glm::vec3(0.0f);
        if (punch) return;
        // vibrato is a rate per second here: 10 over 0.5 seconds gives 5 segments. At least one is
        // kept, so the fade below never divides by zero.
        int segments = std::max(1, static_cast<int>(std::round(static_cast<float>(vibrato) * duration)));
        points.assign(static_cast<size_t>(segments) + 1, glm::vec3(0.0f));
        glm::vec3 dir(rand01() * 2.0f - 1.0f, rand01() * 2.0f - 1.0f, rand01() * 2.0f - 1.0f);
        float turn = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
        for (int i = 0; i < segments; ++i) {
            // Alternate sides so the shake reads as a shake, then turn by up to `randomness`.
            glm::vec3 jitter(rand01() * 2.0f - 1.0f, rand01() * 2.0f - 1.0f, rand01() * 2.0f - 1.0f);
            // dir carries on unnormalised to the next round; only its unit copy is scaled. A
            // randomness of 90 gives turn = 0.5, and 0 makes the shake flip along a single line.
            dir = -dir + jitter * turn;
            float len = glm::length(dir);
            // A nearly zero direction can't be normalised, so the x axis stands in.
            glm::vec3 unit = len > 1e-6f ? dir / len : glm::vec3(1.0f, 0.0f, 0.0f);
            // With 5 segments the strengths run 1, 0.8, 0.6, 0.4, 0.2.
            float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
            points[static_cast<size_t>(i)] = unit * strength * fade;
        }
        points.back() = glm::vec3(0.0f);
    }
    void applyEased(float eased, int, int) override {
        if (!set) return;
        // Back easings can go outside 0..1, which would make the point index below invalid.
        float t = std::clamp(eased, 0.0f, 1.0f);
        if (punch) {
            // In punch mode vibrato is the number of half waves over the whole tween, not a rate.
            // With 10, the first peak is at t = 0.05 with 0.95 of the strength, as the 1 - t
            // factor fades the wave to nothing at the end.
            float wave = std::sin(t * static_cast<float>(vibrato) * kPi);
            // Negative halves are the swing to the far side of the start; elasticity 0 removes
            // them and 1 keeps them in full.
            if (wave < 0.0f) wave *= std::clamp(elasticity, 0.0f, 1.0f);
            set(start + strength * wave * (1.0f - t));
            return;
        }
        if (t >= 1.0f || points.empty()) {
            set(start);
            return;
        }
        // Segment i goes from the point before it, or from no offset when i is 0, to points[i].
        // With 5 segments, t = 0.5 gives f = 2.5: halfway from points[1] to points[2].
        float f = t * static_cast<float>(points.size() - 1);
        size_t i = static_cast<size_t>(f);
        float k = f - static_cast<float>(i);
        glm::vec3 a = i == 0 ? glm::vec3(0.0f) : points[i - 1];
        glm::vec3 b = points[i];
        set(start + a + (b - a) * k);
    }

private:
    glm::vec3 start{0.0f};
    std::vector<glm::vec3> points;
};

}  // namespace

// A tween whose value is its own local time, which it passes on to its items. Being a TweenCore,
// it can itself be delayed, looped, eased or placed in another sequence.
class SequenceCore final : public TweenCore {
public:
    struct Item {
        // Start in seconds from the sequence's beginning; a child's own delay comes on top of it.
        float at = 0.0f;
        std::shared_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;
    float lastAppendStart = 0.0f;
    float lastLocal = -1.0f;
    int lastLoop = -1;

    // The length is the latest finite end among the items. Endless children are left out, as an
    // infinite duration would make local time useless. Children's delays and loops are read at
    // this moment, so set them before adding the child.
    void recompute() {
        float d = 0.0f;
        for (auto& it : items) {
            float end = it.at + (it.tween ? it.tween->fullDuration() : 0.0f);
            if (std::isfinite(end)) d = std::max(d, end);
        }
        duration = d;
    }

protected:
    void applyEased(float eased, int, int loopIndex) override {
        // Only completion state is reset. started stays true, so children keep the start values
        // captured the first time and don't run onStart again; killed children stay out.
        if (loopIndex != lastLoop) {
            // A new loop of the sequence plays its children again from their starts.
            if (lastLoop >= 0)
                for (auto& it : items) {
                    it.fired = false;
                    if (it.tween && !it.tween->killed) {
                        it.tween->completed = false;
                        it.tween->completedLoops = 0;
                    }
                }
            lastLoop = loopIndex;
        }
        // Easing the sequence bends time for all its children. At local 2.0, an item placed at 1.5
        // is rendered at 0.5.
        float local = eased * duration;
        for (auto& it : items) {
            // Any child setter or callback may have killed the sequence; the remaining items must
            // then not run.
            if (!active()) return;
            if (it.tween) {
                if (local >= it.at) it.tween->render(local - it.at);
            } else if (!it.fired && local >= it.at) {
                // Marked first, so the callback runs once per loop even though local stays past
                // its time on later steps.
                it.fired = true;
                if (it.callback) it.callback();
            }
        }
        lastLocal = local;
    }
};

// ---------------------------------------------------------------------------------------
namespace {

// Holds the owning references to top-level tweens. A sequence's children are owned by its items
// instead.
struct Registry {
    std::vector<std::shared_ptr<TweenCore>> tweens;
};

Registry& registry() {
    static Registry r;
    return r;
}

template <typename T>
std::shared_ptr<T> add(std::shared_ptr<T> t) {
    registry().tweens.push_back(t);
    return t;
}

// Without this, Update would step the child as well as the sequence rendering it. The caller must
// hold its own reference, since the registry's may be the last other one.
void detachFromRegistry(const std::shared_ptr<TweenCore>& t) {
    t->owned = true;
    auto& v = registry().tweens;
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
}

}  // namespace

// Runs expr on the core if it still exists and returns the handle for chaining either way. expr
// may hold several statements, but a comma outside parentheses would split the macro argument.
#define NF_TWEEN_SET(expr)             \
    if (auto c = core_.lock()) { expr; } \
    return *this

Tween& Tween::SetEase(Ease ease) { NF_TWEEN_SET(c->ease = ease); }
Tween& Tween::SetDelay(float seconds) { NF_TWEEN_SET(c->delay = std::max(0.0f, seconds)); }
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Zero and negative counts are both stored as -1, meaning endless.
    NF_TWEEN_SET(c->loops = loops <= 0 ? -1 : loops; c->loopType = type);
}
Tween& Tween::SetId(std::string id) { NF_TWEEN_SET(c->id = std::move(id)); }
Tween& Tween::SetTarget(const void* key, std::function<bool()> alive) {
    // The key is only compared as an address and never dereferenced, so it may outlive its object;
    // alive is what stops the tween.
    NF_TWEEN_SET(c->target = key; c->alive = std::move(alive));
}
Tween& Tween::SetUpdate(bool unscaled) { NF_TWEEN_SET(c->unscaled = unscaled); }
Tween& Tween::SetRelative(bool relative) { NF_TWEEN_SET(c->relative = relative); }
Tween& Tween::OnStart(std::function<void()> fn) { NF_TWEEN_SET(c->onStart = std::move(fn)); }
Tween& Tween::OnUpdate(std::function<void()> fn) { NF_TWEEN_SET(c->onUpdate = std::move(fn)); }
Tween& Tween::OnStepComplete(std::function<void()> fn) { NF_TWEEN_SET(c->onStepComplete = std::move(fn)); }
Tween& Tween::OnComplete(std::function<void()> fn) { NF_TWEEN_SET(c->onComplete = std::move(fn)); }
#undef NF_TWEEN_SET

void Tween::Kill(bool complete) {
    // The locked reference keeps the core alive while its callbacks run, even if one of them
    // removes it from the registry.
    if (auto c = core_.lock()) c->kill(complete);
}
void Tween::Pause() {
    if (auto c = core_.lock()) c->paused = true;
}
void Tween::Play() {
    if (auto c = core_.lock()) c->paused = false;
}
void Tween::Complete() { Kill(true); }
bool Tween::IsActive() const {
    auto c = core_.lock();
    return c && c->active();
}
bool Tween::IsPlaying() const {
    auto c = core_.lock();
    // False during the delay, because started is set only once the delay has passed.
    return c && c->active() && c->started && !c->paused;
}
float Tween::Duration() const {
    auto c = core_.lock();
    return c ? c->duration : 0.0f;
}
float Tween::Elapsed() const {
    auto c = core_.lock();
    return c ? c->loopElapsed : 0.0f;
}
int Tween::CompletedLoops() const {
    auto c = core_.lock();
    return c ? c->completedLoops : 0;
}

// ---------------------------------------------------------------------------------------
namespace {
// The cast relies on a Sequence handle referring to a SequenceCore, as CreateSequence makes it.
// hold keeps the core alive for as long as the caller uses the raw pointer.
SequenceCore* seqOf(const std::weak_ptr<TweenCore>& w, std::shared_ptr<TweenCore>& hold) {
    hold = w.lock();
    return hold ? static_cast<SequenceCore*>(hold.get()) : nullptr;
}
}  // namespace

Sequence& Sequence::Append(Tween t) {
    std::shared_ptr<TweenCore> hold;
    auto child = t.core();
    // A sequence can't contain itself: it would own itself and render without end. An expired
    // child handle is ignored too.
    if (auto* s = seqOf(core_, hold); s && child && child.get() != s) {
        detachFromRegistry(child);
        // The current length is where the new child starts: after a 1 second child, a 0.5 second
        // one starts at 1 and the length becomes 1.5.
        float at = s->duration;
        s->items.push_back({at, child, {}, false});
        s->lastAppendStart = at;
        s->recompute();
    }
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    std::shared_ptr<TweenCore> hold;
    auto child = t.core();
    if (auto* s = seqOf(core_, hold); s && child && child.get() != s) {
        detachFromRegistry(child);
        // Starts together with the item last appended; Insert and Join leave that time as it is.
        s->items.push_back({s->lastAppendStart, child, {}, false});
        s->recompute();
    }
    return *this;
}

Sequence& Sequence::Insert(float at, Tween t) {
    std::shared_ptr<TweenCore> hold;
    auto child = t.core();
    if (auto* s = seqOf(core_, hold); s && child && child.get() != s) {
        detachFromRegistry(child);
        s->items.push_back({std::max(0.0f, at), child, {}, false});
        s->recompute();
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    std::shared_ptr<TweenCore> hold;
    if (auto* s = seqOf(core_, hold)) {
        // An empty callback item marks the interval's end.
        float at = s->duration + std::max(0.0f, seconds);
        // The marker is needed because recompute derives the length from the items alone, and a
        // trailing gap would vanish at the next Insert or Join.
        s->items.push_back({at, nullptr, {}, false});
        // Taken before duration grows, so a Join after an interval starts where the gap begins.
        s->lastAppendStart = s->duration;
        s->duration = std::max(s->duration, at);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    std::shared_ptr<TweenCore> hold;
    if (auto* s = seqOf(core_, hold)) {
        float d = std::max(0.0f, seconds);
        // Everything moves by the same amount, including the Join position: items at 0 and 1 with
        // an interval of 0.5 end up at 0.5 and 1.5.
        for (auto& it : s->items) it.at += d;
        s->lastAppendStart += d;
        s->duration += d;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    std::shared_ptr<TweenCore> hold;
    // Placed at the present end without lengthening the sequence. Items run in the order they were
    // added, so callbacks at the same time keep that order.
    if (auto* s = seqOf(core_, hold)) s->items.push_back({s->duration, nullptr, std::move(fn), false});
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    std::shared_ptr<TweenCore> hold;
    if (auto* s = seqOf(core_, hold)) {
        float a = std::max(0.0f, at);
        s->items.push_back({a, nullptr, std::move(fn), false});
        // A callback beyond the end extends the sequence, otherwise local time would never reach
        // it.
        s->duration = std::max(s->duration, a);
    }
    return *this;
}

// ---------------------------------------------------------------------------------------
namespace {
template <typename V>
Tween makeValue(std::function<V()> get, std::function<void(V)> set, V end, float duration) {
    auto t = std::make_shared<ValueTween<V>>();
    t->get = std::move(get);
    t->set = std::move(set);
    t->endInput = end;
    t->duration = std::max(0.0f, duration);
    // Registering is what keeps the core alive, as the returned handle holds only a weak
    // reference.
    return Tween(add(t));
}
}  // namespace

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return makeValue<float>(std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
                 float duration) {
    return makeValue<glm::vec2>(std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
                 float duration) {
    return makeValue<glm::vec3>(std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
                 float duration) {
    return makeValue<glm::vec4>(std::move(get), std::move(set), end, duration);
}

Tween Tweens::Float(float start, float end, float duration, std::function<void(float)> onValue) {
    auto t = std::make_shared<FreeFloatTween>();
    t->from = start;
    t->to = end;
    t->onValue = std::move(onValue);
    t->duration = std::max(0.0f, duration);
    return Tween(add(t));
}

Tween Tweens::Shake(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, float duration,
                    glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    auto t = std::make_shared<ShakeTween>();
    t->get = std::move(get);
    t->set = std::move(set);
    t->duration = std::max(0.0f, duration);
    t->strength = strength;
    t->vibrato = std::max(1, vibrato);
    t->randomness = randomness;
    t->fadeOut = fadeOut;
    // Linear keeps the shake's points evenly spaced in time; the default OutQuad would rush the
    // first ones.
    t->ease = Ease::Linear;
    return Tween(add(t));
}

Tween Tweens::Punch(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 punch,
                    float duration, int vibrato, float elasticity) {
    auto t = std::make_shared<ShakeTween>();
    t->get = std::move(get);
    t->set = std::move(set);
    t->duration = std::max(0.0f, duration);
    t->strength = punch;
    t->vibrato = std::max(1, vibrato);
    t->punch = true;
    t->elasticity = elasticity;
    t->ease = Ease::Linear;
    return Tween(add(t));
}

Sequence Tweens::CreateSequence() {
    auto s = std::make_shared<SequenceCore>();
    // Children then run at their own speed; the default OutQuad would distort their timing.
    s->ease = Ease::Linear;
    // It is registered at once, so add its items before the next Update: an empty sequence has
    // duration 0 and completes on its first step, unless it has a delay.
    add(s);
    return Sequence(std::weak_ptr<TweenCore>(s));
}

int Tweens::KillById(const std::string& id, bool complete) {
    int n = 0;
    // Callbacks run by kill can add or remove tweens, so the loop walks a copy. Children of
    // sequences aren't in the registry and aren't matched.
    auto copy = registry().tweens;
    for (auto& t : copy)
        if (t->active() && t->id == id) {
            t->kill(complete);
            ++n;
        }
    return n;
}

int Tweens::KillByTarget(const void* target, bool complete) {
    // Null is the target of tweens that never had one set, so matching it would kill unrelated
    // tweens.
    if (!target) return 0;
    int n = 0;
    auto copy = registry().tweens;
    for (auto& t : copy)
        if (t->active() && t->target == target) {
            t->kill(complete);
            ++n;
        }
    return n;
}

void Tweens::KillAll(bool complete) {
    auto copy = registry().tweens;
    for (auto& t : copy) t->kill(complete);
    registry().tweens.clear();
}

bool Tweens::IsTweeningId(const std::string& id) {
    for (auto& t : registry().tweens)
        if (t->active() && t->id == id) return true;
    return false;
}

bool Tweens::IsTweeningTarget(const void* target) {
    for (auto& t : registry().tweens)
        if (t->active() && t->target == target) return true;
    return false;
}

int Tweens::ActiveCount() {
    int n = 0;
    for (auto& t : registry().tweens)
        if (t->active()) ++n;
    return n;
}

void Tweens::Update(float scaledDt, float unscaledDt) {
    auto& v = registry().tweens;
    // Tweens made during this update start on the next one.
    const size_t count = v.size();
    // Callbacks can grow or shrink the registry, so it is walked by index and checked against both
    // the old count and the present size.
    for (size_t i = 0; i < count && i < v.size(); ++i) {
        auto t = v[i];  // keep alive across callbacks
        t->step(t->unscaled ? unscaledDt : scaledDt);
    }
    // Removal waits until the loop is over so that indexes stay valid; tweens killed meanwhile are
    // skipped by step.
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& t) { return !t->active(); }), v.end());
}

// Shakes draw their random numbers when they start, not when they are created, so a reseed also
// affects those still waiting.
void Tweens::Seed(uint32_t seed) { rng().seed(seed); }

}  // namespace nf
