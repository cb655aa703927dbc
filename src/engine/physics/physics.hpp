#pragma once
// Physics, as much as the game needs: 2D and 3D colliders with trigger callbacks, pointer
// hit tests, ray casts and sphere overlaps against layered colliders, and rigid bodies that
// fall under gravity. Bodies do not collide with each other (no contact response).
//
// Scene-file fields:
//   BoxCollider2D: "offset", "size", "isTrigger"     CircleCollider2D: "offset", "radius", "isTrigger"
//   BoxCollider: "center", "size", "isTrigger"       SphereCollider: "center", "radius", "isTrigger"
//   PlaneCollider: "center", "isTrigger" (an endless two-sided plane through the centre,
//                  normal along the object's up axis)
//   Rigidbody: "isKinematic", "useGravity", "velocity", "mass", "drag"
//
// Rules:
// - Colliders follow their transforms: world position, rotation and scale are read at each
//   query (2D shapes use x, y and the rotation about z; a circle or sphere radius scales by
//   the largest axis of the scale).
// - Only colliders that are active and enabled take part. Layers are the object's layer;
//   a layer mask has bit (1 << layer) per layer. Queries include trigger colliders.
// - Each fixed step (0.02 s) runs, in order: rigid bodies (gravity, drag, velocity; kinematic
//   bodies are left alone), then triggers. A pair of overlapping colliders of which at
//   least one is a trigger enters once when it starts to overlap and exits once when it
//   stops (also when one of them is disabled, deactivated or destroyed: only live objects
//   are told). Enter and exit go to every ITriggerListener2D (ITriggerListener for 3D) on
//   both objects, first those of the collider that registered first. 2D and 3D colliders
//   never meet.
// - OverlapPoint returns the collider nearest the camera (the lowest world z), the first
//   registered of equal z; OverlapPointAll returns them all in that order. Raycast returns
//   the nearest hit; a ray starting inside a solid hits it at distance 0.
// - Returned collider pointers are valid for the current call; RaycastHit keeps a handle.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/camera.hpp"
#include "engine/core/component.hpp"
#include "engine/physics/geometry.hpp"

namespace nf {

// Layer names (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI";
// others are set by the game) and masks.
struct Layers {
    static constexpr int AllLayers = ~0;
    static constexpr int Mask(int layer) { return layer >= 0 && layer < 32 ? int(1u << layer) : 0; }
    static int NameToLayer(const std::string& name);   // -1 when unknown
    static std::string LayerToName(int layer);         // "" when unnamed
    static void SetLayerName(int layer, const std::string& name);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(const std::vector<std::string>& names);
};

class Collider2D;
class Collider;
class Rigidbody;

// Implemented by components that want trigger contacts of their object's 2D colliders.
class ITriggerListener2D {
public:
    virtual ~ITriggerListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

// The same for 3D colliders.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
};

// ---- 2D ------------------------------------------------------------------------------------
class Collider2D : public Behaviour {
public:
    glm::vec2 offset{0.0f};
    bool isTrigger = false;

    static void VisitFields(FieldVisitor& v, Collider2D& c) {
        v.field("offset", c.offset);
        v.field("isTrigger", c.isTrigger);
    }

    virtual bool OverlapPoint(glm::vec2 worldPoint) const = 0;
    virtual bool Overlaps(const Collider2D& other) const = 0;
    // Centre of the shape in world space.
    glm::vec3 worldCenter() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
public:
    static constexpr const char* TypeName = "BoxCollider2D";
    glm::vec2 size{1.0f};
    static void VisitFields(FieldVisitor& v, BoxCollider2D& c) {
        Collider2D::VisitFields(v, c);
        v.field("size", c.size);
    }
    geom::Box2D WorldShape() const;
    bool OverlapPoint(glm::vec2 p) const override;
    bool Overlaps(const Collider2D& other) const override;
};

class CircleCollider2D : public Collider2D {
public:
    static constexpr const char* TypeName = "CircleCollider2D";
    float radius = 0.5f;
    static void VisitFields(FieldVisitor& v, CircleCollider2D& c) {
        Collider2D::VisitFields(v, c);
        v.field("radius", c.radius);
    }
    geom::Circle2D WorldShape() const;
    bool OverlapPoint(glm::vec2 p) const override;
    bool Overlaps(const Collider2D& other) const override;
};

struct Physics2D {
    static Collider2D* OverlapPoint(glm::vec2 worldPoint, int layerMask = Layers::AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(glm::vec2 worldPoint, int layerMask = Layers::AllLayers);
    // The collider under a screen point seen through camera (the main camera when null).
    static Collider2D* OverlapScreenPoint(glm::vec2 screenPoint, const Camera* camera = nullptr,
                                          int layerMask = Layers::AllLayers);
};

// ---- 3D ------------------------------------------------------------------------------------
class Collider : public Behaviour {
public:
    glm::vec3 center{0.0f};
    bool isTrigger = false;

