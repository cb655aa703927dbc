/*
 * Shows a message as a pooled label that rises and then goes back to its pool. ToastManager takes
 * an object from the pool or builds one, puts it under the current ToastHolder and calls
 * Toast::showToast, which starts the tween. The tween's end runs Toast::OnComplete, which returns
 * the object through ToastCache and then calls the caller's callback. A holder has to exist first,
 * from a scene or from EnsureInstance, because the manager does not create one.
 */
#include "shell/toasts.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/resources.hpp"
#include "engine/tween/tween_shortcuts.hpp"
#include "engine/ui/graphic.hpp"

namespace nf::shell {
namespace {

std::unique_ptr<ToastManager>& Slot() {
    static std::unique_ptr<ToastManager> manager;
    return manager;
}

}  // namespace

// Drops the manager together with its pool; the next Instance() call builds a new one.
NF_REGISTER_RESET("shell.toasts", [] {
    Slot().reset();
    ToastHolder::Instance = {};
});

ToastHolder* ToastHolder::EnsureInstance() {
    if (Instance) return Instance.get();
    SceneObject* made = nullptr;
    if (SceneObject* tpl = Resources::Load<SceneObject>(kShellTemplate)) made = Instantiate(tpl);
    ToastHolder* holder = made ? made->GetComponentInChildren<ToastHolder>(true) : nullptr;
    if (!holder) {
        Debug::LogError(std::string("Toasts: the template \"") + kShellTemplate +
                        "\" is missing or has no toast holder; using a bare one");
        if (made) Destroy(made);
        made = SceneObject::CreateUI(kShellTemplate);
        holder = made->AddComponent<ToastHolder>();
    }
    // Keeps the root of the made object, since the holder itself may sit on a child.
    DontDestroyOnLoad(made);
    // Set here as well, so the result does not depend on the holder's Awake having run.
    Instance = holder;
    return holder;
}

void Toast::VisitFields(FieldVisitor& v, Toast& self) {
    v.field("infoText", self.infoText);
    v.field("startPosition", self.startPosition);
    v.field("label", self.label);
}

void Toast::showToast(ToastCache* toastCache, const std::string& message, std::function<void()> done) {
    cache = toastCache;
    onDone = std::move(done);
    infoText = message;
    if (!label) label = gameObject()->GetComponent<Text>();
    if (!label) label = gameObject()->GetComponentInChildren<Text>(true);
    RectTransform* rect = gameObject()->rectTransform();
    // A reused toast still stands where its last rise ended, at -350 with the defaults, so it goes
    // back to -400 first.
    if (rect) rect->anchoredPosition = {0.0f, startPosition};
    if (label) label->SetText(message);
    StartCoroutine(FitBackground());
    gameObject()->SetAsLastSibling();
    if (!rect) {
        Debug::LogError("Toast: the template has no rectangle; the toast ends at once");
        OnComplete();
        return;
    }
    // Stops a tween left on this rectangle, whose completion would otherwise end the new message
    // early.
    tw::Kill(rect);
    Handle<Toast> self(this);
    tw::AnchorPosY(rect, startPosition + kRise, kSeconds).SetEase(Ease::OutQuad).OnComplete([self] {
        if (self) self->OnComplete();
    });
}

Coroutine Toast::FitBackground() {
    // The wait is in real time, so a changed time scale does not stretch it. After it, a label of
    // 200 x 40 gives a background of 210 x 50.
    co_yield WaitForSecondsRealtime{2.0f * Time::fixedDeltaTime};
    RectTransform* rect = gameObject()->rectTransform();
    RectTransform* labelRect = label ? label->gameObject()->rectTransform() : nullptr;
    if (rect && labelRect) rect->sizeDelta = labelRect->sizeDelta + glm::vec2(kPadding, kPadding);
}

void Toast::OnComplete() {
    gameObject()->SetActive(false);
    if (cache) cache->backToCache(gameObject());
    // The callback is moved out after the object is back in the pool and before it runs. It may
    // show another toast that reuses this very object and stores its own onDone, which clearing
    // the field afterwards would erase.
    std::function<void()> done = std::move(onDone);
    onDone = {};
    if (done) done();
}

ToastManager& ToastManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<ToastManager>();
    return *Slot();
}

SceneObject* ToastManager::NewToastObject() {
    SceneObject* tpl = Resources::Load<SceneObject>(kTemplate);
    SceneObject* obj = tpl ? Instantiate(tpl) : nullptr;
    if (obj && !obj->GetComponent<Toast>()) {
        Debug::LogError("Toast: the template \"Toast\" carries no toast; using a bare label");
        Destroy(obj);
        obj = nullptr;
    }
    if (!obj) {
        obj = SceneObject::CreateUI(kTemplate);
        obj->AddComponent<Text>();
        obj->AddComponent<Toast>();
    }
    // A new object joins the pool's active ones at once, so that OnComplete can hand it back like
    // a reused one.
    pool.AddActive(obj);
    return obj;
}

void ToastManager::showToast(const std::string& message, bool /*flag*/, std::function<void()> onDone) {
    ToastHolder* holder = ToastHolder::Instance.get();
    // Without a holder the message is dropped and onDone is not called.
    if (!holder) {
        Debug::LogError(kNoHolderLog);
        return;
    }
    SceneObject* obj = pool.TakeFromPool();
    if (!obj) obj = NewToastObject();
    // A pooled toast was switched off in OnComplete, so it has to be on again before its coroutine
    // and tween start. The parent is set each time because the holder may have changed since.
    obj->SetActive(true);
    obj->transform()->SetParent(holder->gameObject()->transform(), false);
    obj->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    obj->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    obj->GetComponent<Toast>()->showToast(this, message, std::move(onDone));
}

}  // namespace nf::shell
