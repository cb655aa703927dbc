#include "shell/show_animations.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/tween/tween_shortcuts.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_tweens.hpp"

namespace nf {
namespace {

constexpr float kShakeStrength = 10.0f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 45.0f;

template <class Self>
void VisitPose(FieldVisitor& v, Self& self) {
    v.field("timeAnim", self.timeAnim);
    v.field("maxZoom", self.maxZoom);
    v.field("minZoom", self.minZoom);
    v.field("maxWidth", self.maxWidth);
    v.field("maxHeight", self.maxHeight);
}

template <class E>
void VisitType(FieldVisitor& v, E& type, int last) {
    int t = static_cast<int>(type);
    v.field("showAnimType", t);
    if (t < 0 || t > last) t = 1;
    type = static_cast<E>(t);
}

int Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

// ---- ShowAnimation ------------------------------------------------------------------------

void ShowAnimation::VisitFields(FieldVisitor& v, ShowAnimation& self) {
    VisitType(v, self.showAnimType, static_cast<int>(ShowAnimType::FADE));
    VisitPose(v, self);
    v.field("delayTime", self.delayTime);
}

void ShowAnimation::Awake() {
    shownScale = gameObject()->transform()->localScale();
    animTarget = gameObject()->rectTransform();
    if (!animTarget) return;
    shownPosition = animTarget->anchoredPosition;
    ToHidden(0.0f, false);
}

void ShowAnimation::ToHidden(float seconds, bool fadeOut) {
    RectTransform* t = animTarget.get();
    if (!t) return;
    const glm::vec2 p = shownPosition;
    if (seconds <= 0.0f) {
        SetHiddenPose();
        return;
    }
    switch (showAnimType) {
        case ShowAnimType::ZOOM_IN: tw::Scale(t, shownScale * maxZoom, seconds); break;
        case ShowAnimType::ZOOM_OUT: tw::Scale(t, shownScale * minZoom, seconds); break;
        case ShowAnimType::SHAKE: break;
        case ShowAnimType::MOVE_FROM_BOTTOM: tw::AnchorPosY(t, p.y - maxHeight, seconds); break;
        case ShowAnimType::MOVE_FROM_TOP: tw::AnchorPosY(t, p.y + maxHeight, seconds); break;
        case ShowAnimType::MOVE_FROM_LEFT: tw::AnchorPosX(t, p.x - maxWidth, seconds); break;
        case ShowAnimType::MOVE_FROM_RIGHT: tw::AnchorPosX(t, p.x + maxWidth, seconds); break;
        case ShowAnimType::FADE:
            if (Image* img = gameObject()->GetComponent<Image>()) UiTweens::Fade(img, fadeOut ? 0.0f : 1.0f, seconds);
            break;
    }
}

void ShowAnimation::SetHiddenPose() {
    RectTransform* t = animTarget.get();
    const glm::vec2 p = shownPosition;
    switch (showAnimType) {
        case ShowAnimType::ZOOM_IN: t->SetLocalScale(shownScale * maxZoom); break;
        case ShowAnimType::ZOOM_OUT: t->SetLocalScale(shownScale * minZoom); break;
        case ShowAnimType::SHAKE: break;
        case ShowAnimType::MOVE_FROM_BOTTOM: t->anchoredPosition.y = p.y - maxHeight; break;
        case ShowAnimType::MOVE_FROM_TOP: t->anchoredPosition.y = p.y + maxHeight; break;
        case ShowAnimType::MOVE_FROM_LEFT: t->anchoredPosition.x = p.x - maxWidth; break;
        case ShowAnimType::MOVE_FROM_RIGHT: t->anchoredPosition.x = p.x + maxWidth; break;
        case ShowAnimType::FADE:
            if (Image* img = gameObject()->GetComponent<Image>()) img->color.a = 1.0f;   // full opacity, as found
            break;
    }
}

void ShowAnimation::OnEnable() {
    RectTransform* t = animTarget.get();
    if (!t) return;
    auto delayed = [this](Tween tween) { tween.SetDelay(delayTime); };
    switch (showAnimType) {
        case ShowAnimType::ZOOM_IN:
        case ShowAnimType::ZOOM_OUT: delayed(tw::Scale(t, shownScale, timeAnim)); break;
        case ShowAnimType::SHAKE:
            delayed(tw::ShakeRotation(t, timeAnim, glm::vec3(kShakeStrength), kShakeVibrato, kShakeRandomness, true));
            break;
        case ShowAnimType::MOVE_FROM_BOTTOM:
        case ShowAnimType::MOVE_FROM_TOP: delayed(tw::AnchorPosY(t, shownPosition.y, timeAnim)); break;
        case ShowAnimType::MOVE_FROM_LEFT:
        case ShowAnimType::MOVE_FROM_RIGHT: delayed(tw::AnchorPosX(t, shownPosition.x, timeAnim)); break;
        case ShowAnimType::FADE:
            if (Image* img = gameObject()->GetComponent<Image>()) delayed(UiTweens::Fade(img, 1.0f, timeAnim));
            break;
    }
}

void ShowAnimation::OnDisable() {
    if (!animTarget) return;
    tw::Kill(animTarget.get());
    ToHidden(0.0f, false);
}

void ShowAnimation::HideAnimation() { ToHidden(timeAnim, true); }

// ---- ShowAnimationTranform ----------------------------------------------------------------

void ShowAnimationTranform::VisitFields(FieldVisitor& v, ShowAnimationTranform& self) {
    VisitType(v, self.showAnimType, static_cast<int>(ShowTransformAnimType::MOVE_FROM_RIGHT));
    VisitPose(v, self);
}

void ShowAnimationTranform::Awake() {
    Transform* t = gameObject()->transform();
    shownScale = t->localScale();
    shownPosition = {t->localPosition().x, t->localPosition().y};
    OnDisable();
}

void ShowAnimationTranform::OnEnable() {
    Transform* t = gameObject()->transform();
    switch (showAnimType) {
        case ShowTransformAnimType::ZOOM_IN:
        case ShowTransformAnimType::ZOOM_OUT: tw::Scale(t, shownScale, timeAnim); break;
        case ShowTransformAnimType::SHAKE:
            tw::ShakeRotation(t, timeAnim, glm::vec3(kShakeStrength), kShakeVibrato, kShakeRandomness, true);
            break;
        case ShowTransformAnimType::MOVE_FROM_BOTTOM:
        case ShowTransformAnimType::MOVE_FROM_TOP: tw::LocalMoveY(t, shownPosition.y, timeAnim); break;
        case ShowTransformAnimType::MOVE_FROM_LEFT:
        case ShowTransformAnimType::MOVE_FROM_RIGHT: tw::LocalMoveX(t, shownPosition.x, timeAnim); break;
    }
}

void ShowAnimationTranform::OnDisable() {
    Transform* t = gameObject()->transform();
    tw::Kill(t);
    glm::vec3 pos = t->localPosition();
    switch (showAnimType) {
        case ShowTransformAnimType::ZOOM_IN: t->SetLocalScale(shownScale * maxZoom); return;
        case ShowTransformAnimType::ZOOM_OUT: t->SetLocalScale(shownScale * minZoom); return;
        case ShowTransformAnimType::SHAKE: return;
        case ShowTransformAnimType::MOVE_FROM_BOTTOM: pos.y = shownPosition.y - maxHeight; break;
        case ShowTransformAnimType::MOVE_FROM_TOP: pos.y = shownPosition.y + maxHeight; break;
        case ShowTransformAnimType::MOVE_FROM_LEFT: pos.x = shownPosition.x - maxWidth; break;
        case ShowTransformAnimType::MOVE_FROM_RIGHT: pos.x = shownPosition.x + maxWidth; break;
    }
    t->SetLocalPosition(pos);
}

// ---- TextAnimation ------------------------------------------------------------------------

void TextAnimation::VisitFields(FieldVisitor& v, TextAnimation& self) {
    v.field("textUI", self.textUI);
    v.field("isPlayAnimation", self.isPlayAnimation);
    v.field("autoHideWhenFinish", self.autoHideWhenFinish);
}

int TextAnimation::Utf16Length(const std::string& text) {
    int units = 0;
    for (size_t i = 0; i < text.size();) {
        const int n = Utf8Length(static_cast<unsigned char>(text[i]));
        units += n == 4 ? 2 : 1;
        i += static_cast<size_t>(n);
    }
    return units;
}

std::string TextAnimation::RevealPrefix(const std::string& text, int visible) {
    std::string out;
    int shown = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {   // a tag goes in whole and takes no time
                out.append(text, i, close - i + 1);
                i = close + 1;
                continue;
            }
        }
        if (shown >= visible) break;
        const size_t n = std::min(static_cast<size_t>(Utf8Length(static_cast<unsigned char>(text[i]))), text.size() - i);
        out.append(text, i, n);
        i += n;
        ++shown;
    }
    return out;
}

void TextAnimation::Play(const std::string& text) {
    gameObject()->SetActive(true);
    if (!textUI) return;
    if (!isPlayAnimation) {
        textUI->SetText(text);
        return;
    }
    textUI->SetText("");
    tw::Kill(textUI.get());
    const int length = Utf16Length(text);
    Handle<TextAnimation> self(this);
    Handle<Text> label = textUI;
    tw::Float(0.0f, static_cast<float>(length), kSecondsPerChar * static_cast<float>(length),
              [label, text](float v) {
                  if (label) label->SetText(RevealPrefix(text, static_cast<int>(std::floor(v))));
              })
        .SetTarget(textUI.get())
        .OnComplete([self, label, text] {
            if (label) label->SetText(text);
            if (self && self->autoHideWhenFinish) self->gameObject()->SetActive(false);
        });
}

}  // namespace nf
