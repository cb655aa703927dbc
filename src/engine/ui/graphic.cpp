/*
 * Supplies what UI graphics need before they are drawn: resolved sprites, fonts and textures, text
 * styles and sizes, saved fields, and a rect that follows the safe area. Logical paths go through
 * resolvers held in one static AssetHooks, with a fallback when none is set. Image caches its
 * sprite until the path or the render backend changes, while fonts and raw textures are looked up
 * on each request.
 */
#include "engine/ui/graphic.hpp"

#include "engine/render/active_backend.hpp"

#include <algorithm>

#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/rich_text.hpp"
#include "engine/ui/ui_internal.hpp"

namespace nf {

namespace {
struct AssetHooks {
    UiAssets::SpriteResolver sprite;
    UiAssets::FontResolver font;
    UiAssets::TextureResolver texture;
    render::TextMeasurer* measurer = nullptr;
};
AssetHooks& hooks() {
    // Built on first use, so resolvers can be set from other static initialisers in any order.
    static AssetHooks h;
    return h;
}
}  // namespace

void UiAssets::SetSpriteResolver(SpriteResolver r) { hooks().sprite = std::move(r); }
void UiAssets::SetFontResolver(FontResolver r) { hooks().font = std::move(r); }
void UiAssets::SetTextureResolver(TextureResolver r) { hooks().texture = std::move(r); }
std::optional<render::Sprite> UiAssets::ResolveSprite(const std::string& path) {
    if (path.empty() || !hooks().sprite) return std::nullopt;
    return hooks().sprite(path);
}
render::FontId UiAssets::ResolveFont(const std::string& path) {
    if (path.empty() || !hooks().font) return render::kDefaultFont;
    return hooks().font(path);
}
render::TextureId UiAssets::ResolveTexture(const std::string& path) {
    if (path.empty() || !hooks().texture) return render::kNoTexture;
    return hooks().texture(path);
}
void UiAssets::SetTextMeasurer(render::TextMeasurer* m) { hooks().measurer = m; }
render::TextMeasurer& UiAssets::Measurer() {
    // Static because a reference to it is returned.
    static render::FixedAdvanceMeasurer fallback;
    return hooks().measurer ? *hooks().measurer : fallback;
}

// Copies the four channels as they are; tint and group alpha are not applied here.
render::Color ToRenderColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }

void Graphic::VisitFields(FieldVisitor& v, Graphic& self) {
    v.field("color", self.color);
    v.field("raycastTarget", self.raycastTarget);
}

// ---- Image ---------------------------------------------------------------------------------

void Image::SetSprite(const std::string& path) {
    spritePath_ = path;
    sprite_.reset();
    // The lookup waits for the next sprite() call, so a path can be set before its resolver.
    resolved_ = false;
}

void Image::SetSpriteByName(const std::string& name) {
    // An empty name keeps the current sprite; ClearSprite removes it.
    if (name.empty()) return;
    auto slash = spritePath_.rfind('/');
    // For "UI/star_off" the last slash is at 2, so substr(0, 3) keeps "UI/". A name with its own
    // slash, or a current path without one, makes the name count as the full path.
    if (name.find('/') == std::string::npos && slash != std::string::npos) SetSprite(spritePath_.substr(0, slash + 1) + name);
    else SetSprite(name);
}

void Image::SetSprite(const render::Sprite& sprite, std::string path) {
    spritePath_ = std::move(path);
    sprite_ = sprite;
    resolved_ = true;
    // Keeps sprite() from replacing it after a backend change; keeping its texture id valid is up
    // to the caller.
    fromResolver_ = false;
}

void Image::ClearSprite() {
    spritePath_.clear();
    sprite_.reset();
    // Resolved to nothing, so sprite() does not ask the resolver.
    resolved_ = true;
    fromResolver_ = false;
}

std::optional<render::Sprite> Image::sprite() const {
    // A sprite resolved by path carries a texture id of the backend active at the time: ask
    // again after the backend changed (the window opened or closed).
    if (resolved_ && fromResolver_ && resolvedGeneration_ != render::BackendGeneration()) resolved_ = false;
    if (!resolved_) {
        resolved_ = true;
        fromResolver_ = true;
        resolvedGeneration_ = render::BackendGeneration();
        // A failed lookup is cached too: the resolver is not asked again until the path is set or
        // the backend generation changes.
        sprite_ = UiAssets::ResolveSprite(spritePath_);
    }
    return sprite_;
}

void Image::SetFillAmount(float v) { fillAmount = std::clamp(v, 0.0f, 1.0f); }

void Image::VisitFields(FieldVisitor& v, Image& self) {
    Graphic::VisitFields(v, self);
    // The visitor may write to the field, so it gets a copy. SetSprite runs only on a real change,
    // because it would drop a sprite that was handed over directly.
    std::string path = self.spritePath_;
    v.field("sprite", path);
    if (path != self.spritePath_) self.SetSprite(path);
    v.field("imageType", self.type);   // "type" names the component in files
    v.field("fillMethod", self.fillMethod);
    v.field("fillOrigin", self.fillOrigin);
    v.field("fillAmount", self.fillAmount);
    v.field("fillClockwise", self.fillClockwise);
    v.field("preserveAspect", self.preserveAspect);
    v.field("spriteBorder", self.spriteBorder);
}

