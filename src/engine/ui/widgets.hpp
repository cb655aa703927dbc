#pragma once
// Interactive widgets: Button, Toggle (+ ToggleGroup), Slider, ScrollRect, InputField,
// Dropdown and an on-screen Joystick. They take pointer events from the EventSystem.
//
//   auto* b = SceneObject::Find("Canvas/Play")->GetComponent<nf::Button>();
//   b->onClick.RemoveAllListeners();                 // run-time listeners only
//   b->onClick.AddListener([h = nf::Handle<Game>(game)] { if (h) h->Play(); });
//
// A widget is interactable when its own flag is on and every CanvasGroup above it allows
// interaction. Values set from code (Slider::SetValue, Toggle::SetIsOn, ...) notify their
// listeners when the value changes; the *WithoutNotify forms do not.
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_event.hpp"

namespace nf {

class Selectable : public MonoBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;   // tinted by state; default: a Graphic on this object
    bool colorTint = true;
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    // Own flag and every CanvasGroup above.
    bool IsInteractable() const;
    void SetInteractable(bool v) { interactable = v; }
    bool pressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    static void VisitFields(FieldVisitor& v, Selectable& self);

protected:
    void Awake() override;
    void LateUpdate() override { ApplyTint(); }
    void OnDisable() override;
    void ApplyTint();

private:
    bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* TypeName = "Button";
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code (keyboard shortcuts, tests); ignored when not interactable.
    void Press();

    static void VisitFields(FieldVisitor& v, Button& self);

protected:
    void Awake() override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* TypeName = "Toggle";
    bool isOn = true;
    Handle<Graphic> graphic;       // the check mark: shown while on
    Handle<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    void SetIsOn(bool v);
    void SetIsOnWithoutNotify(bool v);
    void OnPointerClick(PointerEventData& e) override;

    static void VisitFields(FieldVisitor& v, Toggle& self);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    friend class ToggleGroup;
    void set(bool v, bool notify);
};

// At most one toggle of the group on (exactly one unless allowSwitchOff).
class ToggleGroup : public Behaviour {
public:
    static constexpr const char* TypeName = "ToggleGroup";
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void NotifyToggleOn(Toggle* t);
    void SetAllTogglesOff();
    void Register(Toggle* t);
    void Unregister(Toggle* t);

    static void VisitFields(FieldVisitor& v, ToggleGroup& self) { v.field("allowSwitchOff", self.allowSwitchOff); }

private:
    std::vector<Handle<Toggle>> toggles_;
};

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
NF_UI_ENUM_JSON(SliderDirection, std::string_view("LeftToRight"), std::string_view("RightToLeft"), std::string_view("BottomToTop"),
                std::string_view("TopToBottom"))

class Slider : public Selectable, public IDragHandler {
public:
    static constexpr const char* TypeName = "Slider";
    Handle<RectTransform> fillRect;     // anchorMax (or anchorMin when reversed) follows the value
    Handle<RectTransform> handleRect;   // anchors follow the value inside its parent
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    static void VisitFields(FieldVisitor& v, Slider& self);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void updateVisuals();
    void setFromPointer(glm::vec2 screen);
    float value_ = 0.0f;
};

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
NF_UI_ENUM_JSON(MovementType, std::string_view("Unrestricted"), std::string_view("Elastic"), std::string_view("Clamped"))

// Scrolls `content` inside `viewport` (default: this object's rect). Normalized positions:
// 0 = bottom / left edge of the content in view, 1 = top / right. Content smaller than the
// viewport sits at the edge its pivot names (pivot y 1: top). Elastic behaves as clamped.
class ScrollRect : public MonoBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                   public IScrollHandler {
public:
    static constexpr const char* TypeName = "ScrollRect";
    static constexpr int ExecutionOrder = 50;
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;   // velocity left after one second
    float scrollSensitivity = 60.0f;   // viewport units per mouse-wheel step
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool dragging() const { return dragging_; }
    // Viewport and content bounds in viewport local units (content bounds as drawn).
    Rect viewBounds() const;
    Rect contentBounds() const;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // A wheel step away from the player shows what lies above (or left); a vertical-only view
    // takes a sideways wheel as a vertical one.
    void OnScroll(PointerEventData& e) override;

