#pragma once
// Frame animations packed into one texture plus an XML atlas. Every `SubTexture` element of
// the atlas (any depth) is one frame, read in document order; its `x`, `y`, `width` and
// `height` are pixels from the texture's top-left corner, dot-decimal numbers. Frames whose
// whole-number x and y repeat an earlier frame's are skipped. The component plays the frames
// once on its sprite renderer, `animTime` seconds each, and keeps the last one shown.
//
// The reader runs expat with its entity amplification limits, refuses external entities and
// documents larger than kMaxAtlasBytes; a malformed document or a coordinate that is not a
// finite number fails the whole atlas with an error naming the source, line and column.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_ref.hpp"
#include "engine/core/engine.hpp"
#include "engine/gfx/sprite_asset.hpp"
#include "engine/gfx/sprite_renderer.hpp"

namespace nf {

// One kept frame: its name and its rectangle in texture pixels with the origin at the
// texture's bottom-left corner.
struct AtlasFrame {
    std::string name;
    render::Rect rect;
};

// The attributes of one element, as expat hands them over.
struct AtlasElement {
    const char** attributes = nullptr;   // name, value, name, value, ..., nullptr
};

class JmbSpriteConverter : public MonoBehaviour {
public:
    static constexpr std::size_t kMaxAtlasBytes = 4u << 20;
    static constexpr float kDefaultAnimTime = 0.1f;
    static constexpr float kPixelsPerUnit = 100.0f;

    Handle<SpriteRenderer> spriteRenderer;
    AssetRef<Sprite> texture;      // a sprite over the packed texture (its texture is used)
    AssetRef<TextAsset> textAsset;
    float animTime = kDefaultAnimTime;

    // The kept frames of an atlas for a texture of that height; nullopt (logged, naming
    // `source`) when the document is malformed or a coordinate is not a number.
    static std::optional<std::vector<AtlasFrame>> ReadAtlas(std::string_view text, float textureHeight,
                                                            const std::string& source);
    // The frame sprites of the atlas over the texture (pivot bottom centre, 100 pixels per
    // unit), duplicates skipped; nullopt when the atlas fails.
    static std::optional<std::vector<std::shared_ptr<Sprite>>> Convert(const std::shared_ptr<Texture2D>& texture,
                                                                       std::string_view text,
                                                                       const std::string& source = "atlas");

    static std::string GetAttribute(const AtlasElement& element, std::string_view name, const std::string& def);
    // nullopt when present but not a finite dot-decimal number.
    static std::optional<float> GetFloatAttribute(const AtlasElement& element, std::string_view name, float def);
    static bool HasAttribute(const AtlasElement& element, std::string_view name);
    // "x-y" of the whole-number parts, truncated toward zero.
    static std::string FrameKey(float x, float y);
    // Invariant-culture decimal number; nullopt when not a finite number.
    static std::optional<float> ParseInvariantFloat(std::string_view text);

    void Start() override;

    static void VisitFields(FieldVisitor& v, JmbSpriteConverter& self);

private:
    Coroutine Play();
};

}  // namespace nf