// ---- RawImage ------------------------------------------------------------------------------

render::TextureId RawImage::ResolvedTexture() const {
    if (texture != render::kNoTexture) return texture;
    // Not cached, so a changed texturePath takes effect on the next call.
    return UiAssets::ResolveTexture(texturePath);
}

void RawImage::VisitFields(FieldVisitor& v, RawImage& self) {
    Graphic::VisitFields(v, self);
    v.field("texture", self.texturePath);
    // Width travels in z and height in w, so uv.w is the height although uvRect.w is the width.
    glm::vec4 uv{self.uvRect.x, self.uvRect.y, self.uvRect.w, self.uvRect.h};
    v.field("uvRect", uv);
    self.uvRect = {uv.x, uv.y, uv.z, uv.w};
}

// ---- Text ----------------------------------------------------------------------------------

std::string Text::visibleText() const { return supportRichText ? render::StripRichText(text) : text; }

render::TextStyle Text::Style(float scale) const {
    render::TextStyle s;
    s.font = UiAssets::ResolveFont(font);
    // Whole pixels, at least 1: size 14 at scale 1.5 gives 21, while size 10 at 0.04 gives 0.4,
    // rounds to 0 and becomes 1.
    auto px = [scale](int v) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(v) * scale))); };
    s.size = px(fontSize);
    s.color = ToRenderColor(color);
    // The number is carried over unchanged, so both enums must list the nine anchors in the same
    // order.
    s.align = static_cast<render::TextAlign>(std::clamp(static_cast<int>(alignment), 0, 8));
    s.wrap = wrap;
    s.bestFit = resizeTextForBestFit;
    s.minSize = px(resizeTextMinSize);
    s.maxSize = px(resizeTextMaxSize);
    s.richText = supportRichText;
    s.lineSpacing = lineSpacing;
    return s;
}

glm::vec2 Text::PreferredSize() const {
    render::TextStyle s = Style(1.0f);
    // Wrapping and best fit would tie the result to the rect, so both are off and the rect is just
    // very large.
    s.wrap = false;
    s.bestFit = false;
    render::TextLayout l = render::LayoutText(UiAssets::Measurer(), text, render::Rect{0, 0, 1e6f, 1e6f}, s);
    return {l.width, l.height};
}

void Text::VisitFields(FieldVisitor& v, Text& self) {
    Graphic::VisitFields(v, self);
    v.field("text", self.text);
    v.field("font", self.font);
    v.field("fontSize", self.fontSize);
    v.field("alignment", self.alignment);
    v.field("resizeTextForBestFit", self.resizeTextForBestFit);
    v.field("resizeTextMinSize", self.resizeTextMinSize);
    v.field("resizeTextMaxSize", self.resizeTextMaxSize);
    v.field("supportRichText", self.supportRichText);
    v.field("lineSpacing", self.lineSpacing);
    v.field("wrap", self.wrap);
}

// ---- CanvasGroup / SafeArea ------------------------------------------------------------------

void CanvasGroup::VisitFields(FieldVisitor& v, CanvasGroup& self) {
    v.field("alpha", self.alpha);
    v.field("interactable", self.interactable);
    v.field("blocksRaycasts", self.blocksRaycasts);
    v.field("ignoreParentGroups", self.ignoreParentGroups);
}

void SafeArea::OnEnable() {
    // Registered only while enabled; OnDisable must undo this.
    ui_detail::LayoutDrivers().Add(this);
    Apply();
}

void SafeArea::OnDisable() { ui_detail::LayoutDrivers().Remove(this); }

void SafeArea::Apply() {
    RectTransform* rt = rectTransform();
    // A screen without size would divide by zero below, so the anchors keep their last values.
    if (!rt || Screen::width() <= 0 || Screen::height() <= 0) return;
    Rect safe = Screen::safeArea();
    glm::vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // With a screen height of 2000 and a safe area from y 100 to 1900, the anchors run from 0.05
    // to 0.95.
    glm::vec2 mn = safe.min() / screen;
    glm::vec2 mx = safe.max() / screen;
    // The anchors are relative to the parent: map the screen fractions into it when the parent
    // does not cover the screen exactly.
    if (auto* prt = dynamic_cast<RectTransform*>(rt->parent())) {
        Rect pr = prt->worldRect();
        // A parent without size keeps the screen fractions. Otherwise, safe x 100 to 900 in a
        // parent spanning 200 to 1000 gives -100 / 800 = -0.125 and 700 / 800 = 0.875; anchors may
        // leave 0..1 to reach outside the parent.
        if (pr.width > 0 && pr.height > 0) {
            mn = (safe.min() - pr.min()) / pr.size();
            mx = (safe.max() - pr.min()) / pr.size();
        }
    }
    rt->anchorMin = mn;
    rt->anchorMax = mx;
    // With both offsets zero the rect equals the area between the anchors; values set elsewhere
    // are overwritten on each Apply.
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
}

}  // namespace nf
