#pragma once
// The two full-screen loading overlays. Both survive scene changes, both show a percentage
// that creeps forward by random steps (it measures nothing; it shows the game is alive) and
// both can show a caller's text instead.
//
// - SceneLoading: the scene-change overlay; shows at once with a random loading picture and
//   hides animTime seconds after EndLoading; the object stays for the next use.
// - AlphaLoading: the fading overlay around adverts and preparations; discarded after each
//   use (and at the latest maxTimeDestroy seconds after it was shown).
//
// The lower folders reach them through the shell port (ShellBridge, registered with the
// shell's components).
#include <array>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/ui_event.hpp"

namespace nf {
class Image;
class Text;
}  // namespace nf

namespace nf::shell {

// The creeping percentage both overlays show.
struct LoadingProgress {
    static constexpr std::array<int, 18> progressSteps{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5};
    static constexpr int kCap = 99;
    // One frame's step: progress + a random entry, never past 99 (nothing above 98).
    static int Next(int progress);
};

class SceneLoading : public MonoBehaviour {
public:
    static constexpr const char* kTemplate = "SceneLoadingCanvas";
    static constexpr const char* kHideLog = "On hide sceneloading";

    Handle<Text> loadingText;
    int progress = 0;
    std::string progressSuffix = "%";
    bool isCustomText = false;
    Handle<SceneObject> bg;
    Handle<SceneObject> content;
    Handle<Image> loadingImage;
    std::vector<std::string> loadingSprites;
    float animTime = 0.2f;
    UiEvent<> onHide;

    static void VisitFields(FieldVisitor& v, SceneLoading& self);

    // The registered overlay, made from its template (kept across scenes) when there is none.
    static SceneLoading* Instance();
    static SceneLoading* Current() { return instance_.get(); }

    void StartLoading();
    void EndLoading();
    void ShowCustomLoadingText(const std::string& text);
    bool isShown() const { return bg && bg->activeSelf(); }

    void Awake() override;

protected:
    void Start() override {
        if (!isCustomText) WriteProgress();
    }
    void Update() override;

private:
    friend struct OverlayReset;
    void WriteProgress();
    void SetShown(bool on);
    Coroutine Hide();
    RoutineHandle hide_;
    static inline Handle<SceneLoading> instance_;
};

class AlphaLoading : public MonoBehaviour {
public:
    static constexpr const char* kTemplate = "AlphaLoadingCanvas";
    static constexpr float kTimeoutFadeSeconds = 0.5f;

    Handle<Text> loadingText;
    int progress = 0;
    std::string progressSuffix = "%";
    bool isCustomText = false;
    Handle<Image> bg;
    float shownTime = 0.0f;
    int maxTimeDestroy = 999999;

    static void VisitFields(FieldVisitor& v, AlphaLoading& self);

    static AlphaLoading* Instance();
    static AlphaLoading* Current() { return instance_.get(); }

    void StartLoading(float seconds);
    void EndLoading(float seconds);
    void ShowCustomLoadingText(const std::string& text);
    bool isEnding() const { return ending_; }

    void Awake() override;

protected:
    void Start() override { Reset(); }
    void Update() override;

private:
    friend struct OverlayReset;
    void Reset();
    void WriteProgress();
    Coroutine FadeOutAndDiscard(float seconds);
    bool ending_ = false;
    static inline Handle<AlphaLoading> instance_;
};

}  // namespace nf::shell
