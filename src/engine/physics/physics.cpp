/*
 * Keeps lists of the enabled colliders and rigid bodies, answers ray, point and sphere queries by
 * testing each live entry, and advances the simulation. Components join their list in OnEnable and
 * leave it in OnDisable, and world shapes are worked out from the transform at each test, so
 * moving an object needs no update here. A step moves the bodies first, then compares the trigger
 * pairs with those of the step before and sends enter and exit callbacks; nothing pushes bodies
 * apart. The lists and contact sets are shared statics without locks, so calls belong on one
 * thread.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"

namespace nf {

glm::vec3 Physics::gravity{0.0f, -9.81f, 0.0f};

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Live registries in registration order (handles; dead entries are skipped and dropped).
template <class T>
struct Registry {
    std::vector<Handle<T>> items;
    void add(T* c) {
        Handle<T> h(c);
        // Adding a component twice keeps one entry, so it is not tested or reported twice.
        for (auto& i : items)
            if (i == h) return;
        items.push_back(h);
    }
    void remove(T* c) {
        std::erase_if(items, [c](const Handle<T>& h) { return !h || h.get() == c; });
    }
    // The live entries now (valid for the current call).
    std::vector<T*> live() {
        // Callers loop over this copy, so entries can be added or removed meanwhile without
        // upsetting the loop. The pointers do not keep their components alive, so the result must
        // not be stored.
        std::vector<T*> out;
        out.reserve(items.size());
        bool holes = false;
        for (auto& h : items) {
            if (T* p = h.get()) out.push_back(p);
            else holes = true;
        }
        if (holes) std::erase_if(items, [](const Handle<T>& h) { return !h; });
        return out;
    }
};

// Built on first use, so registration does not depend on the order in which source files
// initialise their statics.
Registry<Collider2D>& colliders2D() {
    static Registry<Collider2D> r;
    return r;
}
Registry<Collider>& colliders3D() {
    static Registry<Collider> r;
    return r;
}
Registry<Rigidbody>& bodies() {
    static Registry<Rigidbody> r;
    return r;
}

std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}

// A component without a game object counts as being on layer 0.
bool inMask(const Component* c, int mask) {
    int layer = c->gameObject() ? c->gameObject()->layer : 0;
    return (Layers::Mask(layer) & mask) != 0;
}

float maxAbs(glm::vec2 v) { return std::max(std::abs(v.x), std::abs(v.y)); }
float maxAbs(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Oriented boxes: separating axis test over the 15 candidate axes.
bool boxesOverlap(const geom::Box& a, const geom::Box& b) {
    float R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R[i][j] is the cosine between axis i of a and axis j of b. With this table each
            // box's extents can be projected onto the other's axes without further dot products.
            R[i][j] = glm::dot(a.axes[i], b.axes[j]);
            // When two edges are nearly parallel their cross product is almost zero, and the edge
            // tests below would compare rounding noise. The small addition keeps that noise from
            // being taken for a gap.
            AR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    glm::vec3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    // Face normals of a. Two aligned unit cubes 0.9 apart on x give 0.9 against 0.5 + 0.5, so
    // there is no gap on that axis.
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * AR[i][0] + eb[1] * AR[i][1] + eb[2] * AR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    // Face normals of b; column j of R turns the offset t from a's frame into b's.
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AR[0][j] + ea[1] * AR[1][j] + ea[2] * AR[2][j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
    }
    // Cross products of one edge direction from each box. These axes are not unit length, but both
    // sides of the comparison scale alike, so the result holds. Only the two other extents of each
    // box count, since an edge has no reach along an axis perpendicular to it.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AR[i2][j] + ea[i2] * AR[i1][j];
            float rb = eb[j1] * AR[i][j2] + eb[j2] * AR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool boxPlaneOverlap(const geom::Box& b, const geom::Plane& p) {
    float len = glm::length(p.normal);
    // A plane without a direction overlaps nothing, and the division below needs a length above
    // zero.
    if (len <= 0.0f) return false;
    glm::vec3 n = p.normal / len;
    float r = 0.0f;
    // r is how far the box reaches from its centre along the normal. A unit cube turned 45 degrees
    // onto an edge reaches 0.5 * 0.707 twice, about 0.707, instead of 0.5.
    for (int i = 0; i < 3; ++i) r += b.halfExtents[i] * std::abs(glm::dot(b.axes[i], n));
    return std::abs(glm::dot(n, b.center - p.point)) <= r;
}

// ---- trigger contacts ----
template <class C>
struct ContactSet {
    // Handles, not pointers: a pair is remembered until the next step, and either collider may be
    // destroyed before then.
    struct Pair {
        Handle<C> a, b;
    };
    // The key puts the collider registered earlier first. That order holds while both stay
    // registered, so the same pair is found again at the next step.
    std::map<std::pair<uint64_t, uint64_t>, Pair> current;
};
ContactSet<Collider2D>& contacts2D() {
    static ContactSet<Collider2D> s;
    return s;
}
ContactSet<Collider>& contacts3D() {
    static ContactSet<Collider> s;
    return s;
}

// Calls the listeners on self's game object, telling them about other. They are gathered as
// handles before the first call because a callback may destroy components, including ones still
// waiting for their turn.
template <class L, class C, class F>
void notify(const Handle<C>& self, const Handle<C>& other, F call) {
    C* s = self.get();
    if (!s || !s->gameObject()) return;
    std::vector<Handle<L>> listeners;
    for (L* l : s->gameObject()->template GetComponents<L>()) listeners.emplace_back(l);
    for (auto& h : listeners) {
        L* l = h.get();
        // Looked up again for each listener, as an earlier callback may have destroyed it.
        // Listeners must therefore accept a null collider, above all on exit.
        C* o = other.get();
        if (!l) continue;
        // A throwing listener is logged and the rest are still called.
        try {
            call(*l, o);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a trigger callback on \"") + s->gameObject()->name + "\": " + e.what());
        } catch (...) {
            Debug::LogError("Exception in a trigger callback on \"" + s->gameObject()->name + "\"");
        }
        // s was fetched before the callback, so it must not be used once self's handle is dead.
        if (!self) return;
    }
}

// Finds the overlapping pairs of this step, then reports the difference from the stored set: new
// pairs enter, missing pairs exit, and pairs present in both stay silent.
template <class C, class L, class Enter, class Exit>
void runTriggers(Registry<C>& reg, ContactSet<C>& set, Enter enter, Exit exit) {
    std::vector<C*> all = reg.live();
    std::map<std::pair<uint64_t, uint64_t>, typename ContactSet<C>::Pair> now;
    std::vector<std::pair<uint64_t, uint64_t>> entered;
    for (size_t i = 0; i < all.size(); ++i) {
        // Starting at i + 1 visits each pair once. The work grows with the square of the count:
        // 100 colliders make 4950 pairs.
        for (size_t j = i + 1; j < all.size(); ++j) {
            C* a = all[i];
            C* b = all[j];
            // Two solid colliders are not reported; at least one of the pair must be a trigger.
            if (!a->isTrigger && !b->isTrigger) continue;
            if (a->gameObject() == b->gameObject()) continue;
            if (!a->Overlaps(*b)) continue;
            Handle<C> ha(a), hb(b);
            auto key = std::make_pair(ha.key(), hb.key());
            now[key] = {ha, hb};
            if (!set.current.count(key)) entered.push_back(key);
        }
    }
    std::vector<typename ContactSet<C>::Pair> left;
    // A pair is missing when its shapes moved apart, but also when a collider was disabled or
    // destroyed, or when neither is a trigger any longer.
    for (auto& [key, pair] : set.current)
        if (!now.count(key)) left.push_back(pair);
    // Stored before any callback runs, so a step started from inside a callback compares against
    // the new set. It is copied because the loop below still reads now.
    set.current = now;
    for (auto& key : entered) {
        auto pair = now[key];
        notify<L>(pair.a, pair.b, enter);
        notify<L>(pair.b, pair.a, enter);
    }
    for (auto& pair : left) {
        notify<L>(pair.a, pair.b, exit);
        notify<L>(pair.b, pair.a, exit);
    }
}

}  // namespace

// ---- layers ----------------------------------------------------------------------------
int Layers::NameToLayer(const std::string& name) {
    // Without this check an empty name would match the first unnamed slot, which is 3 with the
    // starting names.
    if (name.empty()) return -1;
    auto& n = layerNames();
    for (int i = 0; i < 32; ++i)
        if (n[size_t(i)] == name) return i;
    return -1;
}
std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < 32 ? layerNames()[size_t(layer)] : std::string(); }
void Layers::SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) layerNames()[size_t(layer)] = name;
}
int Layers::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const auto& n : names) mask |= Mask(NameToLayer(n));
    return mask;
}

// ---- 2D --------------------------------------------------------------------------------
void Collider2D::OnEnable() { colliders2D().add(this); }
void Collider2D::OnDisable() { colliders2D().remove(this); }

glm::vec3 Collider2D::worldCenter() const {
    return transform()->TransformPoint(glm::vec3(offset, 0.0f));
}

geom::Box2D BoxCollider2D::WorldShape() const {
    Transform* t = transform();
    geom::Box2D b;
    b.center = glm::vec2(worldCenter());
    glm::vec3 s = t->lossyScale();
    // abs keeps a mirrored object's extents positive: size 2 at scale -3 gives a half extent of 3.
    b.halfExtents = glm::abs(size * glm::vec2(s.x, s.y)) * 0.5f;
    // Only the turn about z is used; a tilt about x or y does not change the 2D shape.
    float z = t->eulerAngles().z;
    b.angleRadians = z * kDegToRad;
    return b;
}
bool BoxCollider2D::OverlapPoint(glm::vec2 p) const { return geom::Contains(WorldShape(), p); }
bool BoxCollider2D::Overlaps(const Collider2D& other) const {
    if (auto* b = dynamic_cast<const BoxCollider2D*>(&other)) return geom::Overlaps(WorldShape(), b->WorldShape());
    if (auto* c = dynamic_cast<const CircleCollider2D*>(&other)) return geom::Overlaps(WorldShape(), c->WorldShape());
    // A shape not listed above overlaps nothing, so a new 2D collider type needs a case in each of
    // these methods.
    return false;
}

geom::Circle2D CircleCollider2D::WorldShape() const {
    geom::Circle2D c;
    c.center = glm::vec2(worldCenter());
    glm::vec3 s = transform()->lossyScale();
    // A circle stays a circle under uneven scale by taking the larger factor: radius 0.5 at scale
    // (2, 3) becomes 1.5.
    c.radius = std::abs(radius) * maxAbs(glm::vec2(s.x, s.y));
    return c;
}
bool CircleCollider2D::OverlapPoint(glm::vec2 p) const { return geom::Contains(WorldShape(), p); }
bool CircleCollider2D::Overlaps(const Collider2D& other) const {
    if (auto* b = dynamic_cast<const BoxCollider2D*>(&other)) return geom::Overlaps(b->WorldShape(), WorldShape());
    if (auto* c = dynamic_cast<const CircleCollider2D*>(&other)) return geom::Overlaps(WorldShape(), c->WorldShape());
    return false;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(glm::vec2 p, int layerMask) {
    std::vector<std::pair<float, Collider2D*>> found;
    for (Collider2D* c : colliders2D().live())
        if (inMask(c, layerMask) && c->OverlapPoint(p)) found.emplace_back(c->worldCenter().z, c);
    // Lowest world z first; the stable sort leaves colliders at equal z in registration order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Collider2D*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 p, int layerMask) {
    Collider2D* best = nullptr;
    float bestZ = 0.0f;
    for (Collider2D* c : colliders2D().live()) {
        if (!inMask(c, layerMask) || !c->OverlapPoint(p)) continue;
        float z = c->worldCenter().z;
        // The strict comparison keeps the earlier registered collider on a tie, so the result
        // matches the first entry of OverlapPointAll without building a list.
        if (!best || z < bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

Collider2D* Physics2D::OverlapScreenPoint(glm::vec2 screen, const Camera* camera, int layerMask) {
    // A null camera means the main one; with no main camera nothing is hit.
    if (!camera) camera = Camera::main();
    if (!camera) return nullptr;
    glm::vec3 w = camera->ScreenToWorldPoint(glm::vec3(screen, 0.0f));
    return OverlapPoint(glm::vec2(w), layerMask);
}

// ---- 3D --------------------------------------------------------------------------------
void Collider::OnEnable() { colliders3D().add(this); }
void Collider::OnDisable() { colliders3D().remove(this); }

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

geom::Box BoxCollider::WorldShape() const {
    Transform* t = transform();
    geom::Box b;
    b.center = t->TransformPoint(center);
    b.halfExtents = glm::abs(size * t->lossyScale()) * 0.5f;
    // A matrix made from the quaternion holds rotation only, which the box tests rely on when they
    // use its transpose as the inverse. Scale is already in halfExtents.
    b.axes = glm::mat3_cast(t->rotation());
    return b;
}
std::optional<geom::Hit> BoxCollider::Raycast(const geom::Ray& r, float maxDistance) const {
    return geom::Raycast(r, WorldShape(), maxDistance);
}
bool BoxCollider::Overlaps(const geom::Sphere& s) const { return geom::Overlaps(s, WorldShape()); }
bool BoxCollider::Overlaps(const Collider& other) const {
    if (auto* b = dynamic_cast<const BoxCollider*>(&other)) return boxesOverlap(WorldShape(), b->WorldShape());
    if (auto* s = dynamic_cast<const SphereCollider*>(&other)) return geom::Overlaps(s->WorldShape(), WorldShape());
    if (auto* p = dynamic_cast<const PlaneCollider*>(&other)) return boxPlaneOverlap(WorldShape(), p->WorldShape());
    return false;
}

geom::Sphere SphereCollider::WorldShape() const {
    Transform* t = transform();
    return geom::Sphere{t->TransformPoint(center), std::abs(radius) * maxAbs(t->lossyScale())};
}
std::optional<geom::Hit> SphereCollider::Raycast(const geom::Ray& r, float maxDistance) const {
    return geom::Raycast(r, WorldShape(), maxDistance);
}
bool SphereCollider::Overlaps(const geom::Sphere& s) const { return geom::Overlaps(s, WorldShape()); }
// Hands its own sphere to the other collider, whose sphere test knows that shape, so no type check
// is needed here.
bool SphereCollider::Overlaps(const Collider& other) const { return other.Overlaps(WorldShape()); }

geom::Plane PlaneCollider::WorldShape() const {
    Transform* t = transform();
    return geom::Plane{t->TransformPoint(center), t->up()};
}
std::optional<geom::Hit> PlaneCollider::Raycast(const geom::Ray& r, float maxDistance) const {
    return geom::Raycast(r, WorldShape(), maxDistance);
}
bool PlaneCollider::Overlaps(const geom::Sphere& s) const { return geom::Overlaps(s, WorldShape()); }
bool PlaneCollider::Overlaps(const Collider& other) const {
    if (auto* b = dynamic_cast<const BoxCollider*>(&other)) return boxPlaneOverlap(b->WorldShape(), WorldShape());
    if (auto* s = dynamic_cast<const SphereCollider*>(&other)) return geom::Overlaps(s->WorldShape(), WorldShape());
    return false;  // two endless planes are not a contact the game uses
}

Transform* RaycastHit::transform() const {
    // Null once the collider has been destroyed, so a stored hit has to be checked before use.
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    // Written as a negated test so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) return out;
    geom::Ray r{ray.origin, ray.direction};
    for (Collider* c : colliders3D().live()) {
        if (!inMask(c, layerMask)) continue;
        if (auto h = c->Raycast(r, maxDistance)) out.push_back(RaycastHit{Handle<Collider>(c), h->point, h->normal, h->distance});
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    // Costs as much as RaycastAll: every hit is gathered and sorted to return the nearest.
    auto all = RaycastAll(ray, maxDistance, layerMask);
    if (all.empty()) return std::nullopt;
    return all.front();
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& c, float radius, int layerMask) {
    std::vector<Collider*> out;
    geom::Sphere s{c, std::abs(radius)};
    for (Collider* col : colliders3D().live())
        if (inMask(col, layerMask) && col->Overlaps(s)) out.push_back(col);
    return out;
}

// ---- rigid bodies ----------------------------------------------------------------------
void Rigidbody::OnEnable() { bodies().add(this); }
void Rigidbody::OnDisable() { bodies().remove(this); }

// Only collects; velocity changes at the next Step. Forces are multiplied by the step time there
// and impulses are not: with mass 2 and a step of 0.02, a Force of 10 adds 0.1 to the velocity and
// an Impulse of 10 adds 5.
void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    // A mass of zero or less counts as 1, which avoids dividing by zero.
    float m = mass > 0.0f ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force: force_ += f / m; break;           // kept as an acceleration
        case ForceMode::Acceleration: force_ += f; break;
        case ForceMode::Impulse: impulse_ += f / m; break;
        case ForceMode::VelocityChange: impulse_ += f; break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& p) { transform()->SetPosition(p); }
glm::vec3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::Step(float dt) {
    if (isKinematic) {
        // Dropped rather than kept, so forces collected while kinematic do not all act at once
        // when the flag is cleared.
        force_ = impulse_ = glm::vec3(0.0f);
        return;
    }
    glm::vec3 accel = force_ + (useGravity ? Physics::gravity : glm::vec3(0.0f));
    // Velocity is updated before position, so the move below already uses the new speed. From rest
    // under default gravity, a step of 0.02 gives -0.1962 and a move of about -0.0039.
    velocity += impulse_ + accel * dt;
    force_ = impulse_ = glm::vec3(0.0f);
    // Dividing keeps the factor between 0 and 1 for any positive step, so strong drag slows a body
    // but cannot reverse it: drag 50 at 0.02 halves the speed.
    if (drag > 0.0f) velocity *= 1.0f / (1.0f + drag * dt);
    transform()->SetPosition(transform()->position() + velocity * dt);
}

// ---- the step ----------------------------------------------------------------------------
void Physics::Simulate(float dt) {
    // The list was taken before the loop, so a body may have been destroyed or disabled by the
    // time its turn comes.
    for (Rigidbody* b : bodies().live())
        if (!b->isDestroyed() && b->isActiveAndEnabled()) b->Step(dt);
    // Runs after the bodies have moved, so contacts match the positions of this step.
    runTriggers<Collider2D, ITriggerListener2D>(
        colliders2D(), contacts2D(), [](ITriggerListener2D& l, Collider2D* o) { l.OnTriggerEnter2D(o); },
        [](ITriggerListener2D& l, Collider2D* o) { l.OnTriggerExit2D(o); });
    runTriggers<Collider, ITriggerListener>(
        colliders3D(), contacts3D(), [](ITriggerListener& l, Collider* o) { l.OnTriggerEnter(o); },
        [](ITriggerListener& l, Collider* o) { l.OnTriggerExit(o); });
}

void Physics::Install() {
    gravity = glm::vec3(0.0f, -9.81f, 0.0f);
    // Forgets old contacts without sending exits; pairs that still overlap are reported as
    // entering at the next step. The collider and body lists are left as they are.
    contacts2D().current.clear();
    contacts3D().current.clear();
    Systems::Add(SystemPhase::FixedStep, [] { Physics::Simulate(Time::fixedDeltaTime); });
}

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<BoxCollider2D>();
    ComponentRegistry::Register<CircleCollider2D>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<PlaneCollider>();
    ComponentRegistry::Register<Rigidbody>();
}

}  // namespace nf
