#pragma once
// Small components for user-interface widgets: click sounds and click feedback for buttons,
// the animated check box of the settings panel, a previous/next option picker and a tab bar
// of tab headers (a header also serves alone as a two-state button).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace nf {

class Button;
class ImageAnimate;
class Text;

enum class ButtonSoundType { se_bt, se_bt_ok, se_bt_cancel };
// The clip name of a sound type ("se_bt", ...).
const char* ButtonSoundName(ButtonSoundType type);

class ButtonSound : public MonoBehaviour {
public:
    ButtonSoundType buttonType = ButtonSoundType::se_bt;
    static void VisitFields(FieldVisitor& v, ButtonSound& self);

protected:
    void Start() override;
};

// Plays "clickText" and, while vibration is on, a medium-impact haptic on every click.
class ButtonController : public MonoBehaviour {
public:
    static constexpr const char* kClickSound = "clickText";
    static void VisitFields(FieldVisitor&, ButtonController&) {}

protected:
    void Start() override;
};

class CheckBoxAnimation : public MonoBehaviour {
public:
    Handle<ImageAnimate> enable;    // the ticked picture
    Handle<ImageAnimate> disable;   // the unticked picture
    bool isEnable = true;
    static void VisitFields(FieldVisitor& v, CheckBoxAnimation& self);

    void Init(bool value);   // without animation
    void Toggle();           // with animation

private:
    void ShowState(bool animate);
};

class CustomSelectOptionUI : public MonoBehaviour {
public:
    std::vector<Handle<SceneObject>> optionObjs;
    bool isCircleLoop = false;
    Handle<Button> btnNext;
    Handle<Button> btnPrevious;
    Handle<Button> btnSelection;   // may be absent
    std::function<void(int)> onNextAction;
    std::function<void(int)> onPreviousAction;
    int currentIndex = -1;
    int optionCount = 0;
    static void VisitFields(FieldVisitor& v, CustomSelectOptionUI& self);

    // Only a valid index that differs from the current one; no callback.
    void SetCurrentSelection(int index);
    int GetCurrentSelection() const { return currentIndex; }
    void SelectNext();
    void SelectPrevious();

protected:
    void Start() override;

private:
    void ShowOptions();
    void RefreshArrows();
};

class TabHeader;

class TabController : public MonoBehaviour {
public:
    std::vector<Handle<TabHeader>> tabHeaders;
    static void VisitFields(FieldVisitor& v, TabController& self);
    void DisableAllTab();

protected:
    void Start() override { CollectHeaders(); }
    // The headers of the active children (a bar of its own may list them otherwise).
    virtual void CollectHeaders();
};

class TabHeader : public MonoBehaviour {
public:
    bool active = false;
    std::vector<Handle<SceneObject>> listObjActive;
    Handle<SceneObject> objInActive;
    Handle<Text> text;
    Handle<TabController> tabController;
    static void VisitFields(FieldVisitor& v, TabHeader& self);
    void setActive(bool on);

protected:
    void Start() override;
};

}  // namespace nf
