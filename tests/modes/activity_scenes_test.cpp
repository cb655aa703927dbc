// The activity screens as the scene files build them: the road map from the game's
// challenges, the achievement list from its achievements, and the sample event's screen.
#include "../gameplay/round_fixture.hpp"
#include "activity/achievement_screens.hpp"
#include "activity/activity_assets.hpp"
#include "activity/challenge_screens.hpp"
#include "activity/live_event.hpp"
#include "modes/modes_registration.hpp"

namespace nf::test {
namespace {

// The id and file id share one string while the title and week are fixed, so two calls differ only
// in the id.
Song MakeSong(const std::string& id) {
    Song s;
    s.id = s.fileId = id;
    s.songName = "First Light";
    s.week = 1;
    return s;
}

class ActivityScenesTest : public RoundTest {
public:
    void SetUp() override {
        RoundTest::SetUp();
        RegisterModeComponents();
        h->log.clear();  // the fixture's own start
    }
    // Reports each logged error with its own text instead of stopping at the first. SetUp empties
    // the log last, so only what the test itself caused can fail here.
    void ExpectNoErrors() {
        for (const auto& e : h->log.entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
    }
    // Adds 1 for a component whose object is active in the hierarchy and 0 otherwise, so an item
    // that exists but is hidden does not count.
    template <class T>
    size_t Count() {
        size_t n = 0;
        for (T* c : FindObjectsOfType<T>()) n += c->gameObject()->activeInHierarchy();
        return n;
    }
};

TEST_F(ActivityScenesTest, TheRoadMapSceneLaysOutTheGamesChallenges) {
    // The song list is set before the load, so it is already there while the scene builds its
    // items.
    LevelController::ins()->listSong = {MakeSong("first_light")};
    ASSERT_TRUE(h->LoadScene("Challenge"));
    h->Step(2);
    EXPECT_EQ(Count<ChallengeItemController>(), 5u);
    EXPECT_EQ(Count<ChallengeAchievementItemController>(), 7u);
    ExpectNoErrors();
}

TEST_F(ActivityScenesTest, TheAchievementSceneListsTheVisibleAchievements) {
    LevelController::ins()->listSong = {MakeSong("first_light")};
    ASSERT_TRUE(h->LoadScene("Achievements"));
    h->Step(1);
    FindObjectOfType<AchievementCenterController>()->ShowAchievementList();
    h->Step(1);
    EXPECT_EQ(Count<AchievementItemController>(), 11u);  // not the hidden one, not the mode unlocks
    ExpectNoErrors();
}

TEST_F(ActivityScenesTest, TheEventSceneListsItsWeeksAndRewards) {
    std::optional<EventAsset> asset = ActivityAssets::Event("harbor-lights");
    ASSERT_TRUE(asset);
    LevelController::ins()->AdoptEventSongData(asset->songs);
    ASSERT_TRUE(h->LoadScene("harbor-lights"));
    h->Step(2);
    size_t weeks = 0, rewards = 0;
    for (WeekEventItem* item : FindObjectsOfType<WeekEventItem>()) {
        if (!item->gameObject()->activeInHierarchy()) continue;
        (item->type == 0 ? weeks : rewards) += 1;
    }
    EXPECT_EQ(weeks, 3u);
    EXPECT_EQ(rewards, 2u);
    EXPECT_EQ(FindObjectOfType<EventController>()->txtName->text, "HARBOR LIGHTS");
    ExpectNoErrors();
}

}  // namespace
}  // namespace nf::test
