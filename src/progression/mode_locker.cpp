/*
 * Greys out a mode's button while the story progress has not passed the required week, and swaps
 * the button's own action for a warning. Start takes the decision once: it asks IsLocked, sets the
 * icon and, when locked, calls Lock to replace the click listeners. A later click runs
 * OnLockedClick, whose text comes from GetRequiredWeekName and goes to the warning panel. The
 * concrete locks differ in their required week, built by a macro from a key and a configured
 * constant, and in their description.
 */
#include "progression/mode_locker.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "foundation/common_extensions.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/prefs_storage.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/remote_limits.hpp"

namespace nf {

// --- the warning panel ----------------------------------------------------------------------
void SomethingWentWrong::ShowWarning(const std::string& text) {
    if (Text* t = txtContent.get()) t->SetText(text);
    gameObject()->SetActive(true);
}

void SomethingWentWrong::Hide() { gameObject()->SetActive(false); }

void SomethingWentWrong::VisitFields(FieldVisitor& v, SomethingWentWrong& self) { v.field("txtContent", self.txtContent); }

// --- the lock -------------------------------------------------------------------------------
void ModeLocker::VisitFields(FieldVisitor& v, ModeLocker& self) {
    // button is not listed here, because Start fetches it from the lock's own object.
    v.field("lockIcon", self.lockIcon);
    v.field("modeWarning", self.modeWarning);
}

bool ModeLocker::IsLocked() {
    // Equal counts as locked: with required week 3, progress 3 stays locked and progress 4 opens
    // the mode.
    return GetRequiredWeek() >= StorageRegistry::Instance().GetSelectionStorage().GetWeekProgress();
}

std::string ModeLocker::GetRequiredWeekName() {
    const int week = GetRequiredWeek();
    LevelController* lc = LevelController::ins();
    const std::vector<Song> story = lc ? lc->StorySongs() : std::vector<Song>{};
    auto first = std::find_if(story.begin(), story.end(), [week](const Song& s) { return s.week == week; });
    if (first != story.end()) return first->singer;
    // Week numbers count from 0; there is no ordinal for 0 or less, so those show as numbers.
    if (week <= 0) return "Week " + std::to_string(week);
    return "Week " + CommonExtensions::ToOrdinal(week).value_or(std::to_string(week));
}

void ModeLocker::OnLockedClick() {
    if (SomethingWentWrong* w = modeWarning.get())
        w->ShowWarning("Clear " + GetRequiredWeekName() + " in STORY MODE to unlock this mode");
}

void ModeLocker::ShowModeWarning(const char* description) {
    if (SomethingWentWrong* w = modeWarning.get())
        w->ShowWarning("Clear " + GetRequiredWeekName() + " in STORY MODE to unlock.\n" + kWarningRule + "\n" +
                       description);
}

int ModeLocker::RequiredWeekFor(const char* key, int configured) {
    const int week = ProgressionLimits::UnlockWeek(key, configured);
    // The cap needs a story list; without a play context or story songs the configured week
    // stands. With a configured week of 9 and a story maximum of 6 the result is 6, so progress 7
    // is enough.
    LevelController* lc = LevelController::ins();
    if (!lc || lc->StorySongs().empty()) return week;
    return std::min(week, lc->GetStoryMaxWeek());
}

void ModeLocker::Start() {
    button = GetComponent<Button>();
    const bool locked = IsLocked();
    // Set in both cases, so an icon left visible in the scene is hidden when the mode is open.
    if (SceneObject* icon = lockIcon.get()) icon->SetActive(locked);
    if (locked) Lock();
}

void ModeLocker::Lock() {
    Button* b = button.get();
    if (!b) {
        Debug::LogError(gameObject()->name + ": a mode lock needs a Button on its object");
        return;
    }
    b->normalColor = kLockedColor;
    // Must come before AddListener: it drops the button's own action, and run later it would drop
    // the warning as well.
    CommonExtensions::ClearClickListeners(b);
    // The listener holds a handle, not this, so a click after the lock is destroyed does nothing.
    b->onClick.AddListener([self = Handle<ModeLocker>(this)] {
        if (ModeLocker* lock = self.get()) lock->OnLockedClick();
    });
}

// One argument gives both the key's text and the constant of the same name, so the two cannot
// drift apart.
#define NF_REQUIRED_WEEK(Name, Key) \
    int Name::GetRequiredWeek() { return RequiredWeekFor(#Key, GameConstants::Key); }
NF_REQUIRED_WEEK(ShottingGameModeLocker, SGMUW)
NF_REQUIRED_WEEK(TwoVexlerModeLocker, TFMUW)
NF_REQUIRED_WEEK(PadLeapsModeLocker, THMUW)
NF_REQUIRED_WEEK(CharacterTestModeLocker, CTMUW)
NF_REQUIRED_WEEK(NodeUpModeLocker, NUMUW)
NF_REQUIRED_WEEK(ChallengeModeLocker, CHMUW)
#undef NF_REQUIRED_WEEK

void RegisterModeLockComponents() {
    ComponentRegistry::Register<SomethingWentWrong>("SomethingWentWrong");
    ComponentRegistry::Register<ShottingGameModeLocker>("ShottingGameModeLocker");
    ComponentRegistry::Register<TwoVexlerModeLocker>("TwoVexlerModeLocker");
    ComponentRegistry::Register<PadLeapsModeLocker>("PadLeapsModeLocker");
    ComponentRegistry::Register<CharacterTestModeLocker>("CharacterTestModeLocker");
    ComponentRegistry::Register<NodeUpModeLocker>("NodeUpModeLocker");
    ComponentRegistry::Register<ChallengeModeLocker>("ChallengeModeLocker");
}

}  // namespace nf
