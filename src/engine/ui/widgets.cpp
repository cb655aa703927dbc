/*
 * Turns pointer, wheel and keyboard input into widget state, and that state into tints, anchors,
 * text and events. Toggle, Slider and Dropdown each route value changes through a private set(),
 * which corrects the value, returns early when nothing changed, updates the visuals and only then
 * invokes listeners. Awake corrects loaded values without firing the widget's own change event.
 * Several widgets repeat their visual update in LateUpdate, because public fields can be written
 * without going through a setter. ScrollRect stores no scroll position: it derives it from the
 * content and viewport rectangles whenever it is needed.
 */
#include "engine/ui/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/input_state.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/ui_internal.hpp"

namespace nf {

namespace {

// UTF-8 decoding of one code point at i (invalid bytes read as U+FFFD, one byte each).
char32_t NextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is
    // 3 and 11110xxx is 4. Anything else, such as a stray continuation byte, gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask strips the length marker from the lead byte, and each continuation byte then adds 6
    // bits. For C3 A9: 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped here, so the byte that broke the sequence is decoded again
        // on its own and a valid character after a damaged one survives.
        if ((cc >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

// Inverse of NextCodePoint. An invalid byte that was read as U+FFFD is written back as the three
// bytes EF BF BD, so filtered text can be longer in bytes than its input.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Counts with the same decoder as the filters, so the character limit and the password mask agree
// on what one character is.
size_t CodePointCount(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        NextCodePoint(s, i);
        ++n;
    }
    return n;
}

// Steps back over continuation bytes (10xxxxxx) to the lead byte, so a whole code point goes and
// no partial sequence is left. An accent stored as its own code point is removed separately from
// its base letter.
void PopCodePoint(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) >> 6) == 2) --i;
    s.erase(i);
}

char32_t LastCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) >> 6) == 2) --i;
    return NextCodePoint(s, i);
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

glm::vec2 ToVec2(const glm::vec3& v) { return {v.x, v.y}; }

}  // namespace

// ---- Selectable ------------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
    return interactable && ui_detail::GroupStateOf(gameObject()).interactable;
}

void Selectable::Awake() {
    // Only fills an empty handle, so a graphic that was assigned explicitly is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::OnDisable() {
    // Drops the press so that a widget disabled while held does not come back in its pressed
    // colour.
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a widget that was switched off while held still
    // gets released.
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g || !colorTint) return;
    // Disabled wins over pressed: if interaction is switched off during a press, disabledColor
    // shows even though pressed_ is still true.
    g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::VisitFields(FieldVisitor& v, Selectable& self) {
    v.field("interactable", self.interactable);
    v.field("targetGraphic", self.targetGraphic);
    v.field("colorTint", self.colorTint);
    v.field("normalColor", self.normalColor);
    v.field("pressedColor", self.pressedColor);
    v.field("disabledColor", self.disabledColor);
}

// ---- Button ----------------------------------------------------------------------------------

void Button::Awake() {
    onClick.owner = gameObject();
    Selectable::Awake();
}

// Pointer clicks share Press with calls from code, so both pass the same active and interactable
// checks.
void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::VisitFields(FieldVisitor& v, Button& self) {
    Selectable::VisitFields(v, self);
    VisitEvent(v, "onClick", self.onClick);
}

// ---- Toggle ----------------------------------------------------------------------------------

void Toggle::Awake() {
    onValueChanged.owner = gameObject();
    Selectable::Awake();
    // Register skips a toggle it already holds, so calling it from Awake, OnEnable and Start adds
    // no duplicates.
    if (auto* g = group.get()) g->Register(this);
    if (auto* gr = graphic.get()) gr->SetEnabled(isOn);
}

