#pragma once
// Toasts: a short message label shown 400 units below the scene's toast holder, drifting 50
// units up for 2.5 s and then handed back to the pool. No queue: toasts shown together rise
// side by side, the newest drawn on top.
//
//   shell::ToastManager::Instance().showToast("Saved!", false, [] { ... });
//
// The lower folders reach it through the shell port (ShellBridge).
#include <functional>
#include <string>

#include "engine/core/engine.hpp"
#include "foundation/object_pool.hpp"

namespace nf {
class Text;
}  // namespace nf

namespace nf::shell {

class ToastHolder : public MonoBehaviour {
public:
    // The shell's own holder, kept across scene changes, for scenes that carry none.
    static constexpr const char* kShellTemplate = "ToastCanvas";

    static inline Handle<ToastHolder> Instance;
    static void VisitFields(FieldVisitor&, ToastHolder&) {}
    void Awake() override { Instance = this; }

    // The holder that woke last, else the shell's own, made from kShellTemplate (a bare one,
    // with an error line, when the template is missing or carries no holder).
    static ToastHolder* EnsureInstance();
};

class ToastCache {
public:
    virtual ~ToastCache() = default;
    virtual void backToCache(SceneObject* obj) = 0;
};

class Toast : public MonoBehaviour {
public:
    static constexpr float kRise = 50.0f;
    static constexpr float kSeconds = 2.5f;
    static constexpr float kPadding = 10.0f;

    std::string infoText;
    float startPosition = -400.0f;
    Handle<Text> label;
    ToastCache* cache = nullptr;   // the process-wide manager
    std::function<void()> onDone;

    static void VisitFields(FieldVisitor& v, Toast& self);

    void showToast(ToastCache* toastCache, const std::string& message, std::function<void()> done);
    void OnComplete();

private:
    Coroutine FitBackground();
};

class ToastManager : public ToastCache {
public:
    static constexpr const char* kTemplate = "Toast";
    static constexpr const char* kNoHolderLog = "Can not find toast holder. Please add one";

    static ToastManager& Instance();

    // `flag` changes nothing; onDone (may be empty) runs once the toast is back in the pool.
    void showToast(const std::string& message, bool flag = false, std::function<void()> onDone = {});
    void backToCache(SceneObject* obj) override { pool.ReturnToPool(obj); }

    ObjectPool pool;

private:
    SceneObject* NewToastObject();
};

}  // namespace nf::shell
