/*
 * Projects sprites, masks and text from world space to the screen and queues the sprites and text
 * for drawing. SpriteRenderer picks a sprite in shownSprite, Corners places it in the world, and
 * both bounds and Contribute build on that result. SpriteMask yields only a screen rectangle, and
 * WorldText uses its object's position alone. SetSpriteByName changes the shown sprite and
 * remembers the names it has resolved.
 */
#include "engine/gfx/sprite_renderer.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/resources.hpp"

namespace nf {

// --- SpriteRenderer ---------------------------------------------------------------------------

namespace {
// What a renderer shows when its sprite path names nothing: the "missing image" squares.
const Sprite* MissingSprite() {
    // Built on first use and held by the static, so the raw pointer handed out stays valid between
    // frames.
    static const std::shared_ptr<Sprite> s = [] {
        auto sp = Sprite::Create(Texture2D::FromImage(render::Image::Placeholder(), "missing"));
        sp->name = "missing";
        return sp;
    }();
    return s.get();
}
}  // namespace

const Sprite* SpriteRenderer::shownSprite() const {
    if (const Sprite* s = sprite.get()) return s;
    // An empty path means no sprite was asked for and draws nothing; a path without a loaded
    // sprite shows the placeholder.
    return sprite.path().empty() ? nullptr : MissingSprite();
}

bool SpriteRenderer::Corners(glm::vec3 out[4]) const {
    const Sprite* s = shownSprite();
    Transform* t = transform();
    if (!s || !t) return false;
    glm::vec2 size = s->worldSize();
    // Puts the pivot at the local origin: a 2 x 1 sprite with pivot (0.25, 0) spans x from -0.5 to
    // 1.5 and y from 0 to 1.
    float x0 = -s->pivot.x * size.x, y0 = -s->pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    // Mirrors the span around the pivot while keeping x0 below x1: -0.5..1.5 becomes -1.5..0.5.
    // The corner order therefore survives a flip, and the image itself is mirrored by the quad's
    // flags.
    if (flipX) {
        std::swap(x0, x1);
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        std::swap(y0, y1);
        y0 = -y0;
        y1 = -y1;
    }
    // The object's origin and x/y axes in world space, in one walk up the parents (the same
    // sums as TransformPoint/TransformVector).
    glm::vec3 o(0.0f), ax(1, 0, 0), ay(0, 1, 0);
    // Each level scales, then rotates, then translates; the axes skip the translation because they
    // are directions. Their lengths carry the accumulated scale.
    for (const Transform* p = t; p; p = p->parent()) {
        const glm::quat r = p->localRotation();
        const glm::vec3 sc = p->localScale();
        o = p->localPosition() + r * (sc * o);
        ax = r * (sc * ax);
        ay = r * (sc * ay);
    }
    out[0] = o + ax * x0 + ay * y0;
    out[1] = o + ax * x1 + ay * y0;
    out[2] = o + ax * x1 + ay * y1;
    out[3] = o + ax * x0 + ay * y1;
    return true;
}

Bounds SpriteRenderer::bounds() const {
    glm::vec3 c[4];
    // With no sprite or transform the box has zero size, at the object's position or the world
    // origin.
    if (!Corners(c)) return {transform() ? transform()->position() : glm::vec3(0.0f), glm::vec3(0.0f)};
    return Bounds::FromPoints(c, 4);
}

void SpriteRenderer::Contribute(const WorldRenderContext& ctx, render::DrawList& list) {
    if (color.a <= 0.0f) return;
    glm::vec3 c[4];
    if (!Corners(c)) return;
    render::TexturedQuad q;
    for (int i = 0; i < 4; ++i) {
        glm::vec3 p = ctx.view.Project(c[i]);
        // One corner out of view drops the whole sprite; quads are not clipped here.
        if (!ctx.view.Visible(p.z)) return;
        q.corners[static_cast<size_t>(i)] = {p.x, p.y};
    }
    // Cannot be null, since Corners succeeded with the same lookup.
    const Sprite* s = shownSprite();
    q.texture = s->texture ? s->texture->id() : render::kNoTexture;
    q.source = s->rect;
    q.color = ToRenderColor(color);
    q.flipX = flipX;
    q.flipY = flipY;
    // Corners are the mirrored rectangle in screen order; the flags mirror the texture in it.
    ctx.Emit(list, q, WorldRenderContext::Key(sortingLayer, sortingOrder), maskInteraction);
}

void SpriteRenderer::SetSpriteByName(const std::string& name) {
    if (name.empty()) return;
    // A sheet frame has no path of its own, so the field keeps the path it had.
    auto show = [this](const Named& n) {
        if (!n.path.empty()) sprite.SetPath(n.path);  // file sprites: the field names the file
        sprite.Set(n.sprite);
    };
    // A resolved name stays bound to its sprite for this component, so repeated animation frames
    // skip the sheet and file lookup.
    if (auto it = byName_.find(name); it != byName_.end()) {
        show(it->second);
        return;
    }
    Named found;
    if (const SpriteSheet* sh = sheet.get()) found.sprite = sh->Find(name);
    if (!found.sprite) {
        // The loaded sprite's path comes before the field's. For a sheet frame that is the sheet's
        // path, so the search starts in the sheet's folder.
        std::string current = sprite.get() ? sprite.get()->path : sprite.path();
        std::vector<std::string> candidates;
        if (auto slash = current.rfind('/'); slash != std::string::npos)
            candidates.push_back(current.substr(0, slash + 1) + name);
        candidates.push_back(name);
        for (const std::string& c : candidates) {
            // Locate is asked first, so a candidate that does not exist is passed over without a
            // load attempt.
            if (Resources::Locate(c, {".png", ".svg"})) {
                found = {c, Resources::Load<Sprite>(c)};
                if (found.sprite) break;
            }
        }
    }
    if (!found.sprite) {
        Debug::LogWarning("SpriteRenderer: no sprite named \"" + name + "\" for \"" +
                          (gameObject() ? gameObject()->name : std::string("?")) + "\"");
        return;
    }
    // Only successes are stored; an unknown name is searched for, and warned about, on every call.
    byName_[name] = found;
    show(found);
}

void SpriteRenderer::VisitFields(FieldVisitor& v, SpriteRenderer& self) {
    v.field("sprite", self.sprite);
    v.field("sheet", self.sheet);
    v.field("color", self.color);
    v.field("flipX", self.flipX);
    v.field("flipY", self.flipY);
    v.field("sortingLayer", self.sortingLayer);
    v.field("sortingOrder", self.sortingOrder);
    v.field("maskInteraction", self.maskInteraction);
}

// --- SpriteMask -------------------------------------------------------------------------------

std::optional<render::Rect> SpriteMask::ScreenRect(const WorldView& view) const {
    Transform* t = transform();
    if (!t || !view.valid) return std::nullopt;
    // Without a sprite, the mask is size world units centred on the object.
    glm::vec2 sz = size, pivot{0.5f, 0.5f};
    if (const Sprite* s = sprite.get()) {
        sz = s->worldSize();
        pivot = s->pivot;
    }
    float x0 = -pivot.x * sz.x, y0 = -pivot.y * sz.y;
    const glm::vec3 local[4] = {{x0, y0, 0}, {x0 + sz.x, y0, 0}, {x0 + sz.x, y0 + sz.y, 0}, {x0, y0 + sz.y, 0}};
    // Starting values far beyond screen coordinates let the first corner set all four limits.
    float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f;
    for (const glm::vec3& l : local) {
        glm::vec3 p = view.Project(t->TransformPoint(l));
        // A mask with even one corner out of view gives no rectangle.
        if (!view.Visible(p.z)) return std::nullopt;
        lx = std::min(lx, p.x);
        ly = std::min(ly, p.y);
        hx = std::max(hx, p.x);
        hy = std::max(hy, p.y);
    }
    // The result encloses the projected corners, so a mask turned on screen covers more than its
    // own shape: a 100-pixel square at 45 degrees gives a box about 141 pixels wide.
    return render::Rect{lx, ly, hx - lx, hy - ly};
}

void SpriteMask::VisitFields(FieldVisitor& v, SpriteMask& self) {
    v.field("sprite", self.sprite);
    v.field("size", self.size);
}

// --- WorldText --------------------------------------------------------------------------------

void WorldText::Contribute(const WorldRenderContext& ctx, render::DrawList& list) {
    if (text.empty() || color.a <= 0.0f || !transform()) return;
    glm::vec3 p = ctx.view.Project(transform()->position());
    if (!ctx.view.Visible(p.z)) return;
    render::TextRun run;
    run.text = text;
    // The box is in pixels and centred on the projected point, so distance does not shrink it. A
    // point at (400, 300) with a 200 x 40 box starts at (300, 280).
    run.rect = {p.x - boxSize.x * 0.5f, p.y - boxSize.y * 0.5f, boxSize.x, boxSize.y};
    run.style.size = fontSize;
    run.style.color = ToRenderColor(color);
    // Clamped before the cast, so a scene value outside 0..8 becomes the nearest end of that
    // range.
    run.style.align = static_cast<render::TextAlign>(std::clamp(alignment, 0, 8));
    run.style.richText = richText;
    run.style.wrap = true;
    list.Add(run, WorldRenderContext::Key(sortingLayer, sortingOrder));
}

void WorldText::VisitFields(FieldVisitor& v, WorldText& self) {
    v.field("text", self.text);
    v.field("fontSize", self.fontSize);
    v.field("color", self.color);
    v.field("boxSize", self.boxSize);
    v.field("alignment", self.alignment);
    v.field("richText", self.richText);
    v.field("sortingLayer", self.sortingLayer);
    v.field("sortingOrder", self.sortingOrder);
}

}  // namespace nf