void Toggle::Start() {
    // Fields set right after AddComponent (the group) are seen here.
    if (auto* g = group.get()) {
        g->Register(this);
        // Switches off the other toggles registered so far. If two toggles of a group are both
        // loaded as on, one remains on, and which one depends on the order in which they start.
        if (isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    if (auto* g = group.get()) {
        g->Register(this);
        if (isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    // isOn is a public field, so a direct write skips set(); the check mark catches up here.
    // Comparing first avoids calling SetEnabled when nothing changed.
    if (auto* gr = graphic.get(); gr && gr->enabled() != isOn) gr->SetEnabled(isOn);
}

void Toggle::SetIsOn(bool v) { set(v, true); }
void Toggle::SetIsOnWithoutNotify(bool v) { set(v, false); }

void Toggle::set(bool v, bool notify) {
    ToggleGroup* g = group.get();
    // Enforces the group's last-on rule. If A is the only active toggle that is on, SetIsOn(false)
    // on A has v turned back to true, which equals isOn, so the call ends below with no change and
    // no event.
    if (!v && g && g->isActiveAndEnabled() && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) otherOn = true;
        if (!otherOn) v = true;   // the last toggle on stays on
    }
    if (isOn == v) return;
    isOn = v;
    if (auto* gr = graphic.get()) gr->SetEnabled(isOn);
    if (v && g) {
        g->Register(this);
        // The other toggles go off and fire false before this one fires true. The notify flag
        // silences only this toggle; those switched off by the group fire their events either way.
        g->NotifyToggleOn(this);
    }
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::VisitFields(FieldVisitor& v, Toggle& self) {
    Selectable::VisitFields(v, self);
    v.field("isOn", self.isOn);
    v.field("graphic", self.graphic);
    v.field("group", self.group);
    VisitEvent(v, "onValueChanged", self.onValueChanged);
}

void ToggleGroup::Register(Toggle* t) {
    // Toggles are held by handle, and entries whose toggle is gone are dropped on each
    // registration, so the list does not grow as toggles come and go.
    std::erase_if(toggles_, [](const Handle<Toggle>& h) { return !h; });
    for (auto& h : toggles_)
        if (h.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](const Handle<Toggle>& h) { return !h || h.get() == t; });
}

// Counts toggles that are both on and active, so a hidden toggle that is on does not satisfy the
// last-on rule. The returned raw pointers are for immediate use; the group itself keeps handles.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.get(); t && t->isOn && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Iterates over a copy because the listeners invoked below may register or unregister toggles,
    // which would invalidate iterators into toggles_. A toggle destroyed by an earlier listener is
    // caught by the null check.
    auto copy = toggles_;
    for (auto& h : copy) {
        Toggle* t = h.get();
        if (!t || t == on || !t->isOn) continue;
        t->isOn = false;   // bypass the last-on rule: `on` is on now
        if (auto* gr = t->graphic.get()) gr->SetEnabled(false);
        t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    // Lifts the last-on rule for the loop. Without this, SetIsOn(false) on the final toggle would
    // be turned back to true and one would remain on.
    allowSwitchOff = true;
    auto copy = toggles_;
    for (auto& h : copy)
        if (Toggle* t = h.get()) t->SetIsOn(false);
    allowSwitchOff = keep;
}

// ---- Slider ----------------------------------------------------------------------------------

void Slider::Awake() {
    onValueChanged.owner = gameObject();
    Selectable::Awake();
    // The loaded value may lie outside the range or be fractional while wholeNumbers is set. It is
    // corrected directly, so no event fires at start-up.
    value_ = clampValue(value_);
    updateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // Range, direction and the rect handles are public fields with no setter, so the anchors are
    // recomputed every frame to follow direct changes.
    updateVisuals();
}

float Slider::clampValue(float v) const {
    // minValue may be larger than maxValue, and std::clamp needs its bounds in order: with 10 and
    // 0, lo is 0 and hi is 10. NaN is replaced first because its comparisons are all false and it
    // would pass through the clamp.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) { set(v, true); }
void Slider::SetValueWithoutNotify(float v) { set(v, false); }

void Slider::set(float v, bool notify) {
    v = clampValue(v);
    // Compares after clamping and rounding, so input that lands on the same value fires nothing.
    // With wholeNumbers on, 3.2 followed by 3.4 both become 3 and give at most one event.
    if (v == value_) {
        updateVisuals();
        return;
    }
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it reads as 0. A reversed range works below: min 10,
    // max 0, value 7 gives -3 / -10 = 0.3.
    if (std::abs(maxValue - minValue) < 1e-12f) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::updateVisuals() {
    int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float n = normalizedValue();
    if (auto* f = fillRect.get()) {
        // Only the sliding axis is written; the anchors on the other axis keep their layout. At n
        // = 0.3, LeftToRight fills 0 to 0.3 with the handle at 0.3, while RightToLeft fills 0.7 to
        // 1 with the handle at 0.7.
        f->anchorMin[axis] = reverse ? 1.0f - n : 0.0f;
        f->anchorMax[axis] = reverse ? 1.0f : n;
    }
    if (auto* h = handleRect.get()) h->anchorMin[axis] = h->anchorMax[axis] = reverse ? 1.0f - n : n;
}

void Slider::setFromPointer(glm::vec2 screen) {
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent's rect, so the pointer must be measured in that same
    // rect for the handle to land under it. The fill's parent and then the slider's own rect are
    // the fallbacks.
    if (auto* h = handleRect.get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area)
        if (auto* f = fillRect.get()) area = dynamic_cast<RectTransform*>(f->parent());
    if (!area) area = rectTransform();
    if (!area) return;
    int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    glm::vec2 local = ToVec2(area->InverseTransformPoint({screen.x, screen.y, 0.0f}));
    Rect r = area->rect();
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // With the rect starting at -100, a width of 200 and the pointer at local 50, t is 150 / 200 =
    // 0.75; a reversed direction turns that into 0.25. Positions outside the rect stop at the
    // ends.
    float t = std::clamp((local[axis] - r.min()[axis]) / size, 0.0f, 1.0f);
    SetNormalizedValue(reverse ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) setFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    // Checked on each drag event, so switching interaction off during a drag freezes the value at
    // once.
    if (IsInteractable()) setFromPointer(e.position);
}

void Slider::VisitFields(FieldVisitor& v, Slider& self) {
    Selectable::VisitFields(v, self);
    v.field("fillRect", self.fillRect);
    v.field("handleRect", self.handleRect);
    v.field("direction", self.direction);
    v.field("minValue", self.minValue);
    v.field("maxValue", self.maxValue);
    v.field("wholeNumbers", self.wholeNumbers);
    // Visited directly rather than through SetValue, so no clamping and no event happen here;
    // Awake does the clamping.
    v.field("value", self.value_);
    VisitEvent(v, "onValueChanged", self.onValueChanged);
}

// ---- ScrollRect ------------------------------------------------------------------------------

RectTransform* ScrollRect::viewRect() const {
    if (auto* v = viewport.get()) return v;
    return rectTransform();
}

Rect ScrollRect::viewBounds() const {
    RectTransform* v = viewRect();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    if (!v || !c) return {};
    glm::vec3 corners[4];
    // The corners go through world space into the viewport's space, so the content's own scale and
    // rotation are included. The result is the axis-aligned box around the four points.
    c->GetWorldCorners(corners);
    glm::vec2 mn(1e30f), mx(-1e30f);
    for (auto& w : corners) {
        glm::vec2 p = ToVec2(v->InverseTransformPoint(w));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

glm::vec2 ScrollRect::normalizedPosition() const {
    Rect vb = viewBounds(), cb = contentBounds();
    glm::vec2 out{0.0f};
    for (int a = 0; a < 2; ++a) {
        // hidden is the length of content that does not fit in the view. View from 0 to 100 and
        // content from -150 to 250: hidden is 300 and the position is 150 / 300 = 0.5. When almost
        // nothing is hidden, the answer is 0 or 1 instead of a division by nearly zero.
        float hidden = cb.size()[a] - vb.size()[a];
        if (hidden <= 0.001f) out[a] = vb.min()[a] > cb.min()[a] + 0.001f ? 1.0f : 0.0f;
        else out[a] = (vb.min()[a] - cb.min()[a]) / hidden;
    }
    return out;
}

void ScrollRect::moveContent(glm::vec2 d) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v || (d.x == 0 && d.y == 0)) return;
    // d is in viewport units but anchoredPosition is in the content parent's units. Going through
    // world space converts between them when the two are scaled differently, and vector transforms
    // are used because d is a displacement.
    glm::vec3 world = v->TransformVector({d.x, d.y, 0.0f});
    glm::vec3 local = c->parent() ? c->parent()->InverseTransformVector(world) : world;
    c->anchoredPosition += glm::vec2(local.x, local.y);
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    Rect vb = viewBounds(), cb = contentBounds();
    glm::vec2 d{0.0f};
    for (int a = 0; a < 2; ++a) {
        float hidden = cb.size()[a] - vb.size()[a];
        // Content that fits has no range to scroll through on this axis, so it stays where it is.
        if (hidden <= 0.0f) continue;
        float v = p[a];
        if (movementType != MovementType::Unrestricted) v = std::clamp(v, 0.0f, 1.0f);
        // Solves normalizedPosition for the content's lower edge. View starting at 0, hidden 300
        // and v = 1 put that edge at -300; if it is now at -150, d is -150.
        d[a] = (vb.min()[a] - v * hidden) - cb.min()[a];
    }
    moveContent(d);
    notifyIfMoved();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

glm::vec2 ScrollRect::clampOffset() const {
    glm::vec2 off{0.0f};
    if (movementType == MovementType::Unrestricted) return off;
    RectTransform* c = content.get();
    if (!c) return off;
    Rect vb = viewBounds(), cb = contentBounds();
    for (int a = 0; a < 2; ++a) {
        float vmin = vb.min()[a], vmax = vb.max()[a], cmin = cb.min()[a], cmax = cb.max()[a];
        if (cb.size()[a] <= vb.size()[a]) {
            // Content that fits is placed by its pivot. A view of 100 and content of 40 leave 60
            // spare: pivot 1 puts all of it below the content, pivot 0 puts all of it above, and
            // 0.5 centres it.
            float target = vmin + (vb.size()[a] - cb.size()[a]) * c->pivot[a];
            off[a] = target - cmin;
        } else if (cmin > vmin) {
            off[a] = vmin - cmin;
        } else if (cmax < vmax) {
            off[a] = vmax - cmax;
        }
        // Drops rounding residue, which Clamp would otherwise take for hitting an edge and use as
        // a reason to stop the glide.
        if (std::abs(off[a]) < 1e-4f) off[a] = 0.0f;
    }
    return off;
}

void ScrollRect::Clamp() {
    glm::vec2 off = clampOffset();
    // An axis that had to be pushed back has reached its limit, so its glide ends there while the
    // other axis keeps its velocity.
    if (off.x != 0) velocity_.x = 0;
    if (off.y != 0) velocity_.y = 0;
    moveContent(off);
    notifyIfMoved();
}

void ScrollRect::notifyIfMoved() {
    glm::vec2 np = normalizedPosition();
    // Measured against the last reported position rather than the previous frame, so slow movement
    // adds up until it is reported.
    if (lastReported_ && std::abs(lastReported_->x - np.x) < 1e-5f && std::abs(lastReported_->y - np.y) < 1e-5f) return;
    // Stored before the event fires, so a listener that sets the same position again finds no
    // change and does not recurse.
    lastReported_ = np;
    onValueChanged.Invoke(np);
}

glm::vec2 ScrollRect::screenToView(glm::vec2 screen) const {
    RectTransform* v = viewRect();
    return v ? ToVec2(v->InverseTransformPoint({screen.x, screen.y, 0.0f})) : screen;
}

void ScrollRect::Awake() {
    onValueChanged.owner = gameObject();
    // Takes the starting position as already reported, so it does not count as a scroll by itself.
    lastReported_ = normalizedPosition();
    prevContent_ = contentBounds().min();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    dragging_ = true;
    velocity_ = {0, 0};
    dragStartPointer_ = screenToView(e.position);
    dragStartContent_ = contentBounds().min();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    glm::vec2 pointerDelta = screenToView(e.position) - dragStartPointer_;
    // Works from the whole distance since the drag began, not from per-event steps, so rounding
    // does not build up and the grabbed point stays under the pointer. After the pointer
    // overshoots an edge, it must come back by the same amount before the content moves again.
    glm::vec2 want = dragStartContent_ + pointerDelta;
    glm::vec2 now = contentBounds().min();
    glm::vec2 d = want - now;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    moveContent(d);
    if (movementType != MovementType::Unrestricted) {
        // Applies the offset directly because Clamp would also zero the velocity on that axis.
        glm::vec2 off = clampOffset();
        moveContent(off);
    }
    notifyIfMoved();
}

// velocity_ is left as measured during the drag; LateUpdate carries it on as inertia.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content || dragging_) return;
    glm::vec2 steps = e.delta;
    // A view that scrolls on one axis also accepts the other wheel axis when its own is zero. With
    // sensitivity 60 and vertical only, a step of (1, 0) becomes y = -1 and moves the content up
    // by 60, showing what lies below.
    if (vertical && !horizontal && steps.y == 0.0f) steps.y = -steps.x;
    if (horizontal && !vertical && steps.x == 0.0f) steps.x = -steps.y;
    glm::vec2 d{-steps.x * scrollSensitivity, -steps.y * scrollSensitivity};
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    velocity_ = {0, 0};
    moveContent(d);
    if (movementType != MovementType::Unrestricted) moveContent(clampOffset());
    notifyIfMoved();
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    // Unscaled time keeps scrolling independent of the game's time scale.
    float dt = Time::unscaledDeltaTime;
    glm::vec2 pos = contentBounds().min();
    if (!dragging_ && dt > 0) {
        if (inertia && (velocity_.x != 0 || velocity_.y != 0)) {
            // The power makes the slowdown independent of frame rate: at 0.135, a velocity of 1000
            // is about 367 after half a second and 135 after a full one, however many frames that
            // took.
            float k = std::pow(decelerationRate, dt);
            velocity_ *= k;
            // Exponential decay does not reach zero by itself, so anything under one unit per
            // second is stopped.
            if (std::abs(velocity_.x) < 1.0f) velocity_.x = 0;
            if (std::abs(velocity_.y) < 1.0f) velocity_.y = 0;
            glm::vec2 d = velocity_ * dt;
            if (!horizontal) d.x = 0;
            if (!vertical) d.y = 0;
            moveContent(d);
        } else if (!inertia) {
            velocity_ = {0, 0};
        }
    }
    if (dragging_ && inertia && dt > 0) {
        glm::vec2 v = (pos - prevContent_) / dt;
        // Blends this frame's measured speed into the running value so one uneven frame does not
        // decide the throw. The weight is about 0.17 at 60 frames per second and reaches 1 at
        // frames of 0.1 seconds or longer.
        velocity_ = glm::mix(velocity_, v, std::min(1.0f, dt * 10.0f));
    }
    // Runs even when nothing scrolled, so content is also brought back after it or the viewport
    // changes size.
    Clamp();
    // Taken after the clamp, so the correction is not measured as drag speed in the next frame.
    prevContent_ = contentBounds().min();
}

void ScrollRect::VisitFields(FieldVisitor& v, ScrollRect& self) {
    v.field("content", self.content);
    v.field("viewport", self.viewport);
    v.field("horizontal", self.horizontal);
    v.field("vertical", self.vertical);
    v.field("movementType", self.movementType);
    v.field("inertia", self.inertia);
    v.field("decelerationRate", self.decelerationRate);
    v.field("scrollSensitivity", self.scrollSensitivity);
    VisitEvent(v, "onValueChanged", self.onValueChanged);
}

// ---- InputField ------------------------------------------------------------------------------

bool InputField::Accepts(ContentType type, const std::string& current, char32_t ch) {
    // Control characters, including tab and line breaks, are refused for every content type, so
    // accepted text is a single line.
    if (ch < 0x20 || ch == 0x7F) return false;
    switch (type) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password: return true;
        case ContentType::IntegerNumber: return IsDigit(ch) || (ch == '-' && current.empty());
        case ContentType::DecimalNumber:
            if (IsDigit(ch)) return true;
            if (ch == '-') return current.empty();
            if (ch == '.') return current.find('.') == std::string::npos;
            return false;
        case ContentType::Pin: return IsDigit(ch);
        case ContentType::Alphanumeric: return IsDigit(ch) || IsAsciiLetter(ch);
        case ContentType::Name: {
            // Every character from 0x80 up counts as a letter here, so accented and non-Latin
            // names pass. A space or apostrophe may not come first or directly follow another of
            // the two.
            if (IsAsciiLetter(ch) || ch >= 0x80) return true;
            char32_t last = LastCodePoint(current);
            return (ch == ' ' || ch == '\'') && !current.empty() && last != ' ' && last != '\'';
        }
        case ContentType::EmailAddress: {
            if (IsDigit(ch) || IsAsciiLetter(ch)) return true;
            if (ch == '@') return current.find('@') == std::string::npos;
            if (ch == '.') return !current.empty() && LastCodePoint(current) != '.';
            static const std::u32string extra = U"!#$%&'*+-/=?^_`{|}~";
            return extra.find(ch) != std::u32string::npos;
        }
    }
    return false;
}

std::string InputField::filter(const std::string& in) const {
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < in.size();) {
        char32_t cp = NextCodePoint(in, i);
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        // Each character is tested against what has been kept so far, not against the raw input.
        // For DecimalNumber, "1.2.3" becomes "1.23" because the second point is refused and the
        // digit after it still passes. Refused characters do not count towards the limit.
        if (!Accepts(contentType, out, cp)) continue;
        AppendUtf8(out, cp);
        ++count;
    }
    return out;
}

void InputField::SetText(const std::string& t) {
    std::string f = filter(t);
    // Compared after filtering, so input whose refused characters were the only difference changes
    // nothing and fires nothing.
    if (f == text_) return;
    text_ = f;
    refresh();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    text_ = filter(t);
    refresh();
}

void InputField::refresh() {
    if (auto* t = textComponent.get()) {
        t->supportRichText = false;   // typed text is shown as typed
        // Shows one asterisk per character, not per byte; text_ keeps the real text, which is also
        // what the events receive.
        t->text = contentType == ContentType::Password ? std::string(CodePointCount(text_), '*') : text_;
    }
    if (auto* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (focused_) return;
    focused_ = true;
    focusFrame_ = Time::frameCount;
    EventSystem::SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the selection changes, so if that leads back here through OnDeselect the call
    // returns at the top and onEndEdit fires once.
    focused_ = false;
    // When the edit ends because something else was selected, that new selection must stay, so it
    // is cleared only if it is still this object.
    if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::ProcessTyping(const std::string& typed, int backspaces, bool submit) {
    if (!focused_) return;
    std::string before = text_;
    if (!readOnly) {
        // All backspaces are applied before the typed text, whatever their order within the frame.
        // Extra ones on an empty text do nothing.
        for (int i = 0; i < backspaces; ++i) PopCodePoint(text_);
        size_t count = CodePointCount(text_);
        for (size_t i = 0; i < typed.size();) {
            char32_t cp = NextCodePoint(typed, i);
            if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
            if (!Accepts(contentType, text_, cp)) continue;
            AppendUtf8(text_, cp);
            ++count;
        }
    }
    // Compares the net result, so deleting a character and typing the same one in a single frame
    // fires no event.
    if (text_ != before) {
        refresh();
        onValueChanged.Invoke(text_);
    }
    // Outside the readOnly check, so a read-only field can still end its edit. Coming last, it
    // makes onValueChanged fire before onEndEdit.
    if (submit) DeactivateInputField();
}

void InputField::Awake() {
    onValueChanged.owner = gameObject();
    onEndEdit.owner = gameObject();
    Selectable::Awake();
    text_ = filter(text_);
    refresh();
}

void InputField::Update() {
    if (!focused_) return;
    const InputSnapshot& in = Input::snapshot();
    // Counts every matching entry, so several backspaces within one frame delete as many
    // characters.
    int backspaces = static_cast<int>(std::count(in.keysDown.begin(), in.keysDown.end(), "backspace"));
    bool submit = Input::GetKeyDown("return") || Input::GetKeyDown("kp_enter");
    ProcessTyping(in.textInput, backspaces, submit);
}

void InputField::LateUpdate() { Selectable::LateUpdate(); }

void InputField::VisitFields(FieldVisitor& v, InputField& self) {
    Selectable::VisitFields(v, self);
    v.field("textComponent", self.textComponent);
    v.field("placeholder", self.placeholder);
    v.field("characterLimit", self.characterLimit);
    v.field("contentType", self.contentType);
    v.field("readOnly", self.readOnly);
    v.field("text", self.text_);
    VisitEvent(v, "onValueChanged", self.onValueChanged);
    VisitEvent(v, "onEndEdit", self.onEndEdit);
}

// ---- Dropdown --------------------------------------------------------------------------------

void to_json(nlohmann::json& j, const DropdownOption& o) {
    j = nlohmann::json{{"text", o.text}};
    if (!o.image.empty()) j["image"] = o.image;
}

void from_json(const nlohmann::json& j, DropdownOption& o) {
    // Starts from an empty option so nothing of a reused object remains. A bare string is
    // shorthand for an object with only "text"; within an object, a key of the wrong type is
    // ignored, while any other kind of JSON value throws.
    o = {};
    if (j.is_string()) {
        o.text = j.get<std::string>();
        return;
    }
    if (!j.is_object()) throw std::runtime_error("an option is a text or {\"text\", \"image\"}");
    if (auto it = j.find("text"); it != j.end() && it->is_string()) o.text = it->get<std::string>();
    if (auto it = j.find("image"); it != j.end() && it->is_string()) o.image = it->get<std::string>();
}

void Dropdown::Awake() {
    onValueChanged.owner = gameObject();
    Selectable::Awake();
    if (auto* t = templateRect.get()) t->gameObject()->SetActive(false);
    // An empty list is handled separately because the upper bound would be -1, and std::clamp
    // requires its bounds in order.
    value_ = options.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::Start() {
    // Covers a template assigned after Awake. The expanded_ check keeps a list that was already
    // opened from being hidden.
    if (auto* t = templateRect.get(); t && !expanded_) t->gameObject()->SetActive(false);
    RefreshShownValue();
}

void Dropdown::Update() {
    if (!expanded_) return;
    const InputSnapshot& in = Input::snapshot();
    std::vector<glm::vec2> presses;
    for (const Touch& t : in.touches)
        if (t.phase == TouchPhase::Began) presses.push_back(t.position);
    if (in.touches.empty() && in.mouseDown[0]) presses.push_back(in.mousePosition);
    auto inside = [](RectTransform* rt, glm::vec2 p) {
        if (!rt) return false;
        glm::vec3 l = rt->InverseTransformPoint({p.x, p.y, 0.0f});
        return rt->rect().Contains({l.x, l.y});
    };
    // Presses on the dropdown itself are left to OnPointerClick. If they hid the list here too,
    // the click that follows would find it closed and open it again.
    for (glm::vec2 p : presses)
        if (!inside(templateRect.get(), p) && !inside(rectTransform(), p)) {
            Hide();
            return;
        }
}

void Dropdown::SetValue(int v) { set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { set(v, false); }

void Dropdown::set(int v, bool notify) {
    v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value_) {
        RefreshShownValue();
        return;
    }
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // options is a public vector and may have shrunk since value_ was set, so the index is checked
    // and the caption goes blank when it no longer fits.
    const DropdownOption* o = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
    if (auto* t = captionText.get()) t->text = o ? o->text : std::string();
    if (auto* img = captionImage.get()) {
        if (o && !o->image.empty()) img->SetSprite(o->image);
        // Switched off when the option has no image, so the previous option's sprite does not stay
        // visible.
        img->SetEnabled(o && !o->image.empty());
    }
}

void Dropdown::Show() {
    if (expanded_) return;
    RectTransform* tmpl = templateRect.get();
    if (!tmpl) return;
    SceneObject* item = tmpl->gameObject()->FindDeep(itemName);
    if (!item) {
        Debug::LogError("Dropdown " + gameObject()->name + ": the template has no \"" + itemName + "\"");
        return;
    }
    tmpl->gameObject()->SetActive(true);
    // The item serves only as the pattern for the copies, so it stays hidden while its copies are
    // activated one by one.
    item->SetActive(false);
    // The listeners capture a handle rather than a raw pointer, so one that runs after the
    // dropdown is gone finds null and does nothing.
    Handle<Dropdown> self(this);
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        SceneObject* copy = Instantiate(item, item->parent());
        copy->name = "Item " + std::to_string(i) + ": " + options[i].text;
        copy->SetActive(true);
        if (auto* t = copy->GetComponentInChildren<Text>()) t->text = options[i].text;
        Toggle* tg = copy->GetComponent<Toggle>();
        if (!tg) tg = copy->GetComponentInChildren<Toggle>();
        if (tg) {
            tg->group = nullptr;
            // The mark is set silently and before the listener is added, so building the list does
            // not select anything.
            tg->SetIsOnWithoutNotify(i == value_);
            tg->onValueChanged.RemoveAllListeners();
            // The bool is ignored on purpose: pressing the item already chosen turns its toggle
            // off, and that must still close the list. SetValue then sees the same index and fires
            // no event.
            tg->onValueChanged.AddListener([self, i](bool) {
                if (Dropdown* d = self.get()) {
                    d->SetValue(i);
                    d->Hide();
                }
            });
        }
        items_.emplace_back(copy);
    }
    expanded_ = true;
}

void Dropdown::Hide() {
    if (!expanded_) return;
    // The copies are thrown away and the next Show builds new ones, so changes to options appear
    // the next time the list opens.
    for (auto& h : items_)
        if (h) Destroy(h);
    items_.clear();
    if (auto* t = templateRect.get()) t->gameObject()->SetActive(false);
    expanded_ = false;
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (templateRect) {
        if (expanded_) Hide();
        else Show();
    } else if (!options.empty()) {
        // Wraps round at the end: with three options, 2 is followed by (2 + 1) % 3 = 0.
        SetValue((value_ + 1) % static_cast<int>(options.size()));
    }
}

void Dropdown::VisitFields(FieldVisitor& v, Dropdown& self) {
    Selectable::VisitFields(v, self);
    v.field("captionText", self.captionText);
    v.field("captionImage", self.captionImage);
    v.field("template", self.templateRect);
    v.field("itemName", self.itemName);
    v.field("options", self.options);
    v.field("value", self.value_);
    VisitEvent(v, "onValueChanged", self.onValueChanged);
}

// ---- Joystick --------------------------------------------------------------------------------

float Joystick::magnitude() const { return std::sqrt(input_.x * input_.x + input_.y * input_.y); }

void Joystick::SetInput(glm::vec2 v) {
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    if (axisOptions == AxisOptions::Vertical) v.x = 0;
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    // Written as a negated comparison so that a NaN length also gives zero. Input beyond the dead
    // zone is not rescaled: with deadZone 0.2, a length of 0.3 stays 0.3. Longer input keeps its
    // direction, so (3, 4) becomes (0.6, 0.8).
    if (!(len > deadZone) || len == 0.0f) v = {0, 0};
    else if (len > 1.0f) v /= len;
    input_ = v;
    if (auto* h = handle.get()) {
        RectTransform* rt = rectTransform();
        float radius = rt ? std::min(rt->rect().width, rt->rect().height) * 0.5f : 0.0f;
        // With a radius of 50 and handleRange 1, an input of (0.6, 0.8) puts the handle at (30,
        // 40).
        h->anchoredPosition = input_ * radius * handleRange;
    }
}

void Joystick::fromScreen(glm::vec2 screen) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    float radius = std::min(r.width, r.height) * 0.5f;
    if (radius <= 0) return;
    glm::vec2 local = ToVec2(rt->InverseTransformPoint({screen.x, screen.y, 0.0f}));
    // Local coordinates are relative to the pivot, which need not be the middle, so the centre is
    // subtracted first. A pointer 30 units right of the centre with a radius of 50 gives (0.6, 0).
    SetInput((local - r.center()) / radius);
}

void Joystick::OnPointerDown(PointerEventData& e) { fromScreen(e.position); }
void Joystick::OnDrag(PointerEventData& e) { fromScreen(e.position); }
// Goes through SetInput so that the handle returns to its rest position together with the value.
void Joystick::OnPointerUp(PointerEventData&) { SetInput({0, 0}); }

void Joystick::VisitFields(FieldVisitor& v, Joystick& self) {
    v.field("handle", self.handle);
    v.field("handleRange", self.handleRange);
    v.field("deadZone", self.deadZone);
    v.field("axisOptions", self.axisOptions);
}

}  // namespace nf
