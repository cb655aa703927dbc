#pragma once
// The colour theme of a tile-hopping round: one of the four THEME_COLORS, picked at random
// at every round reset (never the one in use, so the first of a scene is never 0), faded in
// over tweenTime on the road materials ("_TintColor", alpha roadAlpha) and the platform
// materials ("_Color", rgb x platformColorFactor, alpha kept).
#include <memory>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "foundation/random_source.hpp"

namespace nf::padleaps {

class GameTheme {
public:
    static constexpr const char* kRoadColorProperty = "_TintColor";
    static constexpr const char* kPlatformColorProperty = "_Color";

    explicit GameTheme(RandomRange random = SharedRandomRange) : random_(std::move(random)) {}

    std::vector<std::shared_ptr<Material>> roadShaderList;
    std::vector<std::shared_ptr<Material>> platformShaderList;
    float roadAlpha = 0.4f;
    float platformColorFactor = 1.3f;
    float tweenTime = 2.0f;
    int themeIndex = 0;
    Color currentGameColor{};

    void RandomTheme();
    void SetTheme(int index);
    // The colour with `alpha`, or with its own alpha when alpha is negative.
    static Color GetColor(const Color& gameColor, float alpha);
    // rgb multiplied by `factor`, alpha kept.
    static Color ScaledColor(const Color& c, float factor);

private:
    RandomRange random_;
};

}  // namespace nf::padleaps
