#pragma once
// Tween shortcuts for UI components. Each tween has the component as its target (for
// Tweens::KillByTarget(component)) and dies with it (liveness through a handle).
//
//   nf::UiTweens::FillAmount(fillImage, 0.4f, 0.5f);
//   nf::UiTweens::Value(iconSlider, 0.6f, 0.5f).SetEase(nf::Ease::OutQuad);
//   nf::UiTweens::Fade(group, 0.0f, 0.3f).OnComplete([...] { ... });
#include <glm/vec2.hpp>

#include "engine/core/color.hpp"
#include "engine/tween/tween.hpp"

namespace nf {

class Graphic;
class CanvasGroup;
class Image;
class Slider;
class ScrollRect;

struct UiTweens {
    // Colour (all four channels) and alpha of an Image, RawImage or Text.
    static Tween ColorTo(Graphic* g, const Color& end, float duration);
    static Tween Fade(Graphic* g, float alpha, float duration);
    static Tween Fade(CanvasGroup* g, float alpha, float duration);
    static Tween FillAmount(Image* image, float end, float duration);
    // Slider value (listeners notified as it moves); snapping rounds every step.
    static Tween Value(Slider* slider, float end, float duration, bool snapping = false);
    static Tween NormalizedPosition(ScrollRect* s, glm::vec2 end, float duration);
    static Tween HorizontalNormalizedPosition(ScrollRect* s, float end, float duration);
    static Tween VerticalNormalizedPosition(ScrollRect* s, float end, float duration);
};

}  // namespace nf
