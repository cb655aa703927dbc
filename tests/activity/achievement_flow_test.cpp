// The bus flow of the game's own achievements: story rounds reach the achievement handler,
// which collects, stores, reports and shows them; a second process on the same data keeps
// them collected.
#include <cstdlib>
#include <filesystem>

#include "activity/achievement_screens.hpp"
#include "activity/activity_assets.hpp"
#include "activity_fixture.hpp"
#include "foundation/game_constants.hpp"

namespace nf::test {
namespace {

// Drives the achievement handler through the activity bus and checks each place a collected
// achievement shows up: preferences, custom events, analytics, popup cards and the log. Each test
// sets up the level context, builds the scene, steps once so the components start, then pushes
// finished rounds and steps again. Persistence is tested by running this same binary again on the
// same preferences file. This variable carries the data folder to that process and tells it that
// it was started on purpose.
constexpr const char* kSecondRunDir = "NF_ACTIVITY_SECOND_RUN_DIR";

// The scene's handler and popup, as the play scene holds them.
struct AchievementScene {
    // Neither pointer is owned; the struct frees nothing.
    AchievementEventHandler* handler = nullptr;
    AchievementNotificationController* popup = nullptr;

    // The popup is wired completely and switched off, and the handler gets it before the test's
    // first step.
    AchievementScene() {
        SceneObject* popupObject = SceneObject::CreateUI("Popup");
        popup = popupObject->AddComponent<AchievementNotificationController>();
        SceneObject* card = SceneObject::CreateTemplate("Card", true);
        card->AddComponent<AchievementNotificationItemController>()->txtTitle =
            SceneObject::CreateUI("Title", card)->AddComponent<Text>();
        popup->collectedAchievementPrefab = card;
        popup->collectedAchievementContainer = SceneObject::CreateUI("Cards", popupObject);
        popupObject->SetActive(false);
        handler = SceneObject::Create("Achievements")->AddComponent<AchievementEventHandler>();
        handler->achievementNotificationController = popup;
    }
    // Reads the titles in child order, so tests can check the order of the cards as well. It also
    // works while the popup is inactive.
    std::vector<std::string> Cards() const {
        std::vector<std::string> titles;
        Transform* cards = popup->collectedAchievementContainer->transform();
        for (int i = 0; i < cards->childCount(); ++i)
            if (auto* c = cards->GetChild(i)->gameObject()->GetComponent<AchievementNotificationItemController>())
                titles.push_back(c->txtTitle->text);
        return titles;
    }
};

// A story round's record as the round fills it at its end.
std::shared_ptr<RoundResultRecord> StoryRound(const std::string& songId, bool clearWeek) {
    // Week 1 and "week1" match songs "a" and "b" of TwoSongWeek. Each call makes a new record, so
    // a test may alter its own, as the tutorial test does.
    auto r = std::make_shared<RoundResultRecord>();
    r->SongId = songId;
    r->Week = 1;
    r->WeekId = "week1";
    r->Difficulty = DifficultyMode::normal;
    r->SetGameMode(GameMode::StoryMode);
    r->ClearWeek = clearWeek;
    r->Score = 300;
    r->Rating = 50;
    r->Accuracy = 80.0f;
    r->OnPressedLane(0);
    r->Date = Clock::Now();
    return r;
}

// Songs "a" and "b" make up week 1; "c" gives the list a second week.
std::vector<Song> TwoSongWeek() { return {MakeSong("a", 1), MakeSong("b", 1), MakeSong("c", 2)}; }

class AchievementFlowTest : public ActivityTest {
public:
    // The result is checked only after two steps, which give the handler and the popup time to
    // work.
    void Play(const std::shared_ptr<RoundResultRecord>& r) {
        Bus().PushActivity(std::make_shared<RoundCompletedActivity>(r));
        h->Step(2);
    }
    // A missing key reads as -1, so "never written" can be told from a stored 0.
    static int Pref(const std::string& key) { return PlayerPrefs::GetInt(key, -1); }
};

TEST_F(AchievementFlowTest, AStoryRoundCollectsTwoAndASecondProcessKeepsThem) {
    Context(TwoSongWeek());
    AchievementScene scene;
    h->Step(1);
    Play(StoryRound("a", false));
    EXPECT_EQ(Pref("AchievementStorage_Collected_first-steps"), 1);
    EXPECT_EQ(Pref("AchievementStorage_Collected_steady-hands"), 1);
    EXPECT_EQ(Sent("ICustomGameEvent:OnCollectedAchievement:first-steps"), 1u);
    EXPECT_EQ(Sent("ICustomGameEvent:OnCollectedAchievement:steady-hands"), 1u);
    // One analytics event for each of the two collected achievements.
    EXPECT_EQ(events->DesignIds().size(), 2u);
    EXPECT_EQ(scene.Cards(), (std::vector<std::string>{"First Steps", "Steady Hands"}));
    EXPECT_TRUE(h->log.contains("Show achievements: 2"));
    // Not collected yet, but its progress is stored; the second process must count on from this 1.
    EXPECT_EQ(Pref("AchievementCounterKey_marathon"), 1);

    // A second process on the same data folder.
    PlayerPrefs::Close();
    // Linux's link to the running executable, so the child is this same test binary wherever it
    // was built.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The variable is set for the child alone. Single quotes keep spaces in the paths together,
    // and the child's output goes to a log that the failure message names.
    const std::string command = std::string(kSecondRunDir) + "='" + dir.string() + "' '" + self +
                                "' --gtest_filter=AchievementSecondRun.KeepsWhatTheFirstCollected > '" +
                                (dir / "second.log").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "second.log");
    ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
    // A child that skipped its test would exit with 0 too; the counter going from 1 to 2 proves
    // that it played a round on this data.
    EXPECT_EQ(Pref("AchievementCounterKey_marathon"), 2);
    // The already collected achievement has no counter, so the second round did not start counting
    // it again.
    EXPECT_EQ(Pref("AchievementCounterKey_first-steps"), -1);
}

// Run by the test above in a process of its own; skipped when run on its own.
TEST(AchievementSecondRun, KeepsWhatTheFirstCollected) {
    const char* dir = std::getenv(kSecondRunDir);
    if (!dir) GTEST_SKIP() << "run by AchievementFlowTest in a second process";
    // There is no fixture here, so the harness, preferences, recorder and level context are set up
    // by hand and closed at the end.
    HeadlessHarness h;
    ASSERT_TRUE(PlayerPrefs::Open(std::filesystem::path(dir) / "prefs.sqlite"));
    auto events = analytics::Analytics::UseMemoryRecorder();
    LevelController& lc = LevelController::Create();
    lc.gameMode = GameMode::StoryMode;
    lc.listSong = TwoSongWeek();
    AchievementScene scene;
    h.Step(1);
    // Checked before any round is pushed, so these values can only come from the first process.
    EXPECT_EQ(PlayerPrefs::GetInt("AchievementStorage_Collected_first-steps", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("AchievementStorage_Collected_steady-hands", 0), 1);
    GameActivityCenter::Instance().PushActivity(std::make_shared<RoundCompletedActivity>(StoryRound("a", false)));
    h.Step(2);
    // The same round as in the first process now reports and shows nothing, because both
    // achievements are already collected.
    EXPECT_TRUE(events->DesignIds().empty());
    EXPECT_TRUE(h.log.contains("Show achievements: 0"));
    EXPECT_EQ(PlayerPrefs::GetInt("AchievementCounterKey_first-steps", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("AchievementCounterKey_steady-hands", -1), -1);
    LevelController::Destroy();
    PlayerPrefs::Close();
}

TEST_F(AchievementFlowTest, TheTutorialSongCollectsAndCountsNothing) {
    // The tutorial is listed under week 0, so the record's week is changed to match below.
    Context({MakeSong(Song::TutorialId, 0), MakeSong("a", 1), MakeSong("b", 1)});
    AchievementScene scene;
    h->Step(1);
    auto tutorial = StoryRound(Song::TutorialId, false);
    tutorial->Week = 0;
    Play(tutorial);
    EXPECT_TRUE(events->DesignIds().empty());
    EXPECT_EQ(Pref("AchievementCounterKey_marathon"), -1);
    // The log line proves that the handler did process the round, so the empty results above are
    // not just a missed event.
    EXPECT_TRUE(h->log.contains("Show achievements: 0"));
    // Losing it can still be collected by a lost-round achievement.
    Bus().PushActivity(std::make_shared<RoundLostActivity>(tutorial));
    h->Step(2);
    EXPECT_EQ(Pref("AchievementStorage_Collected_tough-luck"), 1);
}

TEST_F(AchievementFlowTest, ClearingTheUnlockWeekCollectsThatModesAchievement) {
    // Equals the Week that StoryRound fills in, so clearing that week is what unlocks the mode.
    GameConstants::CHALLENGE_UNLOCK_WEEK = 1;
    Context(TwoSongWeek());
    AchievementScene scene;
    h->Step(1);
    Play(StoryRound("a", false));
    // A round in the right week is not enough; the record must also say that the week was cleared.
    EXPECT_EQ(Pref("AchievementStorage_Collected_ChallengeAchievement"), -1);
    Play(StoryRound("b", true));
    EXPECT_EQ(Pref("AchievementStorage_Collected_ChallengeAchievement"), 1);
    EXPECT_EQ(Sent("ICustomGameEvent:OnCollectedAchievement:ChallengeAchievement"), 1u);
    // Only the second round's cards are listed; those of the first round are gone from the
    // container.
    EXPECT_EQ(scene.Cards(), (std::vector<std::string>{"Challenge mode is unlocked", "Harbor Master"}));
    // The other mode's achievement stays untouched, so the clear is matched to its own unlock
    // week.
    EXPECT_EQ(Pref("AchievementStorage_Collected_TwoVexlerModeAchievement"), -1);
}

}  // namespace
}  // namespace nf::test
