#pragma once
// Colour and alpha tweens for world renderers and materials (on engine/tween/tween.hpp).
// Each tween's target key is the renderer (or material), so Tweens::KillByTarget(renderer)
// stops it; a tween whose renderer was destroyed (or whose material nobody holds any more)
// is killed before it writes again.
//
//   nf::TweenColor(*sr, nf::Color::red(), 0.5f).SetLoops(-1, nf::LoopType::Yoyo);
//   nf::TweenFade(*sr, 0.0f, 1.0f).OnComplete([] { ... });
//   nf::TweenColor(mr->material(), "_Color", nf::Color(1, 0.5f, 0), 2.0f);
#include <memory>
#include <string>

#include "engine/core/color.hpp"
#include "engine/tween/tween.hpp"

namespace nf {

class SpriteRenderer;
class WorldText;
class Material;

Tween TweenColor(SpriteRenderer& renderer, const Color& end, float duration);
Tween TweenFade(SpriteRenderer& renderer, float endAlpha, float duration);
Tween TweenColor(WorldText& text, const Color& end, float duration);
Tween TweenFade(WorldText& text, float endAlpha, float duration);
Tween TweenColor(const std::shared_ptr<Material>& material, const std::string& property, const Color& end,
                 float duration);
Tween TweenFade(const std::shared_ptr<Material>& material, const std::string& property, float endAlpha,
                float duration);

}  // namespace nf
