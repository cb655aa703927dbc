#pragma once
// What the music screens and stage pieces need of the widgets on their target objects: a
// text, a 0..1 value and a drawing order. The views find the engine's own components on the
// object:
//
//   TextView         nf::Text (UI), nf::WorldText (world), nf::InputField
//   ValueView        nf::Slider (SetValue, listeners notified), else a filled nf::Image
//                    (fillAmount)
//   SortingOrderView nf::SpriteRenderer, nf::WorldText
//
// A component of the game's own may stand in by implementing ITextView / ITextLabel /
// ISliderView / ISortingOrder; such a component wins over the engine ones on its object.
// The views keep handles: one may be kept across frames and reads as empty once its target
// is gone.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace nf {

class ITextView {
public:
    virtual ~ITextView() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual const std::string& GetText() const = 0;
};

// A text that is only ever written.
class ITextLabel {
public:
    virtual ~ITextLabel() = default;
    virtual void SetText(const std::string& text) = 0;
};

class ISliderView {
public:
    virtual ~ISliderView() = default;
    virtual void SetValue(float value) = 0;
    virtual float GetValue() const = 0;
};

class ISortingOrder {
public:
    virtual ~ISortingOrder() = default;
    virtual void SetSortingOrder(int order) = 0;
};

// The first component of an object that offers the interface I, or nullptr.
template <class I>
I* FindInterface(SceneObject* obj) {
    return obj ? obj->GetComponent<I>() : nullptr;
}

class TextView {
public:
    TextView() = default;
    // The text view of obj (empty when it has none).
    static TextView On(SceneObject* obj);
    static TextView On(const Handle<SceneObject>& obj) { return On(obj.get()); }

    explicit operator bool() const { return target_.get() != nullptr; }
    // False when there is no view.
    bool SetText(const std::string& text) const;
    // "" when there is no view (or it can only be written).
    std::string GetText() const;

private:
    enum class Kind { None, Custom, Label, UiText, World, Input };
    Kind kind_ = Kind::None;
    Handle<Component> target_;
};

class ValueView {
public:
    ValueView() = default;
    static ValueView On(SceneObject* obj);
    static ValueView On(const Handle<SceneObject>& obj) { return On(obj.get()); }

    explicit operator bool() const { return target_.get() != nullptr; }
    bool SetValue(float value) const;
    float GetValue() const;

private:
    enum class Kind { None, Custom, Slider, Fill };
    Kind kind_ = Kind::None;
    Handle<Component> target_;
};

class SortingOrderView {
public:
    SortingOrderView() = default;
    static SortingOrderView On(SceneObject* obj);
    static SortingOrderView On(const Handle<SceneObject>& obj) { return On(obj.get()); }

    explicit operator bool() const { return target_.get() != nullptr; }
    bool SetSortingOrder(int order) const;
    // -1 when there is no view; a custom view that only takes orders reads 0.
    int GetSortingOrder() const;

private:
    enum class Kind { None, Custom, Sprite, World };
    Kind kind_ = Kind::None;
    Handle<Component> target_;
};

}  // namespace nf