    static void VisitFields(FieldVisitor& v, Collider& c) {
        v.field("center", c.center);
        v.field("isTrigger", c.isTrigger);
    }

    virtual std::optional<geom::Hit> Raycast(const geom::Ray& ray, float maxDistance) const = 0;
    virtual bool Overlaps(const geom::Sphere& s) const = 0;
    virtual bool Overlaps(const Collider& other) const = 0;
    // The rigid body on this object or its nearest ancestor (null when none).
    Rigidbody* attachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider : public Collider {
public:
    static constexpr const char* TypeName = "BoxCollider";
    glm::vec3 size{1.0f};
    static void VisitFields(FieldVisitor& v, BoxCollider& c) {
        Collider::VisitFields(v, c);
        v.field("size", c.size);
    }
    geom::Box WorldShape() const;
    std::optional<geom::Hit> Raycast(const geom::Ray& ray, float maxDistance) const override;
    bool Overlaps(const geom::Sphere& s) const override;
    bool Overlaps(const Collider& other) const override;
};

class SphereCollider : public Collider {
public:
    static constexpr const char* TypeName = "SphereCollider";
    float radius = 0.5f;
    static void VisitFields(FieldVisitor& v, SphereCollider& c) {
        Collider::VisitFields(v, c);
        v.field("radius", c.radius);
    }
    geom::Sphere WorldShape() const;
    std::optional<geom::Hit> Raycast(const geom::Ray& ray, float maxDistance) const override;
    bool Overlaps(const geom::Sphere& s) const override;
    bool Overlaps(const Collider& other) const override;
};

class PlaneCollider : public Collider {
public:
    static constexpr const char* TypeName = "PlaneCollider";
    static void VisitFields(FieldVisitor& v, PlaneCollider& c) { Collider::VisitFields(v, c); }
    geom::Plane WorldShape() const;
    std::optional<geom::Hit> Raycast(const geom::Ray& ray, float maxDistance) const override;
    bool Overlaps(const geom::Sphere& s) const override;
    bool Overlaps(const Collider& other) const override;
};

struct RaycastHit {
    Handle<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Transform* transform() const;   // the hit collider's transform (null once it is gone)
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
    static constexpr const char* TypeName = "Rigidbody";
    bool isKinematic = false;
    bool useGravity = true;
    glm::vec3 velocity{0.0f};
    float mass = 1.0f;
    float drag = 0.0f;   // velocity loss per second (linear damping)

    static void VisitFields(FieldVisitor& v, Rigidbody& b) {
        v.field("isKinematic", b.isKinematic);
        v.field("useGravity", b.useGravity);
        v.field("velocity", b.velocity);
        v.field("mass", b.mass);
        v.field("drag", b.drag);
    }

    // Applied at the next fixed step (ignored by kinematic bodies).
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Moves the body's object in world space now.
    void MovePosition(const glm::vec3& worldPosition);
    glm::vec3 position() const;

    void Step(float dt);   // one fixed step (the physics system calls it)

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 force_{0.0f};      // accumulated force (N) until the next step
    glm::vec3 impulse_{0.0f};    // accumulated velocity change
};

struct Physics {
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Default (0, -9.81, 0); reset when an engine is created.
    static glm::vec3 gravity;

    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             int layerMask = Layers::AllLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = Layers::AllLayers);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                int layerMask = Layers::AllLayers);

    // One physics step of dt seconds: bodies, then triggers (the FixedStep system).
    static void Simulate(float dt);
    // Adds the physics system to the fixed step and forgets every contact; the engine calls
    // it when it is created.
    static void Install();
};

// Registers the collider and rigid-body component types.
void RegisterPhysicsComponents();

}  // namespace nf
