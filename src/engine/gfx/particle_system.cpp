/*
 * Simulates particles in world space and turns each one into a screen-aligned quad. Emit appends
 * to particles_, Update ages, moves and removes entries before spawning new ones, and Contribute
 * only reads the list to draw it. Play and Stop switch timed emission alone, so live particles
 * keep moving while stopped. Once spawned, a particle no longer follows the object.
 */
#include "engine/gfx/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/gfx/sprite_renderer.hpp"

namespace nf {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Restarts the timer and the carry but keeps live particles, so a burst on replay shares
// maxParticles with those still alive.
void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0.0f;
    emitCarry_ = 0.0f;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int n) {
    Transform* t = transform();
    if (!t) return;
    const glm::vec3 origin = t->position();
    const glm::vec3 up = t->up();
    // With up at (0, 1) the base angle is 90 degrees, and a spread of 60 draws angles from 60 to
    // 120.
    const float baseAngle = std::atan2(up.y, up.x);
    const float half = glm::radians(std::clamp(spreadDegrees, 0.0f, 360.0f)) * 0.5f;
    // The cap is tested before every push, so a large n is cut short; a negative maxParticles
    // counts as zero.
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) {
        Particle p;
        float a = baseAngle + Random::Range(-half, half);
        p.position = origin;
        p.velocity = glm::vec3(std::cos(a), std::sin(a), 0.0f) * speed;
        if (randomColor) {
            float k = Random::value();
            // One k drives all four channels, which keeps the colour on the straight blend between
            // the two ends.
            p.color = Color(startColor.r + (startColor2.r - startColor.r) * k, startColor.g + (startColor2.g - startColor.g) * k,
                            startColor.b + (startColor2.b - startColor.b) * k, startColor.a + (startColor2.a - startColor.a) * k);
        } else {
            p.color = startColor;
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this frame's gravity already affects this frame's
        // move.
        p.velocity += glm::vec3(gravity, 0.0f) * dt;
        p.position += p.velocity * dt;
    }
    const float life = std::max(lifetime, 0.0001f);
    // Expired particles go before Emit runs, which frees their places under maxParticles for this
    // frame's new ones.
    std::erase_if(particles_, [life](const Particle& p) { return p.age >= life; });
    if (!playing_) return;
    playTime_ += dt;
    // The fraction left over is carried to the next frame: at 10 per second and dt 0.25 the sum is
    // 2.5, so 2 are emitted and 0.5 stays, then 3 are emitted.
    emitCarry_ += std::max(emissionRate, 0.0f) * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
    // Tested after emission, so the frame that reaches duration still emits its share.
    if (!loop && playTime_ >= duration) playing_ = false;
}

void ParticleSystem::Contribute(const WorldRenderContext& ctx, render::DrawList& list) {
    if (particles_.empty()) return;
    const Sprite* s = sprite.get();
    render::TextureId tex = s && s->texture ? s->texture->id() : Texture2D::White()->id();
    render::Rect src = s ? s->rect : render::Rect{};
    // The same floor as in Update; it keeps the division by life valid when lifetime is zero or
    // negative.
    const float life = std::max(lifetime, 0.0001f);
    const render::SortKey key = WorldRenderContext::Key(sortingLayer, sortingOrder);
    // A square on screen: its size is measured along the camera's up at the particle.
    for (const Particle& p : particles_) {
        float k = std::clamp(p.age / life, 0.0f, 1.0f);
        float size = startSize + (endSize - startSize) * k;
        glm::vec3 c = ctx.view.Project(p.position);
        if (!ctx.view.Visible(c.z) || size <= 0.0f) continue;
        // Conjugating the inverse rotation gives the camera's rotation, which turns the half-size
        // offset into the camera's up. The projected distance h is therefore half the side of the
        // square.
        glm::vec3 top = ctx.view.Project(p.position + glm::conjugate(ctx.view.inverseRotation) * glm::vec3(0, size * 0.5f, 0));
        float h = std::abs(top.y - c.y);
        render::TexturedQuad q;
        q.texture = tex;
        q.source = src;
        q.corners = render::QuadFromRect({c.x - h, c.y - h, 2 * h, 2 * h});
        q.color = {p.color.r, p.color.g, p.color.b, p.color.a * (1.0f - k)};
        list.Add(q, key);
    }
}

void ParticleSystem::VisitFields(FieldVisitor& v, ParticleSystem& self) {
    v.field("playOnAwake", self.playOnAwake);
    v.field("loop", self.loop);
    v.field("duration", self.duration);
    v.field("emissionRate", self.emissionRate);
    v.field("burst", self.burst);
    v.field("maxParticles", self.maxParticles);
    v.field("lifetime", self.lifetime);
    v.field("speed", self.speed);
    v.field("spreadDegrees", self.spreadDegrees);
    v.field("gravity", self.gravity);
    v.field("startSize", self.startSize);
    v.field("endSize", self.endSize);
    v.field("startColor", self.startColor);
    v.field("startColor2", self.startColor2);
    v.field("randomColor", self.randomColor);
    v.field("sprite", self.sprite);
    v.field("sortingLayer", self.sortingLayer);
    v.field("sortingOrder", self.sortingOrder);
}

}  // namespace nf
