#pragma once
// Routines: frame-stepped C++20 coroutines owned by a component.
//
//   nf::Coroutine Blink(float period) {
//       for (;;) {
//           co_yield nf::WaitForSeconds{period};   // scaled game time
//           Toggle();
//       }
//   }
//   auto h = StartCoroutine(Blink(0.5f));   // runs up to the first co_yield right here
//   StopCoroutine(h);
//
// Waits (the values a routine yields are ordinary `Yield` objects):
//   co_yield nullptr / NextFrame{}      next frame's routine phase (co_await works the same)
//   WaitForSeconds{s}                   scaled time; s <= 0 resumes on the next frame
//   WaitForSecondsRealtime{s}           Time::realtimeSinceStartup
//   WaitForEndOfFrame{}                 this frame's end-of-frame phase (next frame's if
//                                       yielded inside that phase)
//   WaitForFixedUpdate{}                after the next fixed step's FixedUpdate
//   WaitUntil{pred} / WaitWhile{pred}   predicate tested once per frame, from the next frame on
//   another Coroutine (by value)        runs it nested, its first step at once; the outer one
//                                       goes on as soon as the inner one ends
//   a RoutineHandle                     waits until that (separately started) routine ends
//   std::shared_ptr<AsyncOperation>     waits until isDone()
//
// A routine can drive an inner one by hand and re-yield its waits:
//   nf::Coroutine inner = Download();
//   while (inner.MoveNext()) co_yield inner.Current();
//
// Lambda routines: pass state as parameters, never as captures. The lambda object (and its
// captures) dies at the end of the StartCoroutine statement while the routine lives on:
//   StartCoroutine([](Handle<Box> box, float t) -> Coroutine { ... }(box, 0.5f));
//
// An exception escaping a routine ends that routine (and its nested routines) with an error
// log; other routines and the frame go on.
#include <any>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace nf {

class Coroutine;

// A piece of work that completes over several frames (scene loads, resource loads, web
// requests). Routines wait on it with `co_yield op;`.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const { return done_; }
    virtual float progress() const { return done_ ? 1.0f : progress_; }
    // Only scene loads look at this: while false a scene load holds at 0.9.
    bool allowSceneActivation = true;
    // Called once when the operation completes.
    std::function<void(AsyncOperation&)> completed;

protected:
    void SetProgress(float p) { progress_ = p; }
    void Complete() {
        if (done_) return;
        done_ = true;
        progress_ = 1.0f;
        if (completed) completed(*this);
    }

private:
    bool done_ = false;
    float progress_ = 0.0f;
};

struct NextFrame {};
struct WaitForSeconds { float seconds = 0.0f; };
struct WaitForSecondsRealtime { float seconds = 0.0f; };
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
// GCC 12 destroys a lambda temporary twice when the lambda is made inside a co_yield or
// co_await operand and captures something with a destructor (a shared_ptr, a string, a
// request handle): the capture is released twice. Predicates that capture such values must
// be made before the co_yield:
//     std::function<bool()> done = [req] { return req.isDone(); };
//     co_yield nf::WaitUntil{done};
// Lambdas that capture only references, pointers and numbers may be written in place. The
// deleted constructor turns the unsafe form into a compile error.
template <class F>
concept TriviallyDestructibleCallable =
    std::is_trivially_destructible_v<std::decay_t<F>> && std::is_invocable_r_v<bool, std::decay_t<F>&>;

template <class F>
concept UnsafeYieldCallable = !TriviallyDestructibleCallable<F> &&
                              !std::is_same_v<std::decay_t<F>, std::function<bool()>> &&
                              std::is_invocable_r_v<bool, std::decay_t<F>&>;

