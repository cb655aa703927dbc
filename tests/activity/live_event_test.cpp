// Live events: the event record and its reader, the reward keys, and the event screen's next
// button, reward wait and reload.
#include "activity/activity_assets.hpp"
#include "activity/live_event.hpp"
#include "activity_fixture.hpp"

namespace nf::test {
namespace {

// Drives the event screen through a headless harness, with scene loads, stored preferences and
// sent analytics as the evidence. The fixture registers a few scenes that note their name when
// opened, and the event scene also creates the screen's controller. Most cases first put the
// event's songs and a stored week in place, then load the scene, press a button and step frames
// until the next scene opens. This one id serves as scene name, asset id and prefix of the
// preference keys.
constexpr const char* kEvent = "harbor-lights";

class LiveEventTest : public ActivityTest {
public:
    std::vector<std::string> opened;

    void SetUp() override {
        ActivityTest::SetUp();
        // WeekSelect is deliberately absent from this list: the fallback case needs a scene that
        // cannot be opened.
        for (const char* name : {kEvent, "ModeSelect2", "ModeSelect", "Game"})
            SceneManager::RegisterScene(name, [this, n = std::string(name)] {
                opened.push_back(n);
                if (n == kEvent) SceneObject::Create("Event")->AddComponent<EventController>();
            });
    }
    // The sample event in the play context with this stored current week.
    LevelController& Event(int currentWeek) {
        std::optional<EventAsset> asset = ActivityAssets::Event(kEvent);
        EXPECT_TRUE(asset.has_value());
        LevelController& lc = LevelController::Create();
        lc.AdoptEventSongData(asset->songs);
        // Id and suffix join without a separator, giving "harbor-lightscurrent-week-unlock". The
        // value has to be stored before Screen() loads the scene, because the cases expect the
        // controller to have taken it up after one frame.
        PlayerPrefs::SetInt(std::string(kEvent) + "current-week-unlock", currentWeek);
        return lc;
    }
    // Returns the controller after its first frame, or null if the scene made none, so callers
    // assert on it before use.
    EventController* Screen() {
        h->LoadScene(kEvent);
        h->Step(1);
        return FindObjectOfType<EventController>();
    }
};

TEST_F(LiveEventTest, RewardsKeepTheirLabelsAndKeys) {
    struct Case {
        EventRewardType type;
        const char* label;
        const char* key;
    };
    // The last row is a value outside the enum: it must fall back to the hero label and key
    // instead of failing.
    const Case cases[] = {{EventRewardType::MyCharacter, "HERO", "UnlockCharacterx"},
                          {EventRewardType::Companion, "COMPANION", "PAL-UnlockCharacterx"},
                          {EventRewardType::OpponentCharacter, "OPPONENT", "OP-UnlockCharacterx"},
                          {EventRewardType::ArrowTheme, "ARROW", "NOTE-UnlockCharacterx"},
                          {static_cast<EventRewardType>(9), "HERO", "UnlockCharacterx"}};
    for (const Case& c : cases) {
        EventData e;
        e.eventId = "ev";
        EventReward r;
        r.weekIndex = 4;
        r.rewardType = c.type;
        r.rewardId = "x";
        EXPECT_STREQ(EventRewardLabel(c.type), c.label);
        EXPECT_FALSE(r.IsReceived("ev"));
        e.ReceiveRewardItem(r);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 0), 1) << c.label;
        EXPECT_TRUE(r.IsReceived("ev"));
        // Every row claims week 4 of "ev", so a mark left from one row would make the next row's
        // first IsReceived check fail.
        PlayerPrefs::DeleteAll();
    }
}

TEST_F(LiveEventTest, TheSampleEventReadsWithItsWeeksAndRewards) {
    std::optional<EventAsset> asset = ActivityAssets::Event(kEvent);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->event.eventName, "Harbor Lights");
    EXPECT_EQ(asset->songs.listSong.size(), 3u);
    ASSERT_NE(asset->event.GetWeekSetting(2), nullptr);
    EXPECT_EQ(asset->event.GetWeekSetting(2)->hardMode, DifficultyMode::hard);
    // Weeks count from 0, so three songs give weeks 0 to 2 and week 3 has no setting.
    EXPECT_EQ(asset->event.GetWeekSetting(3), nullptr);
    EXPECT_EQ(asset->event.GetWeekReward(1).size(), 3u);
    EXPECT_TRUE(asset->event.GetWeekReward(2).empty());
}

