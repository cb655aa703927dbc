#pragma once
// UI canvas data and the canvas scaler's math. The renderer (elsewhere) draws canvases in
// sortingOrder order; this part only answers layout questions.
#include "engine/core/object.hpp"

namespace nf {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    static constexpr const char* TypeName = "Canvas";
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;

    // No Canvas on any ancestor.
    bool isRootCanvas() const;
    // The scaler's factor on this object (1 without a scaler).
    float scaleFactor() const;
    // The root canvas above (or at) this object.
    Canvas* rootCanvas() const;
    // The active and enabled canvases, in scene order (kept by OnEnable/OnDisable: no walk).
    static std::vector<Canvas*> enabledCanvases();

    static void VisitFields(FieldVisitor& v, Canvas& self);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Behaviour {
public:
    static constexpr const char* TypeName = "CanvasScaler";
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float constantScaleFactor = 1.0f;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    // 0 = match width, 1 = match height; blended logarithmically in between.
    float matchWidthOrHeight = 0.0f;

    float ScaleFactorFor(glm::vec2 screenSize) const;
    static void VisitFields(FieldVisitor& v, CanvasScaler& self);
};

}  // namespace nf
