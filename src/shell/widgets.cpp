/*
 * Holds the behaviour of small interface widgets: button sounds, an animated check box, an option
 * picker and tabs. The button components add a click listener in Start. The check box and the
 * picker change their state first and then redraw from it. Tabs work as a pair: a TabHeader that
 * turns on asks its TabController to turn the listed headers off, then shows its own objects.
 * Unset handles are skipped throughout, so a widget may lack some of its parts.
 */
#include "shell/widgets.hpp"

#include "engine/core/fields.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/setting_store.hpp"
#include "music/audio_manager.hpp"
#include "platform/services.hpp"
#include "shell/widget_animations.hpp"

namespace nf {
namespace {

void PlayEffect(const char* name) {
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(name, "", -1.0f);
}

void SetActive(const Handle<SceneObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

void SetActive(ImageAnimate* anim, bool on) {
    if (anim) anim->gameObject()->SetActive(on);
}

// Eight sprites give 7; an empty list gives -1.
int LastFrame(const ImageAnimate& anim) { return static_cast<int>(anim.spriteList.size()) - 1; }

}  // namespace

const char* ButtonSoundName(ButtonSoundType type) {
    switch (type) {
        case ButtonSoundType::se_bt_ok: return "se_bt_ok";
        case ButtonSoundType::se_bt_cancel: return "se_bt_cancel";
        case ButtonSoundType::se_bt: break;
    }
    // Reached by se_bt and also by a value outside the enum, so the result is never null.
    return "se_bt";
}

// ---- ButtonSound / ButtonController -------------------------------------------------------

void ButtonSound::VisitFields(FieldVisitor& v, ButtonSound& self) {
    int type = static_cast<int>(self.buttonType);
    v.field("buttonType", type);
    // The field travels as an int, so loaded data can hold a number the enum lacks; it falls back
    // to 0 before the cast.
    if (type < 0 || type > static_cast<int>(ButtonSoundType::se_bt_cancel)) type = 0;
    self.buttonType = static_cast<ButtonSoundType>(type);
}

void ButtonSound::Start() {
    Button* button = gameObject()->GetComponent<Button>();
    if (!button) return;
    // Copied into the listener, which then needs no pointer to this component. A buttonType
    // changed after Start does not change the sound.
    const ButtonSoundType type = buttonType;
    button->onClick.AddListener([type] { PlayEffect(ButtonSoundName(type)); });
}

void ButtonController::Start() {
    Button* button = gameObject()->GetComponent<Button>();
    if (!button) return;
    button->onClick.AddListener([] {
        PlayEffect(kClickSound);
        // The setting is read at each click, so switching vibration off works without rebuilding
        // the button.
        if (SettingStore::isVibration()) platform::Services::PlayHaptic(platform::HapticPattern::MediumImpact);
    });
}

// ---- CheckBoxAnimation ------------------------------------------------------------------

void CheckBoxAnimation::VisitFields(FieldVisitor& v, CheckBoxAnimation& self) {
    v.field("enable", self.enable);
    v.field("disable", self.disable);
    v.field("isEnable", self.isEnable);
}

void CheckBoxAnimation::Init(bool value) {
    isEnable = value;
    // Shows the end pose at once, so a screen that opens with the box already set does not play
    // the change.
    ShowState(false);
}

void CheckBoxAnimation::Toggle() {
    isEnable = !isEnable;
    ShowState(true);
}

// isEnable has to hold the new value before this call, as it decides which of the two animations
// is shown and which is hidden. With `animate` the shown one plays; without it, it goes straight
// to its last sprite.
void CheckBoxAnimation::ShowState(bool animate) {
    ImageAnimate* current = isEnable ? enable.get() : disable.get();
    ImageAnimate* hidden = isEnable ? disable.get() : enable.get();
    if (current) {
        if (animate)
            current->Play();
        else
            current->UpdateSprite(LastFrame(*current));
    }
    SetActive(current, true);
    SetActive(hidden, false);
    // Rewinds the hidden animation, so its first sprite is in place when it is next switched on.
    if (hidden) hidden->UpdateSprite(0);
}

// ---- CustomSelectOptionUI ---------------------------------------------------------------

void CustomSelectOptionUI::VisitFields(FieldVisitor& v, CustomSelectOptionUI& self) {
    v.field("optionObjs", self.optionObjs);
    v.field("isCircleLoop", self.isCircleLoop);
    v.field("btnNext", self.btnNext);
    v.field("btnPrevious", self.btnPrevious);
    v.field("btnSelection", self.btnSelection);
    v.field("currentIndex", self.currentIndex);
    v.field("optionCount", self.optionCount);
}

void CustomSelectOptionUI::Start() {
    // Replaces a loaded optionCount with the real list size. The index checks rely on it, so code
    // that changes optionObjs later has to update it too.
    optionCount = static_cast<int>(optionObjs.size());
    Handle<CustomSelectOptionUI> self(this);
    auto next = [self] { if (self) self->SelectNext(); };
    if (btnNext) {
        // Start takes over these buttons: listeners added in code before it are lost, so others
        // have to be added afterwards.
        btnNext->onClick.RemoveAllListeners();
        btnNext->onClick.AddListener(next);
    }
    if (btnPrevious) {
        btnPrevious->onClick.RemoveAllListeners();
        btnPrevious->onClick.AddListener([self] { if (self) self->SelectPrevious(); });
    }
    if (btnSelection) {
        btnSelection->onClick.RemoveAllListeners();
        btnSelection->onClick.AddListener(next);
    }
    SetCurrentSelection(0);
}

void CustomSelectOptionUI::SetCurrentSelection(int index) {
    // An index out of range or already selected changes nothing. Unlike the next and previous
    // steps, this path does not call the action callbacks.
    if (index < 0 || index >= optionCount || index == currentIndex) return;
    currentIndex = index;
    ShowOptions();
    RefreshArrows();
}

void CustomSelectOptionUI::SelectNext() {
    if (optionCount <= 0) return;
    if (!isCircleLoop && currentIndex >= optionCount - 1) return;
    // With three options a looping picker goes from 2 back to 0; without the loop the check above
    // has already returned at 2.
    currentIndex = currentIndex + 1 >= optionCount ? 0 : currentIndex + 1;
    RefreshArrows();
    ShowOptions();
    // Called last, so the callback sees the new index with the options and arrows already updated.
    if (onNextAction) onNextAction(currentIndex);
}

void CustomSelectOptionUI::SelectPrevious() {
    if (optionCount <= 0) return;
    if (!isCircleLoop && currentIndex <= 0) return;
    // The mirror of SelectNext: with three options a looping picker goes from 0 to 2.
    currentIndex = currentIndex - 1 < 0 ? optionCount - 1 : currentIndex - 1;
    RefreshArrows();
    ShowOptions();
    if (onPreviousAction) onPreviousAction(currentIndex);
}

void CustomSelectOptionUI::ShowOptions() {
    for (int i = 0; i < static_cast<int>(optionObjs.size()); ++i) SetActive(optionObjs[static_cast<size_t>(i)], i == currentIndex);
}

void CustomSelectOptionUI::RefreshArrows() {
    if (isCircleLoop) return;   // a wrapping picker keeps the arrows as the scene set them
    // An arrow shows only while there is a step to take: of three options, index 0 has just the
    // next arrow, 1 has both and 2 just the previous one.
    if (btnNext) btnNext->gameObject()->SetActive(currentIndex < optionCount - 1);
    if (btnPrevious) btnPrevious->gameObject()->SetActive(currentIndex > 0);
}

// ---- tabs ------------------------------------------------------------------------------

void TabController::VisitFields(FieldVisitor& v, TabController& self) { v.field("tabHeaders", self.tabHeaders); }

// Rebuilds the list from the direct children that are active now. Call it again after tabs are
// added or switched on, or DisableAllTab will miss them.
void TabController::CollectHeaders() {
    tabHeaders.clear();
    for (const auto& child : gameObject()->children()) {
        if (!child->activeSelf()) continue;
        if (TabHeader* h = child->GetComponent<TabHeader>()) tabHeaders.emplace_back(h);
    }
}

void TabController::DisableAllTab() {
    // Works on a copy, because setActive switches scene objects and code run by that may change
    // tabHeaders during the loop.
    const std::vector<Handle<TabHeader>> headers = tabHeaders;
    for (const Handle<TabHeader>& h : headers)
        if (h) h->setActive(false);
}

void TabHeader::VisitFields(FieldVisitor& v, TabHeader& self) {
    v.field("active", self.active);
    v.field("listObjActive", self.listObjActive);
    v.field("objInActive", self.objInActive);
    v.field("text", self.text);
}

// Until this has run, or when no parent carries a controller, turning this tab on leaves the
// others as they are.
void TabHeader::Start() { tabController = gameObject()->GetComponentInParent<TabController>(); }

void TabHeader::setActive(bool on) {
    // Has to come before `active` is set: DisableAllTab also reaches this header and would turn it
    // off again. That inner call passes false, so it does not recurse. An object listed by two
    // tabs is hidden by the old one first and then shown by the new one.
    if (tabController && on && !active) tabController->DisableAllTab();
    active = on;
    for (const Handle<SceneObject>& o : listObjActive) SetActive(o, active);
    SetActive(objInActive, !active);
    if (text) {
        const ColorRGBA& c = GameConstants::MAIN_COLOR;
        text->color = active ? Color(c.r, c.g, c.b, c.a) : Color::white();
    }
}

}  // namespace nf
