#pragma once
// Mode locks: the extra modes open only after the player has cleared a given story week.
// A lock sits on the button that opens its mode. When its screen starts it decides once
// whether the mode is locked; a locked button turns grey, shows the lock icon and, instead
// of its own action, shows a warning that names the story week to clear and the mode.
//
// The required week is the smaller of the mode's configured week and the last story week
// plus the banner weeks, counted in the story list whatever mode the screen left the context
// in; the mode is open when the story progress is greater than it.
// The progress is read as the plain story progress (event id + "current-week-unlock"),
// whatever mode the context is in.
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"

namespace nf {

// The warning panel.
class SomethingWentWrong : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "SomethingWentWrong";
    Handle<Text> txtContent;

    void ShowWarning(const std::string& text);
    void Hide();

    static void VisitFields(FieldVisitor& v, SomethingWentWrong& self);
};

class ModeLocker : public MonoBehaviour {
public:
    Handle<SceneObject> lockIcon;
    Handle<SomethingWentWrong> modeWarning;
    Handle<Button> button;

    static constexpr Color kLockedColor{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr const char* kWarningRule = "----------------";

    virtual int GetRequiredWeek() = 0;
    virtual void OnLockedClick();

    bool IsLocked();
    // The first song's singer of the required week, or "Week " + its ordinal when the week
    // has no songs (a banner week).
    std::string GetRequiredWeekName();

    static void VisitFields(FieldVisitor& v, ModeLocker& self);

protected:
    void Start() override;
    // min(configured week, GetMaxWeek()); the configured week is clamped to -1 or more.
    int RequiredWeekFor(const char* key, int configured);
    // The subclasses' warning: "Clear <week> in STORY MODE to unlock.", a rule, the line.
    void ShowModeWarning(const char* description);

private:
    void Lock();
};

#define NF_MODE_LOCKER(Name, Key, Description)                                   \
    class Name : public ModeLocker {                                             \
    public:                                                                      \
        static constexpr const char* TypeName = #Name;                           \
        static constexpr const char* kDescription = Description;                 \
        int GetRequiredWeek() override;                                          \
        void OnLockedClick() override { ShowModeWarning(kDescription); }         \
    };

NF_MODE_LOCKER(ShottingGameModeLocker, SGMUW, "<color=#1AA200>Hold and drag the Gun follow the rhythm (music)</color>")
NF_MODE_LOCKER(TwoVexlerModeLocker, TFMUW, "<color=#1AA200>2 Player vs offline in single screen.</color>")
NF_MODE_LOCKER(PadLeapsModeLocker, THMUW, "<color=#1AA200>Hop the ball follow the music.</color>")
NF_MODE_LOCKER(CharacterTestModeLocker, CTMUW, "<color=#1AA200>Play test your character</color>")
NF_MODE_LOCKER(NodeUpModeLocker, NUMUW,
               "<color=#1AA200>Music note will move from bottom to top like original game.</color>")
NF_MODE_LOCKER(ChallengeModeLocker, CHMUW, "<color=#1AA200>Hard mode with multi target, dare you to play.</color>")
#undef NF_MODE_LOCKER

// Registers the warning panel and the six locks with the component registry.
void RegisterModeLockComponents();

}  // namespace nf
