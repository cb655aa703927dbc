// Mode locks on the mode buttons: locked until the required story week is cleared, a grey
// button whose only action is the warning, and the week named by its first singer.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/harness.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui.hpp"
#include "progression/mode_locker.hpp"
#include "progression_fixture.hpp"

namespace nf::test {
namespace {

// The LockScreen constructor registers a scene under this name and the button's own listener loads
// it, so comparing the active scene name with it tells whether a tap got past the lock.
constexpr const char* kModeScene = "ModeUnderLock";

// One throwaway screen: a canvas, a hidden warning panel and whatever button a test adds. The
// pointers below own nothing; once a tap has opened the mode's scene, the objects they point to
// belong to the replaced screen and must not be read.
struct LockScreen {
    // The test sets up its play context before the screen: the harness keeps it.
    HeadlessHarness h{1, 1080, 1920, HeadlessHarness::StartState::Kept};
    SceneObject* warningPanel = nullptr;
    SomethingWentWrong* warning = nullptr;
    Text* warningText = nullptr;
    // Counts runs of the mode's own action: it stays 0 behind a lock and reaches 1 after one tap
    // on an open button.
    int sceneActions = 0;

    LockScreen() {
        SceneManager::RegisterScene(kModeScene, [] { SceneObject::Create("ModeRoot"); });
        SceneObject* canvas = SceneObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        warningPanel = SceneObject::CreateUI("Warning", canvas);
        warningText = SceneObject::CreateUI("Content", warningPanel)->AddComponent<Text>();
        warning = warningPanel->AddComponent<SomethingWentWrong>();
        warning->txtContent = warningText;
        // Hidden at the start, so a later activeSelf() of true means that something has raised the
        // warning since.
        warningPanel->SetActive(false);
    }

    // A mode button at `pos` whose scene action counts into sceneActions, with its lock.
    template <class Lock>
    Lock* Button(glm::vec2 pos) {
        SceneObject* canvas = SceneObject::Find("Canvas");
        SceneObject* b = SceneObject::CreateUI("ModeButton", canvas);
        b->rectTransform()->anchoredPosition = pos;
        b->rectTransform()->sizeDelta = {200, 100};
        b->AddComponent<Image>();
        // The nf:: is needed: inside this struct the plain name Button finds the member template,
        // not the component type.
        nf::Button* button = b->AddComponent<nf::Button>();
        // Added before the lock component, so the lock meets a button that already has an action
        // to hold back. The lambda captures this, so the LockScreen has to outlive its button.
        button->onClick.AddListener([this] {
            ++sceneActions;
            SceneManager::LoadScene(kModeScene);   // the mode's own action opens its scene
        });
        SceneObject* icon = SceneObject::CreateUI("LockIcon", b);
        Lock* lock = b->AddComponent<Lock>();
        // The icon and the warning are wired before the caller's first Step(), so a test has to
        // step once between making a lock and reading its icon or tapping it.
        lock->lockIcon = icon;
        lock->modeWarning = warning;
        return lock;
    }

