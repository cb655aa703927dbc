#pragma once
// Components that keep the screens fitted to the device and small screen components shared
// by several screens: the safe-area watcher of each canvas, the scaler's width/height
// choice, the strip that keeps the interface clear of the bottom banner, show/hide switches,
// the countdown label and two colour records.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.hpp"
#include "services/remote_config.hpp"

namespace nf {

class Canvas;
class CanvasScaler;
class Text;

// ---- CanvasHelper ---------------------------------------------------------------------

class CanvasHelper : public MonoBehaviour {
public:
    static inline bool isLandscape = false;
    static std::vector<std::function<void()>>& onOrientationChange();
    static std::vector<std::function<void()>>& onResolutionChange();

    // The rectangle of the first watcher; (0, 0) with a logged error when there is none.
    static glm::vec2 GetCanvasSize();
    // The "SafeArea" rectangle of the first watcher with one; else GetCanvasSize().
    static glm::vec2 GetSafeAreaSize();
    static const std::vector<Handle<CanvasHelper>>& Watchers();
    // Whether the game runs on a phone (orientation and safe-area changes) or a desktop.
    static inline bool isMobilePlatform = false;

    static void VisitFields(FieldVisitor&, CanvasHelper&) {}

    // Re-anchors the "SafeArea" child to the screen's safe area. A zero canvas size skips.
    void ApplySafeArea();

    void Awake() override;
    void OnDestroy() override;

protected:
    void Start() override { ApplySafeArea(); }
    void Update() override;

private:
    Handle<RectTransform> rect_;
    Handle<RectTransform> safeArea_;
};

// ---- CanvasScaleMatchModifier -----------------------------------------------------------

class CanvasScaleMatchModifier : public MonoBehaviour {
public:
    glm::vec2 referenceSize{640.0f, 640.0f * 16.0f / 9.0f};
    float lastWidth = 0.0f;
    Handle<CanvasScaler> scaler;

    static void VisitFields(FieldVisitor& v, CanvasScaleMatchModifier& self);

    // 0 (match the width) unless the screen is less tall than the reference: 1. A screen
    // without size gives nothing.
    static std::optional<float> MatchFor(glm::vec2 reference, float screenWidth, float screenHeight);
    // Applies the match for the screen; a second apply at the same width changes nothing.
    void Apply(float screenWidth, float screenHeight);

    void Awake() override;
};

// ---- BannerArea -----------------------------------------------------------------------

class BannerArea : public MonoBehaviour {
public:
    static inline Handle<BannerArea> ins;
    static inline float heightDevideWidth = 0.0f;
    static constexpr float kMargin = 10.0f;

    std::vector<Handle<RectTransform>> listReposition;
    float lastRatio = -1.0f;

    static void VisitFields(FieldVisitor& v, BannerArea& self);

    // canvas width × ratio + 10.
    static float StripHeight(float canvasWidth, float ratio) { return canvasWidth * ratio + kMargin; }
    void LayOut(float ratio);
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }

    void Awake() override;

protected:
    void Update() override;
};

// ---- show / hide switches ---------------------------------------------------------------

class ObjectDisplayController : public MonoBehaviour {
public:
    std::vector<Handle<SceneObject>> listObjectsEnable;
    std::vector<Handle<SceneObject>> listObjectsDisable;
    static void VisitFields(FieldVisitor& v, ObjectDisplayController& self);
    void Show();
    void Hide();
};

enum class ObjectEnableKey {
    DEFAULT,
    NOTE_UP_MODE,
    TWO_VEXLER_MODE,
    CHALLENGE_MODE,
    PAD_LEAPS_MODE,
    SHOOTING_GAME_MODE,
    CHARACTER_TEST_MODE,
    LUCKY_STAR_BOOST_ITEM
};
// The switch's remote key ("ONOTEUP", ...).
const char* ObjectEnableKeyText(ObjectEnableKey key);

class ObjectEnableController : public MonoBehaviour {
public:
    ObjectEnableKey name = ObjectEnableKey::DEFAULT;
    int defaultValue = 1;
    static void VisitFields(FieldVisitor& v, ObjectEnableController& self);
    void Evaluate();

protected:
    void Start() override;

private:
    ScopedConnection onLoad_;   // ends with this component
};

// Deactivates its own object whenever it stops being enabled and active.
class HideOnDisable : public MonoBehaviour {
public:
    static void VisitFields(FieldVisitor&, HideOnDisable&) {}

protected:
    void OnDisable() override;
};

struct UiUtil {
    static void OpenStore();
};

struct GameColor {
    float r = 0, g = 0, b = 0, a = 1;
    GameColor() = default;
    GameColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    GameColor ScaledColor(float factor) const { return {r * factor, g * factor, b * factor, a}; }
};

struct ResultColors {
    static constexpr const char* failColor = "#FF0000";
    static constexpr const char* passColor = "#00FF00";
};

// ---- TimeCountDown --------------------------------------------------------------------

class TimeCountDown : public MonoBehaviour {
public:
    Handle<Text> text;
    bool isTimeFormat = false;
    std::string prefixTxt;
    std::string endTxt;
    float time = 0.0f;
    float updateInterval = 1.0f;
    bool isRunning = false;
    bool isUpdateText = false;
    int lastSecond = 0;
    float lastUpdateTime = 0.0f;
    std::function<void(bool)> onEnd;
    std::function<void(int)> onTick;

    static void VisitFields(FieldVisitor& v, TimeCountDown& self);

    void StartRun(int seconds, std::function<void(bool)> end, std::function<void(int)> tick);
    void Stop() { isRunning = false; }
    int GetTime() const { return static_cast<int>(time); }
    void setText(const std::string& value);
    void setUpdateTextFlag(bool on) { isUpdateText = on; }

protected:
    void Start() override;
    void Update() override;

private:
    void WriteLabel();
};

}  // namespace nf
