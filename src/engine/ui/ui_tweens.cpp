/*
 * Builds tweens that animate a UI component's colour, alpha, fill, value or scroll position. Each
 * function wraps the component in a handle and gives Tweens::To a getter, a setter, an end value
 * and a duration, then attaches the component as target together with a liveness check from Alive.
 * The callbacks reach the component only through the handle, so one destroyed midway is not
 * touched.
 */
#include "engine/ui/ui_tweens.hpp"

#include <cmath>

#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"

namespace nf {

namespace {
// The returned function holds its own copy of the handle, so it stays valid after the function
// that created the tween has returned.
template <class T>
std::function<bool()> Alive(const Handle<T>& h) {
    return [h] { return static_cast<bool>(h); };
}
}  // namespace

Tween UiTweens::ColorTo(Graphic* g, const Color& end, float duration) {
    // The raw pointer serves only to build the handle and name the target. The lambdas run later,
    // when it may dangle, so they capture `h` by value.
    Handle<Graphic> h(g);
    return Tweens::To([h]() -> glm::vec4 {
                          // Colour travels as a vec4 in r, g, b, a order, and the setter unpacks
                          // it in the same order. Zero is just a filler for when the component is
                          // gone.
                          if (Graphic* x = h.get()) return {x->color.r, x->color.g, x->color.b, x->color.a};
                          return glm::vec4(0.0f);
                      },
                      [h](glm::vec4 c) {
                          if (Graphic* x = h.get()) x->color = Color{c.r, c.g, c.b, c.a};
                      },
                      glm::vec4{end.r, end.g, end.b, end.a}, duration)
        .SetTarget(g, Alive(h));
}

Tween UiTweens::Fade(Graphic* g, float alpha, float duration) {
    Handle<Graphic> h(g);
    return Tweens::To([h] { return h ? h->color.a : 0.0f; },
                      [h](float a) {
                          // Writes alpha alone, leaving red, green and blue to whatever else
                          // changes them.
                          if (Graphic* x = h.get()) x->color.a = a;
                      },
                      alpha, duration)
        .SetTarget(g, Alive(h));
}

Tween UiTweens::Fade(CanvasGroup* g, float alpha, float duration) {
    Handle<CanvasGroup> h(g);
    return Tweens::To([h] { return h ? h->alpha : 0.0f; },
                      [h](float a) {
                          if (CanvasGroup* x = h.get()) x->alpha = a;
                      },
                      alpha, duration)
        .SetTarget(g, Alive(h));
}

Tween UiTweens::FillAmount(Image* image, float end, float duration) {
    Handle<Image> h(image);
    return Tweens::To([h] { return h ? h->fillAmount : 0.0f; },
                      [h](float v) {
                          // Goes through the setter, not the field that the getter reads, so
                          // whatever SetFillAmount does on a change happens at each step.
                          if (Image* x = h.get()) x->SetFillAmount(v);
                      },
                      end, duration)
        .SetTarget(image, Alive(h));
}

Tween UiTweens::Value(Slider* slider, float end, float duration, bool snapping) {
    Handle<Slider> h(slider);
    return Tweens::To([h] { return h ? h->value() : 0.0f; },
                      [h, snapping](float v) {
                          // Snapping rounds only what the slider receives: a step of 2.4 sets 2
                          // and a step of 2.5 sets 3. The end value is rounded too, so an `end` of
                          // 0.6 lands on 1.
                          if (Slider* x = h.get()) x->SetValue(snapping ? std::round(v) : v);
                      },
                      end, duration)
        .SetTarget(slider, Alive(h));
}

// Moves both axes in one tween. The two functions below each drive a single axis through its own
// getter and setter, for when the other should be left alone.
Tween UiTweens::NormalizedPosition(ScrollRect* s, glm::vec2 end, float duration) {
    Handle<ScrollRect> h(s);
    return Tweens::To([h] { return h ? h->normalizedPosition() : glm::vec2(0.0f); },
                      [h](glm::vec2 v) {
                          if (ScrollRect* x = h.get()) x->SetNormalizedPosition(v);
                      },
                      end, duration)
        .SetTarget(s, Alive(h));
}

Tween UiTweens::HorizontalNormalizedPosition(ScrollRect* s, float end, float duration) {
    Handle<ScrollRect> h(s);
    return Tweens::To([h] { return h ? h->horizontalNormalizedPosition() : 0.0f; },
                      [h](float v) {
                          if (ScrollRect* x = h.get()) x->SetHorizontalNormalizedPosition(v);
                      },
                      end, duration)
        .SetTarget(s, Alive(h));
}

Tween UiTweens::VerticalNormalizedPosition(ScrollRect* s, float end, float duration) {
    Handle<ScrollRect> h(s);
    return Tweens::To([h] { return h ? h->verticalNormalizedPosition() : 0.0f; },
                      [h](float v) {
                          if (ScrollRect* x = h.get()) x->SetVerticalNormalizedPosition(v);
                      },
                      end, duration)
        .SetTarget(s, Alive(h));
}

}  // namespace nf