// With week 2 current, the first press claims for week 2 - 1 = 1, and week 2 is played by a later
// press, once the scene has reloaded.
TEST_F(LiveEventTest, NextClaimsTheLastWeeksRewardThenReloadsAndPlaysTheCurrentWeek) {
    Event(2);
    EventController* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(LevelController::ins()->currentWeek, 2);
    EXPECT_EQ(LevelController::ins()->gameMode, GameMode::EventMode);
    screen->OnNextClicked();
    EXPECT_EQ(PlayerPrefs::GetInt("harbor-lights_reward_1", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockCharacterdeckhand", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PAL-UnlockCharacterotter", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("NOTE-UnlockCharacterlantern", 0), 1);
    // Week 0 stays unclaimed: the press looks at the week just before the current one, not at all
    // earlier weeks.
    EXPECT_EQ(PlayerPrefs::GetInt("harbor-lights_reward_0", 0), 0);
    EXPECT_EQ(Sent("Event:harbor-lights:receive_reward_week_1"), 1u);
    // A press during the wait claims nothing more and starts nothing.
    screen->OnNextClicked();
    EXPECT_EQ(Sent("Event:harbor-lights:receive_reward_week_1"), 1u);
    EXPECT_TRUE(h->log.contains("Event reward is being received; the press is ignored"));
    // Forget the first load of the event scene, so that the loop below ends at the reload. The
    // limit of 400 frames keeps a missing reload from hanging the test.
    opened.clear();
    int frames = 0;
    while (opened.empty() && frames < 400) {
        h->Step(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 180, 1);
    EXPECT_EQ(opened, (std::vector<std::string>{kEvent}));
    h->Step(1);
    // The reload makes a new controller, so the screen is looked up again and the old pointer is
    // left alone.
    EventController* again = FindObjectOfType<EventController>();
    ASSERT_NE(again, nullptr);
    again->OnNextClicked();
    h->Step(2);
    EXPECT_EQ(Sent("Event:harbor-lights:play_week_2"), 1u);
    // Week 2 is set to hard in the sample event, and that setting reaches the play context as 2.
    EXPECT_EQ(LevelController::ins()->gameDifficultMode, 2);
    EXPECT_EQ(opened.back(), "Game");
}

TEST_F(LiveEventTest, ANewEventPlaysWeekZeroAndAFinishedOneStartsOver) {
    // 0 is an event not yet begun; 5 lies past the last week, 2, and so counts as finished. Both
    // must end in playing week 0.
    for (int stored : {0, 5}) {
        SCOPED_TRACE(stored);
        // The framework has already run SetUp once, so each pass tears down first and starts from
        // a fresh fixture; the last pass is torn down by the framework.
        TearDown();
        SetUp();
        Event(stored);
        EventController* screen = Screen();
        ASSERT_NE(screen, nullptr);
        if (stored == 5) {
            PlayerPrefs::SetInt("harbor-lights_reward_1", 1);  // the last rewards are in
        }
        screen->OnNextClicked();
        EXPECT_EQ(Sent("Event:harbor-lights:play_week_0"), 1u);
        EXPECT_EQ(LevelController::ins()->currentWeek, 0);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt("harbor-lightscurrent-week-unlock", -1), 0);
        EXPECT_EQ(LevelController::ins()->gameDifficultMode, 0);
        EXPECT_EQ(LevelController::ins()->gameMode, GameMode::EventMode);
    }
}

TEST_F(LiveEventTest, TheScrollTargetStaysInsideTheList) {
    Event(5);
    EventController* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // Stored week 5 is beyond the last week, 2, and the target stops at the end of the list, 1.0.
    EXPECT_FLOAT_EQ(screen->ScrollTarget(), 1.0f);
    LevelController::ins()->currentWeek = 1;
    // The week is divided by the number of songs minus one: 1 / (3 - 1) = 0.5.
    EXPECT_FLOAT_EQ(screen->ScrollTarget(), 0.5f);
    // An event with only week 0: 0 / 0 is not divided.
    LevelController::ins()->listSong.resize(1);
    EXPECT_FLOAT_EQ(screen->ScrollTarget(), 0.0f);
}

TEST_F(LiveEventTest, WithoutEventDataTheScreenFallsBackToTheModeSelect) {
    // A play context without adopted event songs is what sends the screen down its error path.
    LevelController::Create();
    h->LoadScene(kEvent);
    h->Step(2);
    EXPECT_TRUE(h->log.contains("Event data null error"));
    EXPECT_TRUE(h->log.contains("Scene \"WeekSelect\" is not in the game; opening ModeSelect2"));
    EXPECT_EQ(opened.back(), "ModeSelect2");
}

TEST_F(LiveEventTest, QuitLeavesTheEventMode) {
    Event(1);
    EventController* screen = Screen();
    ASSERT_NE(screen, nullptr);
    screen->OnQuitClicked();
    h->Step(1);
    EXPECT_EQ(LevelController::ins()->gameMode, GameMode::StoryMode);
    // The event id has to go together with the mode, so that the context no longer points at an
    // event.
    EXPECT_EQ(LevelController::ins()->eventId, "");
    EXPECT_EQ(opened.back(), "ModeSelect");
}

}  // namespace
}  // namespace nf::test
