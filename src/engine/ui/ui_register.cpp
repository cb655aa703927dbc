/*
 * Makes the UI usable by the engine: it registers the widget types, the operations that scene
 * listeners can call on them, and the hooks that drive layout, input and drawing. Component types
 * are registered on each call, everything after them only on the first.
 */
#include "engine/anim/named_ops.hpp"
#include "engine/core/frame_hooks.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui.hpp"

namespace nf {

void RegisterUiComponents() {
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<RawImage>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<Mask>();
    ComponentRegistry::Register<SafeArea>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Toggle>();
    ComponentRegistry::Register<ToggleGroup>();
    ComponentRegistry::Register<Slider>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<InputField>();
    ComponentRegistry::Register<Dropdown>();
    ComponentRegistry::Register<Joystick>();
    ComponentRegistry::Register<LayoutElement>();
    ComponentRegistry::Register<HorizontalLayoutGroup>();
    ComponentRegistry::Register<VerticalLayoutGroup>();
    ComponentRegistry::Register<ContentSizeFitter>();
    ComponentRegistry::Register<RecyclingCell>();
    ComponentRegistry::Register<RecyclingList>();

    static bool once = false;
    // Without this guard a second call would add the frame hook and the draw contributor again.
    if (once) return;
    once = true;

    // Operations scene-bound listeners can call on the widgets themselves.
    using Ops = NamedOperations<Component>;
    Ops::Register<Button>("Press", &Button::Press);
    Ops::Register<Slider>("SetValue", &Slider::SetValue);
    // A toggle or other bool event arrives as Int 0 or 1, hence the Int kind; any nonzero value
    // turns the toggle on.
    Ops::RegisterWithArg<Toggle>("SetIsOn", OpArg::Kind::Int, [](Toggle& t, const OpArg& a) { t.SetIsOn(a.intValue != 0); });
    Ops::RegisterWithArg<Text>("SetText", OpArg::Kind::Text, [](Text& t, const OpArg& a) { t.text = a.text; });
    // Shares its name with the Text operation above. Listeners look up the kind and the handler
    // per component, so the two can coexist.
    Ops::RegisterWithArg<InputField>("SetText", OpArg::Kind::Text, [](InputField& f, const OpArg& a) { f.SetText(a.text); });
    Ops::Register<InputField>("ActivateInputField", &InputField::ActivateInputField);
    Ops::Register<Dropdown>("Show", &Dropdown::Show);
    Ops::Register<Dropdown>("Hide", &Dropdown::Hide);

    // Layout goes first, so events are processed against the rectangles just updated.
    FrameHooks::Add(FramePhase::PreUpdate, [] {
        Ui::UpdateLayout();
        EventSystem::Process();
    });
    render::RenderSystem::AddContributor(100, [](render::DrawList& out) { Ui::Draw(out); });
}

}  // namespace nf