    // pos in canvas units (origin at the screen centre of the 1080x1920 screen).
    void Tap(glm::vec2 canvasPos) {
        // Canvas (0, 0) becomes (540, 960), the middle of the screen, which is where the tests
        // place their button.
        const glm::vec2 pos = canvasPos + glm::vec2(540, 960);
        h.Touch(0, TouchPhase::Began, pos);
        // Press and release get a step each, so the input code sees two separate phases and can
        // make a click of them.
        h.Step();
        h.Touch(0, TouchPhase::Ended, pos);
        h.Step();
    }
};

class ModeLockTest : public ProgressionTest {
protected:
    // Lists weeks 0 to weeks - 1 with two songs each: Story(3) gives weeks 0, 1 and 2.
    void Story(int weeks) { Context(TwoSongWeeks(weeks), GameMode::StoryMode); }
};

using LockFactory = std::function<ModeLocker*(LockScreen&)>;
struct LockKind {
    const char* name;
    LockFactory make;
    // A pointer rather than a copy, so a test compares with the value the constant holds at that
    // moment, even if it was changed after the table was built.
    int* configured;
};

// The order matters: EachLockDescribesItsMode matches its text lines to these entries by index, so
// a new lock needs its line at the same position there.
std::vector<LockKind> AllLocks() {
    return {
        {"shooting", [](LockScreen& s) -> ModeLocker* { return s.Button<ShottingGameModeLocker>({0, 0}); },
         &GameConstants::SGMUW},
        {"two players", [](LockScreen& s) -> ModeLocker* { return s.Button<TwoVexlerModeLocker>({0, 0}); },
         &GameConstants::TFMUW},
        {"pad leaps", [](LockScreen& s) -> ModeLocker* { return s.Button<PadLeapsModeLocker>({0, 0}); },
         &GameConstants::THMUW},
        {"character test", [](LockScreen& s) -> ModeLocker* { return s.Button<CharacterTestModeLocker>({0, 0}); },
         &GameConstants::CTMUW},
        {"note up", [](LockScreen& s) -> ModeLocker* { return s.Button<NodeUpModeLocker>({0, 0}); },
         &GameConstants::NUMUW},
        {"challenge", [](LockScreen& s) -> ModeLocker* { return s.Button<ChallengeModeLocker>({0, 0}); },
         &GameConstants::CHMUW},
    };
}

TEST_F(ModeLockTest, EveryLockOpensAfterTheFirstStoryWeek) {
    Story(3);
    for (const LockKind& kind : AllLocks()) {
        for (int progress : {0, 1}) {
            SCOPED_TRACE(std::string(kind.name) + " at progress " + std::to_string(progress));
            PlayerPrefs::SetInt("current-week-unlock", progress);
            LockScreen screen;
            ModeLocker* lock = kind.make(screen);
            screen.h.Step();
            // A lock on week 0 holds at progress 0 and opens at 1. A configured -1 means open from
            // the start, so such a button must run its action at progress 0 as well.
            const bool expectLocked = progress == 0 && *kind.configured != -1;
            EXPECT_EQ(lock->IsLocked(), expectLocked);
            EXPECT_EQ(lock->lockIcon->activeSelf(), expectLocked);
            // Read before the tap, because on an open button the tap loads another scene and the
            // panel goes with the old one.
            const bool warnedBefore = screen.warningPanel->activeSelf();
            screen.Tap({0, 0});
            EXPECT_FALSE(warnedBefore);
            EXPECT_EQ(screen.sceneActions, expectLocked ? 0 : 1);
            // Open: the mode's scene replaced the screen. Locked: the warning is up instead.
            EXPECT_EQ(SceneManager::activeSceneName() == kModeScene, !expectLocked);
            if (expectLocked) {
                EXPECT_TRUE(screen.warningPanel->activeSelf());
            }
        }
    }
}

TEST_F(ModeLockTest, ALockedButtonOnlyWarnsHoweverOftenItIsClicked) {
    Story(3);
    LockScreen screen;
    auto* lock = screen.Button<PadLeapsModeLocker>({0, 0});
    screen.h.Step();
    const std::string before = SceneManager::activeSceneName();
    EXPECT_EQ(lock->button->normalColor, ModeLocker::kLockedColor);
    for (int click = 0; click < 3; ++click) {
        screen.Tap({0, 0});
        EXPECT_TRUE(screen.warningPanel->activeSelf());
        EXPECT_EQ(screen.warningText->text, "Clear Singer 0 in STORY MODE to unlock.\n----------------\n"
                                            "<color=#1AA200>Hop the ball follow the music.</color>");
        // Hiding the panel in each round makes the next click raise it anew; otherwise the first
        // click alone would satisfy all three rounds.
        screen.warning->Hide();
        EXPECT_FALSE(screen.warningPanel->activeSelf());
    }
    // Extra steps give a scene change that was requested but delayed the time to show up before
    // the final checks.
    screen.h.Step(3);
    EXPECT_EQ(screen.sceneActions, 0);
    EXPECT_EQ(SceneManager::activeSceneName(), before);
}

TEST_F(ModeLockTest, EachLockDescribesItsMode) {
    Story(2);
    // Listed in the order of AllLocks(). Each line is the second half of a warning; the first half
    // is the same for all, since every lock here waits for week 0.
    const std::vector<std::string> lines = {
        "<color=#1AA200>Hold and drag the Gun follow the rhythm (music)</color>",
        "<color=#1AA200>2 Player vs offline in single screen.</color>",
        "<color=#1AA200>Hop the ball follow the music.</color>",
        "<color=#1AA200>Play test your character</color>",
        "<color=#1AA200>Music note will move from bottom to top like original game.</color>",
        "<color=#1AA200>Hard mode with multi target, dare you to play.</color>",
    };
    GameConstants::CTMUW = 0;   // locked too, so its warning shows
    std::vector<LockKind> locks = AllLocks();
    for (size_t i = 0; i < locks.size(); ++i) {
        SCOPED_TRACE(locks[i].name);
        LockScreen screen;
        locks[i].make(screen);
        screen.h.Step();
        screen.Tap({0, 0});
        EXPECT_EQ(screen.warningText->text, "Clear Singer 0 in STORY MODE to unlock.\n----------------\n" + lines[i]);
    }
}

TEST_F(ModeLockTest, TheRequiredWeekIsCappedByTheWeeksThereAre) {
    struct Case {
        const char* name;
        int weeks;
        int banners;
        int configured;
        int progress;
        bool locked;
        std::string weekName;
    };
    // Six weeks end at week 5, so a configured 50 becomes 5: progress 5 still locks, 6 opens. Two
    // story weeks plus three banner weeks make week 3 a real week, but one without a singer, so it
    // gets an ordinal instead. A configured -1 is not capped and stays open.
    const std::vector<Case> cases = {
        {"50 over weeks 0-5 at progress 5", 6, 0, 50, 5, true, "Singer 5"},
        {"50 over weeks 0-5 at progress 6", 6, 0, 50, 6, false, "Singer 5"},
        {"a banner week has no songs", 2, 3, 3, 0, true, "Week 3rd"},
        {"week 2 named by its singer", 4, 0, 2, 2, true, "Singer 2"},
        {"open from the start", 4, 0, -1, 0, false, "Week -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Story(c.weeks);
        // The hook is static and outlives this loop pass, so the lambda takes the number by value
        // instead of referring to the case.
        const int banners = c.banners;
        LevelController::bannerWeekCount = [banners] { return banners; };
        GameConstants::THMUW = c.configured;
        PlayerPrefs::SetInt("current-week-unlock", c.progress);
        LockScreen screen;
        auto* lock = screen.Button<PadLeapsModeLocker>({0, 0});
        screen.h.Step();
        EXPECT_EQ(lock->IsLocked(), c.locked);
        EXPECT_EQ(lock->GetRequiredWeekName(), c.weekName);
    }
}

TEST_F(ModeLockTest, WeeksAreCountedInTheStoryListWhateverTheMode) {
    std::vector<SongRow> songs = TwoSongWeeks(3);
    songs.push_back({"bonus", 3, true, true, "Bonus Singer"});   // free play only: no story week
    Context(songs, GameMode::FreePlay);
    GameConstants::THMUW = 50;
    // Progress 3 tells the two ways of counting apart. The story list ends at week 2, so 3 is past
    // it and the button opens; counting the bonus song's week would put the cap at 3 and keep it
    // locked.
    PlayerPrefs::SetInt("current-week-unlock", 3);
    LockScreen screen;
    auto* lock = screen.Button<PadLeapsModeLocker>({0, 0});
    screen.h.Step();
    EXPECT_EQ(lock->GetRequiredWeek(), 2);
    EXPECT_FALSE(lock->IsLocked());
    EXPECT_EQ(lock->GetRequiredWeekName(), "Singer 2");
}

TEST_F(ModeLockTest, WeekZeroWithoutSongsIsNamedWithoutAnOrdinal) {
    Context({}, GameMode::StoryMode);   // nothing listed: no ordinal for week 0, no failure
    LockScreen screen;
    auto* lock = screen.Button<ChallengeModeLocker>({0, 0});
    screen.h.Step();
    screen.Tap({0, 0});
    EXPECT_EQ(lock->GetRequiredWeekName(), "Week 0");
    // rfind with position 0 is a starts-with test, so the mode's own description after the first
    // line is left unchecked.
    EXPECT_EQ(screen.warningText->text.rfind("Clear Week 0 in STORY MODE to unlock.", 0), 0u);
    EXPECT_EQ(screen.sceneActions, 0);
}

TEST_F(ModeLockTest, TheLocksReadThePlainStoryProgressOnTheModeScreen) {
    Story(3);
    LevelController::ins()->gameMode = GameMode::StoryModeNoteUp;   // whatever the mode
    PlayerPrefs::SetInt("current-week-unlock", 1);
    // The two keys disagree on purpose: 1 under the plain key opens the lock, while 0 under this
    // one would close it if the note-up mode decided which key is read.
    PlayerPrefs::SetInt("current-week-unlock_", 0);
    LockScreen screen;
    auto* lock = screen.Button<TwoVexlerModeLocker>({0, 0});
    screen.h.Step();
    EXPECT_FALSE(lock->IsLocked());
    LevelController::ins()->eventId = "spring";   // an event's own progress is its own
    // No step and no new lock in between: IsLocked() works out its answer at the call. The test
    // stores no progress for this event, so week 0 counts as not cleared.
    EXPECT_TRUE(lock->IsLocked());
}

}  // namespace
}  // namespace nf::test