    static void VisitFields(FieldVisitor& v, ScrollRect& self);

    // Keeps the content inside the bounds (clamped) and reports a change of position.
    void Clamp();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    RectTransform* viewRect() const;
    // Moves the content by d viewport units.
    void moveContent(glm::vec2 d);
    glm::vec2 clampOffset() const;
    glm::vec2 screenToView(glm::vec2 screen) const;
    void notifyIfMoved();
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 dragStartPointer_{0.0f};
    glm::vec2 dragStartContent_{0.0f};
    glm::vec2 prevContent_{0.0f};
    std::optional<glm::vec2> lastReported_;
};

enum class ContentType { Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
                         Name = 5, EmailAddress = 6, Password = 7, Pin = 8 };
NF_UI_ENUM_JSON(ContentType, std::string_view("Standard"), std::string_view("Autocorrected"), std::string_view("IntegerNumber"),
                std::string_view("DecimalNumber"), std::string_view("Alphanumeric"), std::string_view("Name"),
                std::string_view("EmailAddress"), std::string_view("Password"), std::string_view("Pin"))

// A text entry. Pressing it focuses it; while focused it takes the frame's typed text,
// "backspace" deletes the last character and "return" ends the edit (onEndEdit). A press
// elsewhere also ends the edit. Typed characters that the content type refuses, or beyond
// characterLimit (0 = none; counted in characters, not bytes), are dropped.
class InputField : public Selectable, public IPointerClickHandler, public IDeselectHandler {
public:
    static constexpr const char* TypeName = "InputField";
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;   // shown while the text is empty
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (validated against the content type and limit) and notifies on change.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Applies typed text as if it came from the keyboard this frame (also used by Update).
    void ProcessTyping(const std::string& typed, int backspaces, bool submit);

    void OnPointerClick(PointerEventData& e) override;
    void OnDeselect() override;

    // True when ch may follow `current` under the content type.
    static bool Accepts(ContentType type, const std::string& current, char32_t ch);

    static void VisitFields(FieldVisitor& v, InputField& self);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    std::string filter(const std::string& in) const;
    void refresh();
    std::string text_;
    bool focused_ = false;
    int focusFrame_ = -1;
};

struct DropdownOption {
    std::string text;
    std::string image;   // sprite path, optional
    bool operator==(const DropdownOption&) const = default;
};
void to_json(nlohmann::json& j, const DropdownOption& o);
void from_json(const nlohmann::json& j, DropdownOption& o);

// A choice of options. Pressing it shows a list made from `templateRect` (a child kept
// inactive, holding an item with a Toggle and a Text, named by `itemName`); pressing an item
// selects it and hides the list; a press outside the list and the dropdown hides it too.
// Without a template a press steps to the next option.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* TypeName = "Dropdown";
    Handle<Text> captionText;
    Handle<Image> captionImage;
    Handle<RectTransform> templateRect;
    std::string itemName = "Item";
    std::vector<DropdownOption> options;
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();
    void Show();
    void Hide();
    bool expanded() const { return expanded_; }

    void OnPointerClick(PointerEventData& e) override;

    static void VisitFields(FieldVisitor& v, Dropdown& self);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void set(int v, bool notify);
    int value_ = 0;
    bool expanded_ = false;
    std::vector<Handle<SceneObject>> items_;
};

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };
NF_UI_ENUM_JSON(AxisOptions, std::string_view("Both"), std::string_view("Horizontal"), std::string_view("Vertical"))

// An on-screen stick: press and drag inside its rect; the input is the pointer offset from the
// rect's centre over its radius (half the smaller side), at most length 1, zero inside the
// dead zone. The handle moves by input x radius x handleRange. Release returns it to 0.
class Joystick : public MonoBehaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    static constexpr const char* TypeName = "Joystick";
    Handle<RectTransform> handle;
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    glm::vec2 Direction() const { return input_; }
    float magnitude() const;
    // Sets the input as if dragged there (clamped to length 1); for tools and tests.
    void SetInput(glm::vec2 v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    static void VisitFields(FieldVisitor& v, Joystick& self);

private:
    void fromScreen(glm::vec2 screen);
    glm::vec2 input_{0.0f};
};

}  // namespace nf
