#pragma once
// Plain drawing data shared by every backend. Screen space is the game area in pixels,
// origin bottom-left, y up (the same space the input snapshot uses).
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace nf::render {

// Colours are linear 0..1 RGBA; alpha 1 is opaque.
using Color = glm::vec4;

inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// An axis-aligned rectangle: (x, y) is the corner with the smallest coordinates.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool operator==(const Rect&) const = default;
};

// Textures are owned by the backend and named by id; 0 means "no texture" (solid white).
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

// Fonts likewise; 0 is the game's default font.
using FontId = std::uint32_t;
inline constexpr FontId kDefaultFont = 0;

}  // namespace nf::render