struct PredicateWait {
    std::function<bool()> predicate;
    PredicateWait() = default;
    template <TriviallyDestructibleCallable F>
    PredicateWait(F&& f) : predicate(std::forward<F>(f)) {}  // NOLINT: implicit by design
    PredicateWait(const std::function<bool()>& f) : predicate(f) {}  // NOLINT
    PredicateWait(std::function<bool()>&& f) : predicate(std::move(f)) {}  // NOLINT
    template <UnsafeYieldCallable F>
    PredicateWait(F&& f) = delete;  // make the predicate a named std::function first (see above)
};
struct WaitUntil : PredicateWait {
    using PredicateWait::PredicateWait;
};
struct WaitWhile : PredicateWait {
    using PredicateWait::PredicateWait;
};
// A value handed to whoever steps the routine by hand (an outcome such as a web result).
// The scheduler treats it as a wait for the next frame.
struct YieldValue { std::any value; };

// Identifies a started routine. Reads as not running once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool running() const;
    explicit operator bool() const { return running(); }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend struct World;
    friend struct RoutineScheduler;
    friend class MonoBehaviour;
    RoutineHandle(uint32_t slot, uint32_t gen) : slot_(slot), gen_(gen) {}
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// What a routine yielded.
class Yield {
public:
    enum class Kind { NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, While, Routine, Nested, Async, Value };

    Yield() = default;
    Yield(std::nullptr_t) {}
    Yield(NextFrame) {}
    Yield(WaitForSeconds w) : kind(Kind::Seconds), seconds(w.seconds) {}
    Yield(WaitForSecondsRealtime w) : kind(Kind::Realtime), seconds(w.seconds) {}
    Yield(WaitForEndOfFrame) : kind(Kind::EndOfFrame) {}
    Yield(WaitForFixedUpdate) : kind(Kind::FixedUpdate) {}
    Yield(WaitUntil w) : kind(Kind::Until), predicate(std::move(w.predicate)) {}
    Yield(WaitWhile w) : kind(Kind::While), predicate(std::move(w.predicate)) {}
    Yield(RoutineHandle h) : kind(Kind::Routine), routine(h) {}
    Yield(Coroutine&& c);
    Yield(YieldValue v) : kind(Kind::Value), value(std::move(v.value)) {}
    template <class Op>
        requires std::is_base_of_v<AsyncOperation, Op>
    Yield(std::shared_ptr<Op> op) : kind(Kind::Async), operation(std::move(op)) {}

    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
    std::function<bool()> predicate;
    RoutineHandle routine;
    std::shared_ptr<Coroutine> nested;
    std::shared_ptr<AsyncOperation> operation;
    std::any value;  // Kind::Value only
};

// The return type of a routine body (an enumerator of Yield values).
class Coroutine {
public:
    struct promise_type {
        Yield current;
        std::exception_ptr error;
        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template <class Y>
        std::suspend_always yield_value(Y&& y) {
            current = Yield(std::forward<Y>(y));
            return {};
        }
        // `co_await wait;` is the same as `co_yield wait;`.
        template <class Y>
        std::suspend_always await_transform(Y&& y) {
            current = Yield(std::forward<Y>(y));
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Coroutine() = default;
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { reset(); }

    // Runs the body up to its next co_yield. False once the body has finished. An exception
    // escaping the body is rethrown here (once); the routine then counts as finished.
    bool MoveNext() {
        if (!h_ || h_.done()) return false;
        h_.resume();
        if (h_.promise().error) {
            auto e = std::exchange(h_.promise().error, nullptr);
            std::rethrow_exception(e);
        }
        return !h_.done();
    }
    // The value of the last co_yield.
    const Yield& Current() const { return h_.promise().current; }
    bool done() const { return !h_ || h_.done(); }
    bool valid() const { return static_cast<bool>(h_); }

private:
    explicit Coroutine(std::coroutine_handle<promise_type> h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    std::coroutine_handle<promise_type> h_;
};

inline Yield::Yield(Coroutine&& c) : kind(Kind::Nested), nested(std::make_shared<Coroutine>(std::move(c))) {}

}  // namespace nf
