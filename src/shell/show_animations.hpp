#pragma once
// Entry animations that run whenever their object is enabled (a rect-transform variant for
// screen widgets and a transform variant for scene objects). The typewriter text is
// TextAnimation (gameplay/text_animation.hpp).
//
// FADE's hidden pose is full opacity (so enabling shows no visible fade;
// HideAnimation fades to transparent).
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.hpp"

namespace nf {

class Text;

enum class ShowAnimType { ZOOM_IN, ZOOM_OUT, SHAKE, MOVE_FROM_BOTTOM, MOVE_FROM_TOP, MOVE_FROM_LEFT, MOVE_FROM_RIGHT, FADE };
enum class ShowTransformAnimType { ZOOM_IN, ZOOM_OUT, SHAKE, MOVE_FROM_BOTTOM, MOVE_FROM_TOP, MOVE_FROM_LEFT, MOVE_FROM_RIGHT };

// The pose parameters both variants share.
struct ShowPose {
    float timeAnim = 0.5f;
    float maxZoom = 5.0f;
    float minZoom = 0.0f;
    float maxWidth = 3000.0f;
    float maxHeight = 3000.0f;
};

class ShowAnimation : public MonoBehaviour, public ShowPose {
public:
    ShowAnimType showAnimType = ShowAnimType::ZOOM_OUT;
    float delayTime = 0.0f;
    glm::vec3 shownScale{1.0f};
    glm::vec2 shownPosition{0.0f};
    Handle<RectTransform> animTarget;

    static void VisitFields(FieldVisitor& v, ShowAnimation& self);

    void HideAnimation();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Tweens to the hidden pose over `seconds` (0: at once).
    void ToHidden(float seconds, bool fadeOut);
    void SetHiddenPose();
};

class ShowAnimationTranform : public MonoBehaviour, public ShowPose {
public:
    ShowTransformAnimType showAnimType = ShowTransformAnimType::ZOOM_OUT;
    glm::vec3 shownScale{1.0f};
    glm::vec2 shownPosition{0.0f};

    static void VisitFields(FieldVisitor& v, ShowAnimationTranform& self);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace nf
