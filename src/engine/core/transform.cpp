/*
 * Converts points, vectors, rotations and scales between local and world space, and lays out UI
 * rectangles. World values are not cached: each query walks up the parent chain, so a change to an
 * ancestor shows at once and the cost grows with depth. RectTransform derives its local x and y
 * from its anchors and the parent's rectangle, while the root canvas of a screen-space UI takes
 * position, size and scale from the screen and the canvas.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/canvas.hpp"
#include "engine/core/object.hpp"
#include "engine/core/screen.hpp"

namespace nf {

namespace {
// An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
glm::vec3 safeDiv(const glm::vec3& v, const glm::vec3& s) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = s[i] == 0.0f ? 0.0f : v[i] / s[i];
    return r;
}
// Maps to 0 up to just under 360: -90 becomes 270. Values within 0.0001 of 360 become 0, so
// rounding noise just below zero does not show as a full turn.
float wrap360(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

// Applied to a vector, the product turns about z first, then x, then y. ToEuler relies on this
// order.
glm::quat Transform::FromEuler(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Reads the angles from the matrix of FromEuler's y-x-z product, where row 1, column 2 is -sin(x).
// The angles may differ from those put in: (120, 0, 0) comes back as (60, 180, 180), which is the
// same rotation.
glm::vec3 Transform::ToEuler(const glm::quat& qIn) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the value slightly past 1, where asin would return NaN.
    float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // With x at 90 degrees up or down, y and z turn about the same axis and cannot be told
        // apart, so z is set to 0 and y takes the whole turn.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.0f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Transform* Transform::parent() const {
    SceneObject* o = gameObject();
    return o && o->parent() ? o->parent()->transform() : nullptr;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // Scale, then rotation, then translation; the inverse below undoes them in the opposite order.
    glm::vec3 inParent = localPosition() + localRotation_ * (localScale() * p);
    Transform* par = parent();
    return par ? par->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& w) const {
    Transform* par = parent();
    // The outermost ancestor is undone first, so the recursion comes before this node's own step.
    glm::vec3 q = par ? par->InverseTransformPoint(w) : w;
    // The conjugate equals the inverse only for a unit quaternion, which is why the rotation
    // setters here normalize.
    return safeDiv(glm::conjugate(localRotation_) * (q - localPosition()), localScale());
}

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    glm::vec3 inParent = localRotation_ * (localScale() * v);
    Transform* par = parent();
    return par ? par->TransformVector(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    Transform* par = parent();
    glm::vec3 q = par ? par->InverseTransformVector(v) : v;
    return safeDiv(glm::conjugate(localRotation_) * q, localScale());
}

glm::vec3 Transform::position() const {
    Transform* par = parent();
    // The node's own position is already in parent space, so only the parent's transform is
    // applied.
    return par ? par->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(const glm::vec3& w) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(w) : w);
}

glm::quat Transform::rotation() const {
    Transform* par = parent();
    return par ? par->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& w) {
    Transform* par = parent();
    localRotation_ = glm::normalize(par ? glm::conjugate(par->rotation()) * w : w);
}

// Multiplies scales axis by axis and ignores rotations, so it is only approximate below a rotated,
// unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    Transform* par = parent();
    return par ? par->lossyScale() * localScale() : localScale();
}

void Transform::Translate(const glm::vec3& d, bool worldSpace) {
    if (worldSpace) SetPosition(position() + d);
    else SetPosition(position() + TransformDirection(d));
}

void Transform::Rotate(const glm::vec3& euler, bool worldSpace) {
    glm::quat q = FromEuler(euler);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace) SetRotation(q * rotation());
    else localRotation_ = glm::normalize(localRotation_ * q);
}

void Transform::SetParent(Transform* p, bool stays) {
    if (gameObject()) gameObject()->SetParent(p ? p->gameObject() : nullptr, stays);
}
int Transform::childCount() const { return gameObject() ? gameObject()->childCount() : 0; }
Transform* Transform::GetChild(int i) const {
    SceneObject* c = gameObject() ? gameObject()->GetChild(i) : nullptr;
    return c ? c->transform() : nullptr;
}
Transform* Transform::Find(std::string_view path) const {
    SceneObject* c = gameObject() ? gameObject()->FindChild(path) : nullptr;
    return c ? c->transform() : nullptr;
}
int Transform::GetSiblingIndex() const { return gameObject() ? gameObject()->GetSiblingIndex() : 0; }
void Transform::SetSiblingIndex(int i) { if (gameObject()) gameObject()->SetSiblingIndex(i); }
void Transform::SetAsLastSibling() { if (gameObject()) gameObject()->SetAsLastSibling(); }
void Transform::SetAsFirstSibling() { if (gameObject()) gameObject()->SetAsFirstSibling(); }

void Transform::VisitFields(FieldVisitor& v, Transform& self) {
    // Local values, as a scene file states them. Euler angles are the readable form.
    glm::vec3 pos = self.localPosition(), euler = self.localEulerAngles(), scale = self.localScale_;
    glm::vec3 p0 = pos, e0 = euler;
    v.field("localPosition", pos);
    v.field("localEulerAngles", euler);
    v.field("localScale", scale);
    if (pos != p0) self.SetLocalPosition(pos);
    // Written back only if the visitor changed it. Converting to angles and back can alter the
    // quaternion slightly, so merely dumping the fields must not touch it.
    if (euler != e0) self.SetLocalEulerAngles(euler);
    self.localScale_ = scale;
}

// ---------------------------------------------------------------- RectTransform
bool RectTransform::isDrivenCanvasRoot() const {
    SceneObject* o = gameObject();
    if (!o) return false;
    Canvas* c = o->GetComponent<Canvas>();
    return c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace;
}

Rect RectTransform::parentRect() const {
    Transform* p = parent();
    if (auto* pr = dynamic_cast<RectTransform*>(p)) return pr->rect();
    return Rect{};
}

Rect RectTransform::rect() const {
    glm::vec2 size;
    if (isDrivenCanvasRoot()) {
        float s = gameObject()->GetComponent<Canvas>()->scaleFactor();
        size = glm::vec2(float(Screen::width()), float(Screen::height())) / (s > 0 ? s : 1.0f);
        return Rect{-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    Rect pr = parentRect();
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 800 *
    // 0.5 + 20 = 420. The result is relative to the pivot, so a pivot of 0.5 puts the left edge at
    // -210.
    size = pr.size() * (anchorMax - anchorMin) + sizeDelta;
    return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The point in the parent's space that anchoredPosition is measured from: the pivot's place
// between the two anchors.
glm::vec2 RectTransform::anchorReference() const {
    Rect pr = parentRect();
    return pr.min() + pr.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

glm::vec3 RectTransform::localPosition() const {
    // The screen centre, matching rect(), which centres a driven root on its origin.
    if (isDrivenCanvasRoot()) return {Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f};
    glm::vec2 xy = anchorReference() + anchoredPosition;
    return {xy.x, xy.y, localPosition_.z};
}

void RectTransform::SetLocalPosition(const glm::vec3& p) {
    // A driven root ignores the write, as its position comes from the screen.
    if (isDrivenCanvasRoot()) return;
    anchoredPosition = glm::vec2(p.x, p.y) - anchorReference();
    localPosition_.z = p.z;
}

glm::vec3 RectTransform::localScale() const {
    if (isDrivenCanvasRoot()) {
        float s = gameObject()->GetComponent<Canvas>()->scaleFactor();
        return {s, s, 1.0f};
    }
    return localScale_;
}

// Moves the lower-left edges and keeps the upper-right ones. With width 100, pivot 0.5 and a shift
// of 10, the size drops to 90 and the position rises by 5: the left edge goes from -50 to -40 and
// the right stays at 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += d * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += d * pivot;
}

// Fills the parent exactly whatever the pivot, because the reference point moves with it.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

// Solves the size formula of rect() for sizeDelta. The axis must be 0 for width or 1 for height,
// as it also indexes the vectors.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = parentRect();
    float parentSize = axis == 0 ? pr.width : pr.height;
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

// Corners run from lower left to upper left, upper right and lower right, as seen in local space.
void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    Rect r = rect();
    out[0] = TransformPoint({r.x, r.y, 0});
    out[1] = TransformPoint({r.x, r.y + r.height, 0});
    out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = TransformPoint({r.x + r.width, r.y, 0});
}

// The axis-aligned box around the corners, so a rotated rectangle gives a larger box than its own
// size; z is dropped.
Rect RectTransform::worldRect() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::VisitFields(FieldVisitor& v, RectTransform& self) {
    glm::vec3 euler = self.localEulerAngles(), e0 = euler;
    float z = self.localPosition_.z;
    v.field("localEulerAngles", euler);
    // Uses the stored scale, since localScale() would give a driven root's canvas factor instead.
    v.field("localScale", self.localScale_);
    v.field("localZ", z);
    if (euler != e0) self.SetLocalEulerAngles(euler);
    self.localPosition_.z = z;
    v.field("anchorMin", self.anchorMin);
    v.field("anchorMax", self.anchorMax);
    v.field("pivot", self.pivot);
    v.field("sizeDelta", self.sizeDelta);
    v.field("anchoredPosition", self.anchoredPosition);
}

}  // namespace nf
