/*
 * Checks that ProcessState::ResetAll returns the game's process-wide statics to their starting
 * values, and that a new HeadlessHarness starts from that state unless told to keep what is there.
 * DirtyEverything plays the part of a finished run by changing statics across the engine,
 * gameplay, shell and activity code; the tests then reset, directly or through a harness, and look
 * for leftovers. Statics outlive a single test, so the order matters: a test that reads defaults
 * resets first, and the one that keeps its state resets again before it ends. The last test looks
 * at the list of registered resets itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "activity/game_activity_center.hpp"
#include "engine/core/harness.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/time.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_static.hpp"
#include "foundation/level_controller.hpp"
#include "progression/list_song_controller.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "foundation/singleton.hpp"
#include "foundation/shell_port.hpp"
#include "shell/shell_bridge.hpp"
#include "support/recording_shell_port.hpp"
#include "gameplay/boost_effect_state.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/lucky_item_manager.hpp"

namespace nf::test {
namespace {

// A singleton with no behaviour of its own, used to see whether Instance() can create one again
// after the world that held it is gone.
class Jingles : public Singleton<Jingles> {};

// Kind() supplies the front part of the activity's id, so the first one created after a reset
// reads "Lost-1".
struct Lost : GameActivity {
    std::string Kind() const override { return "Lost"; }
};

// What one run leaves behind in process-wide statics, all of it put back by one call.
void DirtyEverything() {
    // A static set to its own default would pass the later checks without any reset. Here BOX_SIZE
    // goes from 1.6 to 9, timeScale from 1 to 0.25 and songDataWaitSeconds from 15 to 1.
    GameConstants::BOX_SIZE = 9.0f;
    GameConstants::NOTE_DELAY_TIME = 4.0f;
    Time::timeScale = 0.25f;
    Time::frameCount = 77;
    BoostEffectState::isGhostTapBoost = true;
    GameController::notDie = true;
    GameStatic::songDataWaitSeconds = 1.0f;
    GameStatic::listSongReload = [] {};
    PlayerProfilePrefs::isFirstHomeVisit = false;
    ListSongController::listSongIds = {"a", "b"};
    // Registering the app's shell doesn't push out a port that a test has already put in place;
    // the first test asserts this right after the call.
    shell::ShellBridge::Register();
    LevelController::Create();
    GameActivityCenter::Instance().PushActivity(std::make_shared<Lost>());
}

TEST(ProcessState, OneCallPutsEveryRunChangedStaticBack) {
    // Resetting before the two reads makes them the defaults, even when an earlier test in the
    // same process changed them.
    ProcessState::ResetAll();
    const float boxSize = GameConstants::BOX_SIZE;
    const float noteDelay = GameConstants::NOTE_DELAY_TIME;
    RecordingShellPort testPort;   // a port a test puts in place of the app's shell
    DirtyEverything();
    ASSERT_EQ(ShellPort::Get(), &testPort);
    ProcessState::ResetAll();
    EXPECT_EQ(GameConstants::BOX_SIZE, boxSize);
    EXPECT_EQ(GameConstants::NOTE_DELAY_TIME, noteDelay);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_FALSE(BoostEffectState::isGhostTapBoost);
    EXPECT_FALSE(GameController::notDie);
    EXPECT_EQ(GameStatic::songDataWaitSeconds, 15.0f);
    EXPECT_FALSE(GameStatic::listSongReload);
    EXPECT_TRUE(PlayerProfilePrefs::isFirstHomeVisit);
    EXPECT_TRUE(ListSongController::listSongIds.empty());
    EXPECT_EQ(ShellPort::Get(), &shell::ShellBridge::Instance()) << "the test's port goes, the app's shell stays";
    EXPECT_EQ(LevelController::ins(), nullptr);
    EXPECT_TRUE(GameActivityCenter::Instance().pending.empty());
    EXPECT_EQ(Lost().Id(), "Lost-1") << "activities are numbered from 1 again";
}

// A harness is a fresh run: current slots and singletons of the last one read as none, and a
// singleton destroyed in the last run (which marks it quitting) can be created again.
TEST(ProcessState, ANewHarnessStartsWithNoCurrentInstances) {
    {
        HeadlessHarness h;
        SceneObject::Create("Lucky")->AddComponent<LuckyItemManager>();
        ASSERT_NE(LuckyItemManager::ins(), nullptr);
        ASSERT_NE(Jingles::Instance(), nullptr);
        DirtyEverything();
    }
    // No ResetAll is called here: building the harness with its default start state has to do that
    // work. The block above ends first, so the old world is destroyed before the new one begins.
    HeadlessHarness h;
    EXPECT_EQ(LuckyItemManager::ins(), nullptr);
    EXPECT_EQ(LevelController::ins(), nullptr);
    EXPECT_EQ(GameConstants::BOX_SIZE, 1.6f);
    Jingles* again = Jingles::Instance();
    ASSERT_NE(again, nullptr) << "not taken for quitting after the last run's world went";
    EXPECT_FALSE(h.log.contains("already destroyed on application quit"));
}

// The game's own headless run keeps what its command line set up before the harness.
TEST(ProcessState, AHarnessThatKeepsTheStateLeavesTheCommandLinesSetUp) {
    ProcessState::ResetAll();
    LevelController::Create().currentSongId = 3;
    HeadlessHarness h(1, 540, 960, HeadlessHarness::StartState::Kept);
    ASSERT_NE(LevelController::ins(), nullptr);
    EXPECT_EQ(LevelController::ins()->currentSongId, 3);
    // The kept state would outlive this test, and a later one in the same process would begin with
    // song 3 selected.
    ProcessState::ResetAll();
}

TEST(ProcessState, ResetsHaveUniqueNamesAndTheCoreOnesAreRegistered) {
    ProcessState::ResetAll();
    auto names = ProcessState::Names();
    // Looks for a few names instead of comparing the whole list, so registering another reset
    // doesn't break the test.
    for (const char* name : {"engine.time", "foundation.game_constants", "gameplay.boost_effects",
                             "progression.level_controller", "activity.pending"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // Sorting a copy puts equal names side by side, so adjacent_find reaches the end only when
    // there are no duplicates: {a, b, a} becomes {a, a, b} and is caught.
    auto sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

}  // namespace
}  // namespace nf::test
