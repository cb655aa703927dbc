/*
 * Builds colour and fade tweens for sprite renderers, world text and materials as getter and
 * setter pairs handed to Tweens::To. The overloads at the end turn their arguments into a
 * four-float vector and pass it to one of two helpers, one for components and one for materials.
 * The lambdas hold a handle or weak pointer and check it on each call, so a tween neither keeps
 * its target alive nor touches one that is gone.
 */
#include "engine/gfx/gfx_tweens.hpp"

#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/sprite_renderer.hpp"

namespace nf {
namespace {

glm::vec4 V(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color C(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

// Colour tween on a component reached through a handle; RGB or alpha only.
template <class T>
Tween ComponentTween(T& target, glm::vec4 end, float duration, bool alphaOnly) {
    Handle<T> h(&target);
    auto get = [h] { return h ? V(h->GetColor()) : glm::vec4(0.0f); };
    auto set = [h, alphaOnly](glm::vec4 v) {
        if (!h) return;
        // A fade rereads the current colour on each write, so RGB changes made elsewhere while it
        // runs are kept.
        if (alphaOnly) {
            Color c = h->GetColor();
            c.a = v.w;
            h->SetColor(c);
        } else {
            h->SetColor(C(v));
        }
    };
    // The callers pass zeros for RGB in a fade; filling in the current RGB leaves only alpha to
    // interpolate. Fading (1, 0.5, 0, 1) to 0 gives the end value (1, 0.5, 0, 0).
    if (alphaOnly) end = glm::vec4(V(target.GetColor()).x, V(target.GetColor()).y, V(target.GetColor()).z, end.w);
    return Tweens::To(get, set, end, duration).SetTarget(&target, [h] { return static_cast<bool>(h); });
}

Tween MaterialTween(const std::shared_ptr<Material>& material, const std::string& property, glm::vec4 end,
                    float duration, bool alphaOnly) {
    std::weak_ptr<Material> w = material;
    auto get = [w, property] {
        auto m = w.lock();
        return m ? V(m->GetColor(property)) : glm::vec4(0.0f);
    };
    auto set = [w, property, alphaOnly](glm::vec4 v) {
        auto m = w.lock();
        if (!m) return;
        Color c = m->GetColor(property);
        if (alphaOnly) c.a = v.w;
        else c = C(v);
        m->SetColor(property, c);
    };
    if (alphaOnly && material) {
        Color c = material->GetColor(property);
        end = {c.r, c.g, c.b, end.w};
    }
    // For a null material the weak pointer counts as expired from the start, so the alive test is
    // false at once.
    return Tweens::To(get, set, end, duration).SetTarget(material.get(), [w] { return !w.expired(); });
}

}  // namespace

Tween TweenColor(SpriteRenderer& r, const Color& end, float duration) { return ComponentTween(r, V(end), duration, false); }
Tween TweenFade(SpriteRenderer& r, float a, float duration) { return ComponentTween(r, {0, 0, 0, a}, duration, true); }
Tween TweenColor(WorldText& t, const Color& end, float duration) { return ComponentTween(t, V(end), duration, false); }
Tween TweenFade(WorldText& t, float a, float duration) { return ComponentTween(t, {0, 0, 0, a}, duration, true); }
Tween TweenColor(const std::shared_ptr<Material>& m, const std::string& p, const Color& end, float duration) {
    return MaterialTween(m, p, V(end), duration, false);
}
Tween TweenFade(const std::shared_ptr<Material>& m, const std::string& p, float a, float duration) {
    return MaterialTween(m, p, {0, 0, 0, a}, duration, true);
}

}  // namespace nf
