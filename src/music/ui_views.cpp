/*
 * Lets callers write and read a text, a value or a drawing order without knowing which component
 * holds it. On() searches the object once, takes the first match in a fixed order and stores its
 * kind together with a handle. The setters and getters switch on that kind and resolve the handle
 * again at each call, so a target that has gone away behaves like no view at all. A component
 * added afterwards is not noticed until On() is called again.
 */
#include "music/ui_views.hpp"

#include <type_traits>

#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"

namespace nf {

namespace {

// The component offering I (the views are made again every frame by some screens: no list is
// built and no component is cast that is known not to be an I).
template <class I>
Component* CustomOn(SceneObject* obj) {
    I* i = obj ? obj->GetComponent<I>() : nullptr;
    // The interfaces do not derive from Component, so this casts sideways within the object, which
    // static_cast cannot do. If the result is nullptr, On() goes on to the next kind.
    return i ? dynamic_cast<Component*>(i) : nullptr;
}

// The view's target as the kind it was found as. An engine component was found as exactly that
// type and the handle is generation-checked, so it is cast statically; a game's own interface
// is asked with dynamic_cast.
template <class T>
T* As(const Handle<Component>& h) {
    Component* c = h.get();
    // Both casts pass nullptr through, which is how callers learn that the target is gone. The
    // static cast relies on kind_, so each case below must ask for exactly the type that On()
    // found for that kind.
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
}

}  // namespace

// ---- TextView ----

TextView TextView::On(SceneObject* obj) {
    TextView v;
    if (!obj) return v;
    Component* c = nullptr;
    // The order of the tests is the priority: an object with both a Text and an InputField is
    // handled as a Text. If nothing matches, c ends as nullptr and kind_ stays None.
    if ((c = CustomOn<ITextView>(obj))) v.kind_ = Kind::Custom;
    else if ((c = CustomOn<ITextLabel>(obj))) v.kind_ = Kind::Label;
    else if ((c = obj->GetComponent<Text>())) v.kind_ = Kind::UiText;
    else if ((c = obj->GetComponent<WorldText>())) v.kind_ = Kind::World;
    else if ((c = obj->GetComponent<InputField>())) v.kind_ = Kind::Input;
    v.target_ = c;
    return v;
}

bool TextView::SetText(const std::string& text) const {
    switch (kind_) {
        case Kind::Custom:
            // The comma runs the setter and then returns true; a vanished target breaks out to the
            // false at the end.
            if (auto* t = As<ITextView>(target_)) return t->SetText(text), true;
            break;
        case Kind::Label:
            if (auto* t = As<ITextLabel>(target_)) return t->SetText(text), true;
            break;
        case Kind::UiText:
            if (auto* t = As<Text>(target_)) return t->SetText(text), true;
            break;
        case Kind::World:
            if (auto* t = As<WorldText>(target_)) return t->text = text, true;
            break;
        case Kind::Input:
            if (auto* t = As<InputField>(target_)) return t->SetText(text), true;
            break;
        case Kind::None: break;
    }
    return false;
}

std::string TextView::GetText() const {
    switch (kind_) {
        case Kind::Custom:
            if (auto* t = As<ITextView>(target_)) return t->GetText();
            break;
        case Kind::UiText:
            if (auto* t = As<Text>(target_)) return t->text;
            break;
        case Kind::World:
            if (auto* t = As<WorldText>(target_)) return t->text;
            break;
        case Kind::Input:
            if (auto* t = As<InputField>(target_)) return t->text();
            break;
        // ITextLabel has no getter, so even a label that was just written reads as an empty
        // string.
        case Kind::Label:
        case Kind::None: break;
    }
    return "";
}

// ---- ValueView ----

ValueView ValueView::On(SceneObject* obj) {
    ValueView v;
    if (!obj) return v;
    Component* c = nullptr;
    if ((c = CustomOn<ISliderView>(obj))) {
        v.kind_ = Kind::Custom;
    } else if ((c = obj->GetComponent<Slider>())) {
        v.kind_ = Kind::Slider;
    } else if (Image* img = obj->GetComponent<Image>(); img && img->type == ImageType::Filled) {
        // An Image counts only if it is Filled when On() runs; any other image leaves the view
        // empty.
        c = img;
        v.kind_ = Kind::Fill;
    }
    v.target_ = c;
    return v;
}

bool ValueView::SetValue(float value) const {
    switch (kind_) {
        case Kind::Custom:
            if (auto* s = As<ISliderView>(target_)) return s->SetValue(value), true;
            break;
        case Kind::Slider:
            if (auto* s = As<Slider>(target_)) return s->SetValue(value), true;
            break;
        case Kind::Fill:
            if (auto* s = As<Image>(target_)) return s->SetFillAmount(value), true;
            break;
        case Kind::None: break;
    }
    return false;
}

float ValueView::GetValue() const {
    switch (kind_) {
        case Kind::Custom:
            if (auto* s = As<ISliderView>(target_)) return s->GetValue();
            break;
        case Kind::Slider:
            if (auto* s = As<Slider>(target_)) return s->value();
            break;
        case Kind::Fill:
            if (auto* s = As<Image>(target_)) return s->fillAmount;
            break;
        case Kind::None: break;
    }
    // A slider standing at 0 reads the same, so test the view itself to tell an empty one apart.
    return 0.0f;
}

// ---- SortingOrderView ----

SortingOrderView SortingOrderView::On(SceneObject* obj) {
    SortingOrderView v;
    if (!obj) return v;
    Component* c = nullptr;
    if ((c = CustomOn<ISortingOrder>(obj))) v.kind_ = Kind::Custom;
    else if ((c = obj->GetComponent<SpriteRenderer>())) v.kind_ = Kind::Sprite;
    else if ((c = obj->GetComponent<WorldText>())) v.kind_ = Kind::World;
    v.target_ = c;
    return v;
}

bool SortingOrderView::SetSortingOrder(int order) const {
    switch (kind_) {
        case Kind::Custom:
            if (auto* r = As<ISortingOrder>(target_)) return r->SetSortingOrder(order), true;
            break;
        case Kind::Sprite:
            if (auto* r = As<SpriteRenderer>(target_)) return r->sortingOrder = order, true;
            break;
        case Kind::World:
            if (auto* r = As<WorldText>(target_)) return r->sortingOrder = order, true;
            break;
        case Kind::None: break;
    }
    return false;
}

int SortingOrderView::GetSortingOrder() const {
    switch (kind_) {
        // ISortingOrder cannot be asked for its order: a live target reads 0 whatever was set, a
        // vanished one -1.
        case Kind::Custom: return target_.get() ? 0 : -1;
        case Kind::Sprite:
            if (auto* r = As<SpriteRenderer>(target_)) return r->sortingOrder;
            break;
        case Kind::World:
            if (auto* r = As<WorldText>(target_)) return r->sortingOrder;
            break;
        case Kind::None: break;
    }
    // A sprite or world text may really have the order -1, so this value alone does not prove that
    // the view is empty.
    return -1;
}

}  // namespace nf
