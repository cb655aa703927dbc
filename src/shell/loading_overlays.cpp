/*
 * Creates the two loading overlays on demand and moves their percentage forward every frame.
 * Instance returns the registered overlay or builds one from its template, and the registered
 * reset clears both handles. StartLoading and EndLoading bracket a use: SceneLoading hides its
 * parts and keeps the object, while AlphaLoading fades out and destroys its own. While a custom
 * text is set, Update still counts but leaves the label alone.
 */
#include "shell/loading_overlays.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/resources.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_tweens.hpp"

namespace nf::shell {

// Clears only the static handles, which it reaches as a friend of both classes; the overlay
// objects are not destroyed here.
struct OverlayReset {
    static void Run() {
        SceneLoading::instance_ = {};
        AlphaLoading::instance_ = {};
    }
};
NF_REGISTER_RESET("shell.loading_overlays", [] { OverlayReset::Run(); });

namespace {

// The template's overlay, or a bare one (with an error line) when the template is missing
// or carries no overlay: the game goes on with an overlay that shows nothing.
template <class T>
T* MakeOverlay(const char* templatePath) {
    SceneObject* made = nullptr;
    if (SceneObject* tpl = Resources::Load<SceneObject>(templatePath)) made = Instantiate(tpl);
    T* overlay = made ? made->GetComponentInChildren<T>(true) : nullptr;
    if (!overlay) {
        Debug::LogError(std::string("Loading overlay: the template \"") + templatePath +
                        "\" is missing or has no overlay; using a bare one");
        // A template that was instantiated but carries no overlay is discarded before the bare
        // object replaces it.
        if (made) Destroy(made);
        made = SceneObject::CreateUI(templatePath);
        overlay = made->AddComponent<T>();
    }
    DontDestroyOnLoad(made);
    return overlay;
}

}  // namespace

int LoadingProgress::Next(int progress) {
    // Values of 99 and above pass unchanged, so the 100 set by EndLoading is not pulled back to
    // the cap. Below that, 97 with a step of 5 gives min(99, 102) = 99. Thirteen of the 18 steps
    // are 0, so in most frames the number stands still.
    if (progress > kCap - 1) return progress;
    const int step = progressSteps[static_cast<size_t>(Random::Range(0, static_cast<int>(progressSteps.size())))];
    return std::min(kCap, progress + step);
}

// ---- SceneLoading -------------------------------------------------------------------------

void SceneLoading::VisitFields(FieldVisitor& v, SceneLoading& self) {
    v.field("loadingText", self.loadingText);
    v.field("progress", self.progress);
    v.field("progressSuffix", self.progressSuffix);
    v.field("isCustomText", self.isCustomText);
    v.field("bg", self.bg);
    v.field("content", self.content);
    v.field("loadingImage", self.loadingImage);
    v.field("loadingSprites", self.loadingSprites);
    v.field("animTime", self.animTime);
    VisitEvent(v, "onHide", self.onHide);
}

SceneLoading* SceneLoading::Instance() {
    if (!instance_) instance_ = MakeOverlay<SceneLoading>(kTemplate);
    return instance_.get();
}

void SceneLoading::Awake() {
    // The first overlay to wake stays registered. A later one is left in place, whereas
    // AlphaLoading destroys its duplicates.
    if (!instance_) instance_ = this;
}

void SceneLoading::SetShown(bool on) {
    if (bg) bg->SetActive(on);
    if (content) content->SetActive(on);
}

void SceneLoading::StartLoading() {
    // A hide still waiting from the previous use would otherwise switch off the overlay that is
    // being shown now.
    if (hide_) StopCoroutine(hide_);
    hide_ = {};
    progress = 0;
    // A caller's own text must be set after StartLoading, because this puts the percentage back.
    isCustomText = false;
    WriteProgress();
    SetShown(true);
    if (loadingImage && !loadingSprites.empty())
        loadingImage->SetSprite(loadingSprites[static_cast<size_t>(Random::Range(0, static_cast<int>(loadingSprites.size())))]);
}

void SceneLoading::EndLoading() {
    progress = 100;
    if (!isCustomText) WriteProgress();
    // A repeated EndLoading restarts the wait, so a single hide is pending at a time.
    if (hide_) StopCoroutine(hide_);
    hide_ = StartCoroutine(Hide());
}

Coroutine SceneLoading::Hide() {
    Debug::Log(kHideLog);
    // Listeners run while the overlay is still visible, before the animTime wait.
    onHide.Invoke();
    co_yield WaitForSeconds{animTime};
    SetShown(false);
}

void SceneLoading::ShowCustomLoadingText(const std::string& text) {
    isCustomText = true;
    if (loadingText) loadingText->SetText(text);
}

void SceneLoading::WriteProgress() {
    if (loadingText) loadingText->SetText(std::to_string(progress) + progressSuffix);
}

void SceneLoading::Update() {
    progress = LoadingProgress::Next(progress);
    if (!isCustomText) WriteProgress();
}

// ---- AlphaLoading -------------------------------------------------------------------------

void AlphaLoading::VisitFields(FieldVisitor& v, AlphaLoading& self) {
    v.field("loadingText", self.loadingText);
    v.field("progress", self.progress);
    v.field("progressSuffix", self.progressSuffix);
    v.field("isCustomText", self.isCustomText);
    v.field("bg", self.bg);
    v.field("shownTime", self.shownTime);
    v.field("maxTimeDestroy", self.maxTimeDestroy);
}

AlphaLoading* AlphaLoading::Instance() {
    // An overlay on its way out finishes alone; a new use gets a fresh one.
    if (instance_ && instance_->ending_) instance_ = {};
    if (!instance_) instance_ = MakeOverlay<AlphaLoading>(kTemplate);
    return instance_.get();
}

void AlphaLoading::Awake() {
    // The registered overlay wins; a second one removes itself and leaves the handle as it is.
    if (instance_ && instance_.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance_ = this;
}

// Zeroes the timer and makes the background transparent at once, but keeps the percentage reached
// so far.
void AlphaLoading::Reset() {
    WriteProgress();
    shownTime = 0.0f;
    if (bg) UiTweens::Fade(bg.get(), 0.0f, 0.0f);
}

void AlphaLoading::StartLoading(float seconds) {
    Reset();
    if (bg) UiTweens::Fade(bg.get(), 1.0f, seconds);
}

void AlphaLoading::EndLoading(float seconds) {
    // The first call wins, so a second caller or the time-out cannot start another fade. From here
    // on Instance hands out a fresh overlay.
    if (ending_) return;
    ending_ = true;
    progress = 100;
    StartCoroutine(FadeOutAndDiscard(seconds));
}

Coroutine AlphaLoading::FadeOutAndDiscard(float seconds) {
    if (bg) UiTweens::Fade(bg.get(), 0.0f, seconds);
    co_yield WaitForSeconds{seconds};
    // Instance may have registered a replacement during the fade, so the handle is cleared only if
    // it still points here.
    if (instance_.get() == this) instance_ = {};
    Destroy(gameObject());
}

void AlphaLoading::ShowCustomLoadingText(const std::string& text) {
    isCustomText = true;
    if (loadingText) loadingText->SetText(text);
}

void AlphaLoading::WriteProgress() {
    if (loadingText) loadingText->SetText(std::to_string(progress) + progressSuffix);
}

void AlphaLoading::Update() {
    progress = LoadingProgress::Next(progress);
    if (!isCustomText) WriteProgress();
    shownTime += Time::deltaTime;
    // The time-out counts from the last Reset, so StartLoading gives the overlay its full time
    // again.
    if (!ending_ && shownTime > static_cast<float>(maxTimeDestroy)) EndLoading(kTimeoutFadeSeconds);
}

}  // namespace nf::shell
