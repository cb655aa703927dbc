#pragma once
// UI graphics: Image, RawImage and Text on RectTransforms under a Canvas, plus CanvasGroup,
// RectMask2D / Mask (rectangular clip of the children) and SafeArea (fits its rect to the
// screen's safe area).
//
// Sprites and fonts are named by logical path in fields ("sprite": "UI/button"). The
// integrator supplies resolvers from path to render::Sprite / FontId / TextureId
// (UiAssets::Set*Resolver); until then an Image draws as a plain coloured quad. Code may also
// hand an Image a render::Sprite directly with SetSprite.
//
// Colours multiply: graphic colour x the selectable's tint (button states) x every
// CanvasGroup alpha above it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/anim/anim_targets.hpp"
#include "engine/core/canvas.hpp"
#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/fill.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/ui/ui_enum_json.hpp"

namespace nf {

struct UiAssets {
    using SpriteResolver = std::function<std::optional<render::Sprite>(const std::string& path)>;
    using FontResolver = std::function<render::FontId(const std::string& path)>;
    using TextureResolver = std::function<render::TextureId(const std::string& path)>;
    static void SetSpriteResolver(SpriteResolver r);
    static void SetFontResolver(FontResolver r);
    static void SetTextureResolver(TextureResolver r);
    static std::optional<render::Sprite> ResolveSprite(const std::string& path);
    static render::FontId ResolveFont(const std::string& path);
    static render::TextureId ResolveTexture(const std::string& path);
    // Measures texts for layout questions (preferred sizes); the headless fixed-advance
    // measurer until the backend sets its own. The pointer must outlive its use.
    static void SetTextMeasurer(render::TextMeasurer* m);
    static render::TextMeasurer& Measurer();
};

// Graphics take animator colour curves (IColorTarget); images also take sprite frames.
class Graphic : public Behaviour, public IColorTarget {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Set by selectables for their state colours (not saved).
    Color tint = Color::white();

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    void SetAlpha(float a) { color.a = a; }

    static void VisitFields(FieldVisitor& v, Graphic& self);
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class ImageFillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
NF_UI_ENUM_JSON(ImageType, std::string_view("Simple"), std::string_view("Sliced"), std::string_view("Tiled"), std::string_view("Filled"))
NF_UI_ENUM_JSON(ImageFillMethod, std::string_view("Horizontal"), std::string_view("Vertical"), std::string_view("Radial90"),
                std::string_view("Radial180"), std::string_view("Radial360"))

class Image : public Graphic, public ISpriteFrameTarget {
public:
    static constexpr const char* TypeName = "Image";
    ImageType type = ImageType::Simple;   // "imageType" in files
    ImageFillMethod fillMethod = ImageFillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: 0 bottom-left,
    // 1 top-left, 2 top-right, 3 bottom-right. Radial180: 0 bottom, 1 left, 2 top, 3 right.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced images: the sprite's border in sprite pixels (left, bottom, right, top); the
    // corners keep their size (one canvas unit per sprite pixel, shrunk when the rect is
    // smaller) and the edges and centre stretch. Without a border a sliced image is simple.
    glm::vec4 spriteBorder{0.0f};

    const std::string& spritePath() const { return spritePath_; }
    // By logical path (resolved through UiAssets; "" clears).
    void SetSprite(const std::string& path);
    // The animator's sprite-frame hook: a logical path, or a bare name next to the current
    // sprite ("UI/star_off" + "star_on" -> "UI/star_on").
    void SetSpriteByName(const std::string& spritePath) override;
    // A sprite handed over directly (path kept for queries).
    void SetSprite(const render::Sprite& sprite, std::string path = {});
    void ClearSprite();
    std::optional<render::Sprite> sprite() const;
    bool hasSprite() const { return sprite().has_value(); }
    void SetFillAmount(float v);

    static void VisitFields(FieldVisitor& v, Image& self);

private:
    std::string spritePath_;
    mutable std::optional<render::Sprite> sprite_;
    mutable bool resolved_ = false;
    mutable bool fromResolver_ = false;            // resolved by path (not handed over)
    mutable std::uint64_t resolvedGeneration_ = 0;  // render backend it was resolved on
};

class RawImage : public Graphic {
public:
    static constexpr const char* TypeName = "RawImage";
    std::string texturePath;
    render::TextureId texture = render::kNoTexture;   // run time; wins over texturePath
    render::Rect uvRect{0, 0, 1, 1};                  // in 0..1 of the texture, y down

    render::TextureId ResolvedTexture() const;
    static void VisitFields(FieldVisitor& v, RawImage& self);
};

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
NF_UI_ENUM_JSON(TextAnchor, std::string_view("UpperLeft"), std::string_view("UpperCenter"), std::string_view("UpperRight"),
                std::string_view("MiddleLeft"), std::string_view("MiddleCenter"), std::string_view("MiddleRight"),
                std::string_view("LowerLeft"), std::string_view("LowerCenter"), std::string_view("LowerRight"))

class Text : public Graphic {
public:
    static constexpr const char* TypeName = "Text";
    // Raw: rich-text tags stay in here; the renderer parses them.
    std::string text;
    std::string font;        // logical path; "" = the default font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool supportRichText = true;
    float lineSpacing = 1.0f;
    bool wrap = true;        // horizontal overflow: wrap (true) or overflow

    void SetText(std::string t) { text = std::move(t); }
    // What a player sees (tags removed when rich text is on).
    std::string visibleText() const;
    // The style the renderer uses, at `scale` screen pixels per canvas unit.
    render::TextStyle Style(float scale = 1.0f) const;
    // Width and height of the text laid out without a width limit (canvas units).
    glm::vec2 PreferredSize() const;

    static void VisitFields(FieldVisitor& v, Text& self);
};

// Alpha and interaction for a whole subtree. Nested groups multiply their alpha and AND their
// flags unless ignoreParentGroups.
class CanvasGroup : public Behaviour {
public:
    static constexpr const char* TypeName = "CanvasGroup";
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    static void VisitFields(FieldVisitor& v, CanvasGroup& self);
};

// Clips the children to this rect (axis-aligned in screen space).
class RectMask2D : public Behaviour {
public:
    static constexpr const char* TypeName = "RectMask2D";
    static void VisitFields(FieldVisitor&, RectMask2D&) {}
};

// The same rectangular clip; showMaskGraphic false hides the object's own graphic.
class Mask : public Behaviour {
public:
    static constexpr const char* TypeName = "Mask";
    bool showMaskGraphic = true;
    static void VisitFields(FieldVisitor& v, Mask& self) { v.field("showMaskGraphic", self.showMaskGraphic); }
};

// Keeps its RectTransform over the screen's safe area (anchors follow Screen::safeArea(),
// offsets 0). Put it on a full-screen child of the canvas and the panels under it.
class SafeArea : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "SafeArea";
    void Apply();
    static void VisitFields(FieldVisitor&, SafeArea&) {}

protected:
    void Awake() override { Apply(); }
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { Apply(); }
};

// Graphic colour after tint and group alpha (`groupAlpha`), as render::Color.
render::Color ToRenderColor(const Color& c);

}  // namespace nf
