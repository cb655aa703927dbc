#pragma once
// Small components the screens carry: the quit dialog (Escape opens it), the version label
// and the frame-rate label.
#include "engine/core/engine.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"

namespace nf {

class ExitGamePopup : public MonoBehaviour {
public:
    Handle<Button> btnYes;
    Handle<Button> btnNo;
    Handle<SceneObject> gShow;

    static void VisitFields(FieldVisitor& v, ExitGamePopup& self) {
        v.field("btnYes", self.btnYes);
        v.field("btnNo", self.btnNo);
        v.field("gShow", self.gShow);
    }
    void Awake() override;
    void Update() override;
    void Show();
    void Hide();
};

class GameVersionInfo : public MonoBehaviour {
public:
    Handle<Text> gameVersionText;
    static void VisitFields(FieldVisitor& v, GameVersionInfo& self) { v.field("gameVersionText", self.gameVersionText); }
    void Start() override;
};

class FpsCounter : public MonoBehaviour {
public:
    static FpsCounter* ins();
    // Whether the frame-rate label shows (the player's setting).
    static inline bool showFpsSetting = false;

    Handle<Text> _fpsText;
    float _hudRefreshRate = 1.0f;
    float nextRefreshTime = 0.0f;

    static void VisitFields(FieldVisitor& v, FpsCounter& self) {
        v.field("_fpsText", self._fpsText);
        v.field("_hudRefreshRate", self._hudRefreshRate);
    }
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void ShowFPS(bool show);
    // "FPS: " and the whole part of 1 / frameSeconds.
    static std::string FormatFps(float frameSeconds);
};

void RegisterSmallScreenComponents();

}  // namespace nf
