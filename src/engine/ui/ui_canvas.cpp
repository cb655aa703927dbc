// The canvas walk: drawing of UI graphics and hit testing, both in hierarchy order.
#include <algorithm>
#include <cmath>

#include "engine/core/process_state.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_internal.hpp"

namespace nf {
namespace ui_detail {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Multiplies alpha and ANDs the flags from o up to the root, so 0.5 inside 0.5 gives 0.25. A group
// with ignoreParentGroups ends the climb only after all groups on its own object have been
// counted.
GroupState GroupStateOf(const SceneObject* o) {
    GroupState s;
    for (const SceneObject* p = o; p; p = p->parent()) {
        bool stop = false;
        for (auto* g : p->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return s;
}

namespace {

// showGraphic is written for a Mask only. A RectMask2D returns first and leaves the caller's
// value, so graphics on that object stay visible.
bool IsMask(const SceneObject* o, bool* showGraphic = nullptr) {
    if (auto* m = o->GetComponent<RectMask2D>(); m && m->isActiveAndEnabled()) return true;
    if (auto* m = o->GetComponent<Mask>(); m && m->isActiveAndEnabled()) {
        if (showGraphic) *showGraphic = m->showMaskGraphic;
        return true;
    }
    return false;
}

bool DrawsScreenSpace(const Canvas* c) { return c->renderMode != RenderMode::WorldSpace; }

// Whether an ancestor of o carries an enabled canvas (its first one, as the drawing asks).
bool UnderEnabledCanvas(const SceneObject* o) {
    for (const SceneObject* p = o->parent(); p; p = p->parent())
        if (Canvas* c = p->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return true;
    return false;
}

// Clip of everything below o's ancestors (masks above the walk's start).
std::optional<Rect> InheritedClip(const SceneObject* start) {
    std::optional<Rect> clip;
    // Starts at the parent because an object's own mask applies to its children, not to itself.
    for (const SceneObject* p = start ? start->parent() : nullptr; p; p = p->parent()) {
        if (!IsMask(p)) continue;
        RectTransform* rt = p->rectTransform();
        if (!rt) continue;
        Rect r = rt->worldRect();
        clip = clip ? Intersect(*clip, r) : r;
    }
    return clip;
}

// What the walk hands to its callback for one object. The group state already includes the
// object's own CanvasGroups, and an empty clip means unclipped.
struct Visit {
    SceneObject* object;
    GroupState group;
    std::optional<Rect> clip;   // for this object's own graphic
};

// Depth-first over a canvas's objects, skipping inactive objects and nested canvases that
// sort on their own.
template <class F>
void Walk(SceneObject* o, const GroupState& parentGroup, const std::optional<Rect>& clip, bool isStart, F& f) {
    // Returning here drops the whole subtree, not just this object.
    if (!o->activeInHierarchy()) return;
    // The start object is exempt, or a canvas with overrideSorting would skip its own walk. Such a
    // nested canvas is left out here because CanvasesInOrder lists it separately.
    if (!isStart) {
        if (auto* c = o->GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->overrideSorting) return;
    }
    GroupState g = parentGroup;
    for (auto* cg : o->GetComponents<CanvasGroup>()) {
        if (!cg->isActiveAndEnabled()) continue;
        // Discards what came from above before this group's own values are applied.
        if (cg->ignoreParentGroups) g = GroupState{};
        g.alpha *= cg->alpha;
        g.interactable = g.interactable && cg->interactable;
        g.blocksRaycasts = g.blocksRaycasts && cg->blocksRaycasts;
    }
    bool showGraphic = true;
    bool mask = IsMask(o, &showGraphic);
    std::optional<Rect> childClip = clip;
    RectTransform* rt = o->rectTransform();
    if (mask && rt) {
        Rect r = rt->worldRect();
        childClip = clip ? Intersect(*clip, r) : r;
    }
    // The callback runs before the children, so they are drawn later and land on top. With
    // showMaskGraphic off the object is not reported at all: it is neither drawn nor hit, while
    // its children still are.
    if (showGraphic) f(Visit{o, g, clip});   // a mask clips its children, not itself
    for (auto& ch : o->children()) Walk(ch.get(), g, childClip, false, f);
}

template <class F>
void WalkCanvas(Canvas* c, F&& f) {
    SceneObject* o = c->gameObject();
    // A nested canvas is walked on its own, so the groups and masks above it are collected here to
    // keep applying. Collection begins at the parent because Walk adds the start object's own
    // groups; counting them twice would square its alpha.
    GroupState start = o->parent() ? GroupStateOf(o->parent()) : GroupState{};
    Walk(o, start, InheritedClip(o), true, f);
}

// Corners run from bottom left through bottom right and top right to top left. Each is transformed
// separately, so rotation and scale carry over to the quad.
render::Quad QuadOfLocal(const RectTransform& rt, const Rect& r) {
    auto p = [&](float x, float y) {
        glm::vec3 w = rt.TransformPoint({x, y, 0.0f});
        return glm::vec2(w.x, w.y);
    };
    return {p(r.x, r.y), p(r.x + r.width, r.y), p(r.x + r.width, r.y + r.height), p(r.x, r.y + r.height)};
}

// Colour and tint multiply per channel, and the group's alpha affects only a: 1 x tint 0.5 x group
// 0.5 gives 0.25.
render::Color Final(const Graphic& g, const GroupState& s) {
    Color c = g.color;
    c.r *= g.tint.r;
    c.g *= g.tint.g;
    c.b *= g.tint.b;
    c.a *= g.tint.a * s.alpha;
    return ToRenderColor(c);
}

std::optional<render::Rect> ToRenderRect(const std::optional<Rect>& r) {
    if (!r) return std::nullopt;
    return render::Rect{r->x, r->y, r->width, r->height};
}

// The meaning of o depends on the method: 1 is Right, Top, TopLeft, Left and Right in the order of
// the cases below. The two linear methods read any value but 1 as Left or Bottom, while the radial
// ones clamp to 0..3.
render::FillOrigin OriginOf(ImageFillMethod m, int o) {
    using O = render::FillOrigin;
    switch (m) {
        case ImageFillMethod::Horizontal: return o == 1 ? O::Right : O::Left;
        case ImageFillMethod::Vertical: return o == 1 ? O::Top : O::Bottom;
        case ImageFillMethod::Radial90: {
            static const O t[] = {O::BottomLeft, O::TopLeft, O::TopRight, O::BottomRight};
            return t[std::clamp(o, 0, 3)];
        }
        case ImageFillMethod::Radial180: {
            static const O t[] = {O::Bottom, O::Left, O::Top, O::Right};
            return t[std::clamp(o, 0, 3)];
        }
        case ImageFillMethod::Radial360: {
            static const O t[] = {O::Bottom, O::Right, O::Top, O::Left};
            return t[std::clamp(o, 0, 3)];
        }
    }
    return O::Left;
}

// Emits one filled image, up to nine quads for a sliced sprite with a border, or one stretched
// quad. An image without a sprite still draws, with no texture and an empty source rect.
void DrawImage(const Image& img, const RectTransform& rt, const Visit& v, render::DrawList& out, render::SortKey key) {
    Rect r = rt.rect();
    auto sprite = img.sprite();
    // Shrinks the rect to the sprite's proportions and shares out the leftover by the pivot. A
    // 200x100 rect with a square sprite becomes 100 wide and, with a centred pivot, moves right by
    // 50. The size checks keep both divisions away from zero.
    if (img.preserveAspect && sprite && sprite->rect.w > 0 && sprite->rect.h > 0 && r.width > 0 && r.height > 0) {
        float aspect = sprite->rect.w / sprite->rect.h;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * rt.pivot.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * rt.pivot.y;
            r.height = h;
        }
    }
    render::Quad q = QuadOfLocal(rt, r);
    render::Color col = Final(img, v.group);
    render::TextureId tex = sprite ? sprite->texture : render::kNoTexture;
    render::Rect src = sprite ? sprite->rect : render::Rect{};
    // Filled is settled before the border is looked at, so a filled image is never sliced.
    if (img.type == ImageType::Filled) {
        render::FilledImage f;
        f.texture = tex;
        f.source = src;
        f.corners = q;
        f.color = col;
        // The cast requires both enums to number their methods alike.
        f.fill.method = static_cast<render::FillMethod>(img.fillMethod);
        f.fill.origin = OriginOf(img.fillMethod, img.fillOrigin);
        f.fill.amount = std::clamp(img.fillAmount, 0.0f, 1.0f);
        f.fill.clockwise = img.fillClockwise;
        out.Add(f, key, ToRenderRect(v.clip));
        return;
    }
    const glm::vec4 b = img.spriteBorder;   // left, bottom, right, top
    if (img.type == ImageType::Sliced && sprite && (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0)) {
        float k = 1.0f;   // canvas units per sprite pixel, shrunk so opposite corners never overlap
        // Borders of 40 + 40 on a width of 60 give k = 0.75, so the corners are 30 wide each and
        // the middle column vanishes. One factor serves both axes, which keeps the corners'
        // proportions.
        if (b.x + b.z > r.width && b.x + b.z > 0) k = std::min(k, r.width / (b.x + b.z));
        if (b.y + b.w > r.height && b.y + b.w > 0) k = std::min(k, r.height / (b.y + b.w));
        const render::Rect& s = sprite->rect;
        const float sx[4] = {s.x, s.x + b.x, s.x + s.w - b.z, s.x + s.w};
        const float sy[4] = {s.y, s.y + b.w, s.y + s.h - b.y, s.y + s.h};   // texture rows, top first
        const float dx[4] = {r.x, r.x + b.x * k, r.x + r.width - b.z * k, r.x + r.width};
        const float dy[4] = {r.y, r.y + b.y * k, r.y + r.height - b.w * k, r.y + r.height};   // bottom first
        for (int row = 0; row < 3; ++row)
            for (int cx = 0; cx < 3; ++cx) {
                Rect piece{dx[cx], dy[row], dx[cx + 1] - dx[cx], dy[row + 1] - dy[row]};
                // Drops empty pieces, such as the column of a side without a border or a middle
                // squeezed to nothing.
                if (piece.width <= 0 || piece.height <= 0) continue;
                render::TexturedQuad t;
                t.texture = tex;
                // Target rows count from the bottom and texture rows from the top, so row 0 reads
                // sy[2]..sy[3], the sprite's bottom border.
                int srow = 2 - row;
                t.source = render::Rect{sx[cx], sy[srow], sx[cx + 1] - sx[cx], sy[srow + 1] - sy[srow]};
                if (t.source.w <= 0 || t.source.h <= 0) continue;
                t.corners = QuadOfLocal(rt, piece);
                t.color = col;
                out.Add(t, key, ToRenderRect(v.clip));
            }
        return;
    }
    // Tiled images draw stretched.
    render::TexturedQuad t;
    t.texture = tex;
    t.source = src;
    t.corners = q;
    t.color = col;
    out.Add(t, key, ToRenderRect(v.clip));
}

}  // namespace

// Lists the canvases that start a walk of their own: screen-space ones with no enabled canvas
// above, and nested ones with overrideSorting. Other nested canvases are covered by the walk of
// the canvas above them. Lowest sortingOrder comes first, so later entries belong on top.
std::vector<Canvas*> CanvasesInOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::enabledCanvases()) {
        SceneObject* o = c->gameObject();
        if (o->GetComponent<Canvas>() != c) continue;   // an object's first canvas speaks for it
        const bool under = UnderEnabledCanvas(o);
        if ((!under && DrawsScreenSpace(c)) || (under && c->overrideSorting)) out.push_back(c);
    }
    // Being stable, the sort keeps canvases of equal sortingOrder in the order enabledCanvases()
    // gave them.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// Returns the topmost hit first. The walk follows drawing order, so each canvas's hits are
// reversed and put in front of those from lower canvases: a1, a2 in the lower canvas and b1 in the
// upper give b1, a2, a1.
std::vector<RaycastHit> RaycastAll(glm::vec2 screen) {
    std::vector<RaycastHit> hits;
    for (Canvas* c : CanvasesInOrder()) {
        std::vector<RaycastHit> inCanvas;
        WalkCanvas(c, [&](const Visit& v) {
            if (!v.group.blocksRaycasts) return;
            RectTransform* rt = v.object->rectTransform();
            if (!rt) return;
            bool target = false;
            // One enabled graphic with raycastTarget is enough, and the object is listed once
            // however many it has.
            for (auto* g : v.object->GetComponents<Graphic>())
                if (g->isActiveAndEnabled() && g->raycastTarget) target = true;
            if (!target) return;
            if (v.clip && !v.clip->Contains(screen)) return;
            // Testing in local space respects the rect's rotation and scale. The clip above is
            // compared in world space, so screen has to use the same coordinates as the UI's world
            // positions.
            glm::vec3 local = rt->InverseTransformPoint({screen.x, screen.y, 0.0f});
            if (!rt->rect().Contains({local.x, local.y})) return;
            inCanvas.push_back({v.object, c->sortingOrder});
        });
        hits.insert(hits.begin(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

}  // namespace ui_detail

// ---- layout pass and drawing ----------------------------------------------------------------

EnabledList<Behaviour>& ui_detail::LayoutDrivers() {
    // Built on first use, so the list exists whichever component enables first. It lasts as long
    // as the process, which is why the reset hook below empties it.
    static EnabledList<Behaviour> drivers;
    return drivers;
}
NF_REGISTER_RESET("ui.layout_drivers", [] { ui_detail::LayoutDrivers().Clear(); });

namespace {
// One object's drivers, in the order a parent's results feed its children's.
void LayoutObject(SceneObject* o) {
    if (!o->activeInHierarchy() || !o->rectTransform()) return;
    if (auto* s = o->GetComponent<SafeArea>(); s && s->isActiveAndEnabled()) s->Apply();
    // The order matters: the fitter settles this object's size before SetLayout divides it among
    // the children. The other way round, the children would be placed in the old size.
    if (auto* f = o->GetComponent<ContentSizeFitter>(); f && f->isActiveAndEnabled()) f->Fit();
    if (auto* g = o->GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) g->SetLayout();
}
}  // namespace

void Ui::UpdateLayout() {
    // Only objects with an enabled driver have anything to do; they are laid out parents
    // first, as a depth-first walk of the scene would meet them.
    if (ui_detail::LayoutDrivers().empty()) return;
    // An object with both a fitter and a group is in the list twice. LayoutObject handles all its
    // drivers at once, so the repeat is skipped; this relies on the two entries being adjacent.
    const SceneObject* last = nullptr;
    for (Behaviour* d : ui_detail::LayoutDrivers().InHierarchyOrder()) {
        SceneObject* o = d->gameObject();
        if (o == last) continue;
        last = o;
        LayoutObject(o);
    }
}

void Ui::Draw(render::DrawList& out) {
    using namespace ui_detail;
    // Brings the rects up to date first, so changes made since the last layout pass show in this
    // frame.
    UpdateLayout();
    for (Canvas* c : CanvasesInOrder()) {
        // All commands of one canvas share this key, so it cannot order them among themselves; the
        // order of the Add calls carries the hierarchy order.
        render::SortKey key{kLayerBase + c->sortingOrder, 0};
        WalkCanvas(c, [&](const Visit& v) {
            RectTransform* rt = v.object->rectTransform();
            if (!rt) return;
            // A clip without area means the object is masked out completely, so no commands are
            // added for it.
            if (v.clip && (v.clip->width <= 0 || v.clip->height <= 0)) return;
            for (Component* comp : v.object->components()) {
                auto* g = dynamic_cast<Graphic*>(comp);
                if (!g || !g->isActiveAndEnabled()) continue;
                if (auto* img = dynamic_cast<Image*>(g)) {
                    DrawImage(*img, *rt, v, out, key);
                } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
                    render::TexturedQuad t;
                    t.texture = raw->ResolvedTexture();
                    t.corners = QuadOfLocal(*rt, rt->rect());
                    t.color = Final(*raw, v.group);
                    // uvRect is kept for code that reads it; the whole texture is drawn.
                    out.Add(t, key, ToRenderRect(v.clip));
                } else if (auto* txt = dynamic_cast<Text*>(g)) {
                    if (txt->text.empty()) continue;
                    // The text's rect is given in world units, so the style gets the scale too, to
                    // keep the font in proportion. A zero or negative x scale falls back to 1.
                    float scale = rt->lossyScale().x;
                    Rect wr = rt->worldRect();
                    render::TextRun run;
                    run.text = txt->text;
                    run.rect = render::Rect{wr.x, wr.y, wr.width, wr.height};
                    run.style = txt->Style(scale > 0 ? scale : 1.0f);
                    // Replaces the style's colour so that tint and group alpha apply to text as
                    // they do to images.
                    run.style.color = Final(*txt, v.group);
                    out.Add(run, key, ToRenderRect(v.clip));
                }
            }
        });
    }
}

}  // namespace nf
