#pragma once
// World sprites. Scene file fields:
//   SpriteRenderer: "sprite" (logical path, e.g. "Showcase/Star"), "sheet" (optional sprite
//     sheet, for SetSpriteByName), "color" ("#RRGGBB[AA]" or {r,g,b,a}), "flipX", "flipY",
//     "sortingLayer", "sortingOrder", "maskInteraction" ("None", "VisibleInsideMask",
//     "VisibleOutsideMask"), "enabled" (every component)
//   SpriteMask: "sprite" (its rectangle is the mask) or "size" ([w, h] world units)
//   WorldText: "text", "fontSize" (pixels), "color", "boxSize" ([w, h] pixels, centred on the
//     object), "alignment" (0..8, render::TextAlign), "richText", "sortingLayer", "sortingOrder"
// The sprite is drawn at its pivot on the object's transform (position, rotation, scale),
// sized by its pixels per unit, through the main camera. Flips mirror the sprite around its
// pivot. Masks are rectangles on screen (the bounds of the mask's projected corners).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/anim_targets.hpp"
#include "engine/core/asset_ref.hpp"
#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/gfx/sprite_asset.hpp"
#include "engine/gfx/world_view.hpp"

namespace nf {

class SpriteRenderer : public Behaviour, public IWorldRenderable, public ISpriteFrameTarget, public IColorTarget {
public:
    static constexpr const char* TypeName = "SpriteRenderer";

    AssetRef<Sprite> sprite;
    AssetRef<SpriteSheet> sheet;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int sortingLayer = 0;
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // The animator's sprite-frame hook: a frame of `sheet`, else a sprite file next to the
    // current one ("Showcase/Star" + "Moon" -> "Showcase/Moon"), else a logical path.
    // Unknown names log a warning and keep the current sprite.
    void SetSpriteByName(const std::string& name) override;
    // The colour hook (animator colour curves, tweens).
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    // The sprite drawn: the sprite, the placeholder when its path names nothing, or null.
    const Sprite* shownSprite() const;

    // World-space box of the drawn sprite (zero size at the object's position without one).
    Bounds bounds() const;

    void Contribute(const WorldRenderContext& ctx, render::DrawList& list) override;
    static void VisitFields(FieldVisitor& v, SpriteRenderer& self);

private:
    // World corners: bottom-left, bottom-right, top-right, top-left (before flips).
    bool Corners(glm::vec3 out[4]) const;
    struct Named {
        std::string path;  // logical path for a sprite file, empty for a sheet frame
        std::shared_ptr<Sprite> sprite;
    };
    std::map<std::string, Named> byName_;
};

class SpriteMask : public Behaviour {
public:
    static constexpr const char* TypeName = "SpriteMask";
    AssetRef<Sprite> sprite;
    glm::vec2 size{1.0f, 1.0f};

    // The mask's rectangle on screen; nullopt when it is not in front of the camera.
    std::optional<render::Rect> ScreenRect(const WorldView& view) const;
    static void VisitFields(FieldVisitor& v, SpriteMask& self);
};

class WorldText : public Behaviour, public IWorldRenderable {
public:
    static constexpr const char* TypeName = "WorldText";
    std::string text;
    int fontSize = 24;
    Color color = Color::white();
    glm::vec2 boxSize{200.0f, 40.0f};
    int alignment = static_cast<int>(render::TextAlign::MiddleCenter);
    bool richText = true;
    int sortingLayer = 0;
    int sortingOrder = 0;

    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }

    void Contribute(const WorldRenderContext& ctx, render::DrawList& list) override;
    static void VisitFields(FieldVisitor& v, WorldText& self);
};

inline render::Color ToRenderColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace nf
