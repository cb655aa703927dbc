#pragma once
// A small particle system. Particles leave the object's position in a random direction of
// the xy plane (inside a cone of `spreadDegrees` around the object's up; 360 = all round),
// move at `speed` world units per second under `gravity`, shrink from `startSize` to
// `endSize` and fade out over `lifetime` seconds. Every random draw comes from nf::Random,
// so a seeded run is reproducible. Simulated in Update with scaled time.
//
// Scene fields: "playOnAwake", "loop", "duration", "emissionRate" (particles per second),
// "burst" (emitted at once on Play), "maxParticles", "lifetime", "speed", "spreadDegrees",
// "gravity" ([x, y]), "startSize", "endSize" (world units), "startColor", "startColor2",
// "randomColor" (a random blend between the two colours per particle), "sprite" (optional;
// default a white square), "sortingLayer", "sortingOrder".
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/asset_ref.hpp"
#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/gfx/sprite_asset.hpp"
#include "engine/gfx/world_view.hpp"

namespace nf {

class ParticleSystem : public MonoBehaviour, public IWorldRenderable {
public:
    static constexpr const char* TypeName = "ParticleSystem";

    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f;
    float emissionRate = 10.0f;
    int burst = 0;
    int maxParticles = 1000;
    float lifetime = 1.0f;
    float speed = 1.0f;
    float spreadDegrees = 360.0f;
    glm::vec2 gravity{0.0f, 0.0f};
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Color::white();
    Color startColor2 = Color::white();
    bool randomColor = false;
    AssetRef<Sprite> sprite;
    int sortingLayer = 0;
    int sortingOrder = 0;

    void Play();
    // Stops emitting; live particles finish their lives (clear = true removes them too).
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits n particles now.
    void Emit(int n);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        Color color;
        float age = 0.0f;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void Contribute(const WorldRenderContext& ctx, render::DrawList& list) override;
    static void VisitFields(FieldVisitor& v, ParticleSystem& self);

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0.0f;
    float emitCarry_ = 0.0f;
};

}  // namespace nf
