#pragma once
// Transforms (GLM; left-handed convention: y up, forward is +z, Euler angles in degrees applied
// z, then x, then y; positive z rotation turns +x towards +y).
//
// World values are computed from the parent chain on demand (no cached matrices). Inverse
// operations never invert a matrix: they undo rotation with the conjugate quaternion and
// divide by scale per axis, where an axis of scale 0 maps to 0 (so 2D work with a flattened
// axis never produces NaN).
//
// RectTransform keeps anchors, pivot, sizeDelta and anchoredPosition; its local position is
// derived from them and the parent's rect on every query, so a parent's size change moves
// anchored children at once. The root of a screen-overlay canvas is driven by the screen and
// the canvas scaler: it sits at the screen centre in pixels with scale = scale factor and a
// size of screen / scale factor, so world positions of overlay UI are screen pixels.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.hpp"

namespace nf {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;   // x, y = bottom-left corner
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

class Transform : public Component {
public:
    static constexpr const char* TypeName = "Transform";

    virtual glm::vec3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
    glm::vec3 localEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = FromEuler(degrees); }
    virtual glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) { localScale_ = s; }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) { SetPosition(p); SetRotation(q); }

    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::conjugate(rotation()) * d; }
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& d, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    static glm::quat FromEuler(const glm::vec3& degrees);
    // Each angle in [0, 360).
    static glm::vec3 ToEuler(const glm::quat& q);

    static void VisitFields(FieldVisitor& v, Transform& self);

    // True for a RectTransform (known without a cast: SceneObject::rectTransform() is asked
    // for every object of every layout and UI walk).
    bool isRect() const { return isRect_; }

protected:
    bool isRect_ = false;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

class RectTransform : public Transform {
public:
    static constexpr const char* TypeName = "RectTransform";
    RectTransform() { isRect_ = true; }

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};

    // In local space, relative to the pivot.
    Rect rect() const;
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Fills the parent (anchors 0..1, offsets 0).
    void Stretch();
    void SetSizeWithCurrentAnchors(int axis, float size);   // axis 0 = horizontal, 1 = vertical
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    // The world-space rectangle (axis-aligned bounds of the corners).
    Rect worldRect() const;

    glm::vec3 localPosition() const override;
    void SetLocalPosition(const glm::vec3& p) override;
    glm::vec3 localScale() const override;

    static void VisitFields(FieldVisitor& v, RectTransform& self);

private:
    Rect parentRect() const;
    bool isDrivenCanvasRoot() const;
    glm::vec2 anchorReference() const;
};

}  // namespace nf
