/*
 * Sizes and positions rects in two directions. Measuring goes up the tree: LayoutPreferredSize
 * asks a nested group for its PreferredSize, which asks LayoutPreferredSize for each child in
 * turn. Placement goes down: SetLayout and Fit write RectTransform values, so a parent has to run
 * before its children for them to see their final rect. Groups and fitters take part while they
 * are in the LayoutDrivers list, joined in OnEnable and left in OnDisable. No measurement is
 * cached; each call works from the current rects and fields.
 */
#include "engine/ui/layout.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_internal.hpp"

namespace nf {

void to_json(nlohmann::json& j, const RectOffset& o) {
    j = nlohmann::json{{"left", o.left}, {"right", o.right}, {"top", o.top}, {"bottom", o.bottom}};
}

// A plain 8 gives 8 on all four sides, and keys missing from an object mean 0. An array of any
// length but four ends in the throw, by which time o has already been zeroed.
void from_json(const nlohmann::json& j, RectOffset& o) {
    o = {};
    if (j.is_number()) {
        o.left = o.right = o.top = o.bottom = j.get<float>();
        return;
    }
    if (j.is_array() && j.size() == 4) {   // [left, right, top, bottom]
        o = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
        return;
    }
    if (!j.is_object()) throw std::runtime_error("padding is a number, [l, r, t, b] or {left, right, top, bottom}");
    o.left = j.value("left", 0.0f);
    o.right = j.value("right", 0.0f);
    o.top = j.value("top", 0.0f);
    o.bottom = j.value("bottom", 0.0f);
}

void LayoutElement::VisitFields(FieldVisitor& v, LayoutElement& self) {
    v.field("ignoreLayout", self.ignoreLayout);
    v.field("preferredWidth", self.preferredWidth);
    v.field("preferredHeight", self.preferredHeight);
    v.field("flexibleWidth", self.flexibleWidth);
    v.field("flexibleHeight", self.flexibleHeight);
}

namespace {

// A disabled LayoutElement counts as absent, so its ignoreLayout and its sizes have no effect.
const LayoutElement* ElementOf(const SceneObject* o) {
    auto* e = o->GetComponent<LayoutElement>();
    return e && e->isActiveAndEnabled() ? e : nullptr;
}

// Tests each child's own active flag, so the result does not depend on whether the ancestors are
// active.
std::vector<RectTransform*> LayoutChildren(const SceneObject* o) {
    std::vector<RectTransform*> out;
    for (auto& ch : o->children()) {
        if (!ch->activeSelf()) continue;
        RectTransform* rt = ch->rectTransform();
        if (!rt) continue;
        if (auto* e = ElementOf(ch.get()); e && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Callers only test the result for > 0, so flexible values of 1 and 5 earn the same share. The
// default of -1 and an absent element both mean not flexible.
float Flexible(const RectTransform* rt, int axis) {
    const LayoutElement* e = ElementOf(rt->gameObject());
    if (!e) return 0.0f;
    return axis == 0 ? e->flexibleWidth : e->flexibleHeight;
}

}  // namespace

// A group is asked before a Text, and an enabled LayoutElement then overrides each axis
// separately; 0 is a valid override, a negative value is not. A Text measuring 120x30 with
// preferredWidth 200 and no preferredHeight gives 200x30.
glm::vec2 LayoutPreferredSize(const RectTransform& rt) {
    glm::vec2 size = rt.rect().size();
    SceneObject* o = rt.gameObject();
    if (auto* g = o->GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) size = g->PreferredSize();
    else if (auto* t = o->GetComponent<Text>(); t && t->isActiveAndEnabled()) size = t->PreferredSize();
    if (const LayoutElement* e = ElementOf(o)) {
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
    }
    return size;
}

void LayoutGroup::VisitFields(FieldVisitor& v, LayoutGroup& self) {
    v.field("padding", self.padding);
    v.field("spacing", self.spacing);
    v.field("childAlignment", self.childAlignment);
    v.field("childControlWidth", self.childControlWidth);
    v.field("childControlHeight", self.childControlHeight);
    v.field("childForceExpandWidth", self.childForceExpandWidth);
    v.field("childForceExpandHeight", self.childForceExpandHeight);
    v.field("reverseArrangement", self.reverseArrangement);
}

// Sums the children along the main axis and takes the largest across it. A horizontal group with
// uncontrolled children of 100x40 and 50x60, spacing 10 and padding 5 all round gives 100 + 50 +
// 10 + 10 = 170 by 60 + 10 = 70.
glm::vec2 LayoutGroup::PreferredSize() const {
    int m = mainAxis(), c = 1 - m;
    auto kids = LayoutChildren(gameObject());
    glm::vec2 out{padding.left + padding.right, padding.top + padding.bottom};
    float main = 0.0f, cross = 0.0f;
    for (size_t i = 0; i < kids.size(); ++i) {
        glm::vec2 p = LayoutPreferredSize(*kids[i]);
        glm::vec2 cur = kids[i]->rect().size();
        // An axis the group does not control counts at its current size, because SetLayout leaves
        // that size alone.
        bool controlM = m == 0 ? childControlWidth : childControlHeight;
        bool controlC = c == 0 ? childControlWidth : childControlHeight;
        main += controlM ? p[m] : cur[m];
        cross = std::max(cross, controlC ? p[c] : cur[c]);
        if (i > 0) main += spacing;
    }
    out[m] += main;
    out[c] += cross;
    return out;
}

void LayoutGroup::OnEnable() { ui_detail::LayoutDrivers().Add(this); }
void LayoutGroup::OnDisable() { ui_detail::LayoutDrivers().Remove(this); }
void ContentSizeFitter::OnEnable() { ui_detail::LayoutDrivers().Add(this); }
void ContentSizeFitter::OnDisable() { ui_detail::LayoutDrivers().Remove(this); }

void LayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    int m = mainAxis(), c = 1 - m;
    auto kids = LayoutChildren(gameObject());
    // Also protects kids.size() - 1 below, which is unsigned and would wrap for an empty list.
    if (kids.empty()) return;
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    Rect r = rt->rect();
    glm::vec2 inner{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    std::vector<glm::vec2> sizes(kids.size());
    float total = spacing * static_cast<float>(kids.size() - 1);
    int expanders = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        glm::vec2 pref = LayoutPreferredSize(*kids[i]);
        glm::vec2 cur = kids[i]->rect().size();
        glm::vec2 s = cur;
        if (control[m]) s[m] = pref[m];
        // Across the main axis a stretched child fills the inner size; otherwise its preferred
        // size is capped there.
        if (control[c]) s[c] = (expand[c] || Flexible(kids[i], c) > 0) ? inner[c] : std::min(pref[c], inner[c]);
        sizes[i] = s;
        total += s[m];
        if (expand[m] || (control[m] && Flexible(kids[i], m) > 0)) ++expanders;
    }
    float spare = inner[m] - total;
    std::vector<float> slotExtra(kids.size(), 0.0f);
    // With inner 300 and two expanding children of 100 spaced by 20, total is 220, spare 80 and
    // each share 40. When the children overflow, nothing shrinks and they run past the end.
    if (spare > 0 && expanders > 0) {
        float share = spare / static_cast<float>(expanders);
        for (size_t i = 0; i < kids.size(); ++i) {
            if (!(expand[m] || (control[m] && Flexible(kids[i], m) > 0))) continue;
            // A controlled child grows by its share. An uncontrolled one keeps its size and gets
            // the share as empty room around it.
            if (control[m]) sizes[i][m] += share;
            else slotExtra[i] = share;
        }
        // The shares have used up the spare room, so childAlignment must not shift the whole row
        // as well.
        spare = 0;
    }
    int a = static_cast<int>(childAlignment);
    // The enum runs row by row in threes: MiddleRight is 5, so 5 % 3 = 2 gives x 1.0 and 5 / 3 = 1
    // gives y 0.5.
    glm::vec2 align{static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};   // x from left, y from top
    float cursor = std::max(0.0f, spare) * align[m];
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* k = kids[i];
        glm::vec2 s = sizes[i];
        glm::vec2 topLeft;   // distance from the group's top-left corner (x right, y down)
        float mainPos = (m == 0 ? padding.left : padding.top) + cursor + slotExtra[i] * align[m];
        float crossPos = (c == 0 ? padding.left : padding.top) + (inner[c] - s[c]) * align[c];
        topLeft[m] = mainPos;
        topLeft[c] = crossPos;
        // With both anchors on one point, sizeDelta is the size itself. The position is that of
        // the pivot with y pointing up: topLeft (10, 20), size 100x40 and a centred pivot give
        // (60, -40).
        k->anchorMin = k->anchorMax = {0.0f, 1.0f};
        k->sizeDelta = s;
        k->anchoredPosition = {topLeft.x + s.x * k->pivot.x, -(topLeft.y + s.y * (1.0f - k->pivot.y))};
        cursor += s[m] + slotExtra[i] + spacing;
    }
}

void ContentSizeFitter::Fit() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    // Measured once before either axis is written, so a new width does not affect the height in
    // the same call. A LayoutElement on this object is not consulted, and with neither a group nor
    // a Text the current size stays.
    glm::vec2 pref = rt->rect().size();
    if (auto* g = GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) pref = g->PreferredSize();
    else if (auto* t = GetComponent<Text>(); t && t->isActiveAndEnabled()) pref = t->PreferredSize();
    if (horizontalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(0, pref.x);
    if (verticalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(1, pref.y);
}

void ContentSizeFitter::VisitFields(FieldVisitor& v, ContentSizeFitter& self) {
    v.field("horizontalFit", self.horizontalFit);
    v.field("verticalFit", self.verticalFit);
}

}  // namespace nf
