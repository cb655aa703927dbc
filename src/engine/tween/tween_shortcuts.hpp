#pragma once
// Tween shortcuts for engine components: each tweens one property of one component.
//
//   nf::tw::LocalMoveY(box->transform(), 2.0f, 0.5f).SetEase(nf::Ease::InOutQuad);
//   nf::tw::OrthoSize(camera, 4.0f, 0.3f);
//   nf::tw::Kill(camera);                      // every tween of that component
//
// Rules:
// - The tween's target is the component passed in, so Tweens::KillByTarget(component) (or
//   tw::Kill) stops it; the tween holds a handle to it, so once the component or its
//   object is destroyed the tween is killed without writing to it again.
// - Start values are read when the tween starts (after its delay), as for every tween.
// - Moves and scales write local values except Move/MoveX/Y/Z, which move in world space.
//   Rotations: Rotate (world) and LocalRotate take Euler angles in degrees; with
//   RotateMode::Fast each axis turns the short way (at most 180 degrees), with
//   RotateMode::FastBeyond360 it turns by exactly end - start, with RotateMode::Add it
//   turns by the given angles (relative).
// - Shakes and punches work on local values and end on the start value.
// - A null component gives a dead tween (every call on it does nothing).
// Colour, alpha, fill, slider and scroll shortcuts live with the renderers and widgets.
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/tween.hpp"

namespace nf {

class Transform;
class RectTransform;
class Camera;
class AudioSource;
class Component;

namespace tw {

enum class RotateMode { Fast, FastBeyond360, Add };

// World position.
Tween Move(Transform* t, glm::vec3 end, float duration);
Tween MoveX(Transform* t, float end, float duration);
Tween MoveY(Transform* t, float end, float duration);
Tween MoveZ(Transform* t, float end, float duration);
// Local position.
Tween LocalMove(Transform* t, glm::vec3 end, float duration);
Tween LocalMoveX(Transform* t, float end, float duration);
Tween LocalMoveY(Transform* t, float end, float duration);
Tween LocalMoveZ(Transform* t, float end, float duration);
// Local scale.
Tween Scale(Transform* t, glm::vec3 end, float duration);
Tween Scale(Transform* t, float uniformEnd, float duration);
Tween ScaleX(Transform* t, float end, float duration);
Tween ScaleY(Transform* t, float end, float duration);
// Rotation (Euler degrees).
Tween Rotate(Transform* t, glm::vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* t, glm::vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
// UI anchored position.
Tween AnchorPos(RectTransform* t, glm::vec2 end, float duration);
Tween AnchorPosX(RectTransform* t, float end, float duration);
Tween AnchorPosY(RectTransform* t, float end, float duration);
// Camera orthographic size.
Tween OrthoSize(Camera* c, float end, float duration);
// Audio source volume (0..1).
Tween Volume(AudioSource* s, float end, float duration);
// A free float from start to end, reported each update (no target; give it one with
// SetTarget or an id with SetId to kill it by those).
Tween Float(float start, float end, float duration, std::function<void(float)> onValue);

// Shakes (strength per axis; vibrato changes of direction per second; randomness 0..180).
Tween ShakePosition(Transform* t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);
Tween ShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);
Tween ShakeRotation(Transform* t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);
Tween ShakeScale(Transform* t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                 bool fadeOut = true);
Tween ShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                 bool fadeOut = true);
// Punches (towards start + punch and back; elasticity 0..1).
Tween PunchPosition(Transform* t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchScale(Transform* t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchRotation(Transform* t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

// Kills every tween whose target is the component; returns how many.
int Kill(const Component* target, bool complete = false);

}  // namespace tw
}  // namespace nf
