// The activity hub: each report becomes exactly one analytics event with its fixed text.
#include "activity/activity_hub.hpp"
#include "activity_fixture.hpp"
#include "foundation/prefs_storage.hpp"

namespace nf::test {
namespace {

// Adds nothing to the fixture; TEST_F takes the suite name from the class, so these tests need one
// of their own.
class ActivityHubTest : public ActivityTest {};

TEST_F(ActivityHubTest, ChallengeAndBannerReportsSendTheirDesignEvents) {
    IChallengeEvent& c = ActivityHub::Instance().ChallengeEvents();
    // Each row pairs a report with the one design id it must produce. The challenge id comes
    // before the task id in the text, and distinct values (c7, t2) make a swap visible. The two
    // OnBroke reports share a prefix and differ in their last part, playing or endGame.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { c.OnStartedChallenge("c7", "t2"); }, "IChallengeEvent:OnStartedChallenge:c7:t2"},
        {[&] { c.OnChallengeCollected("c7", "t2"); }, "IChallengeEvent:OnChallengeCollected:c7:t2"},
        {[&] { c.OnWatchAdsToGetOver("c7", "t2"); }, "IChallengeEvent:OnWatchAdsToGetOver:c7:t2"},
        {[&] { c.OnWatchAdsToPlay("c7", "t2"); }, "IChallengeEvent:OnWatchAdsToPlay:c7:t2"},
        {[&] { c.OnChallengeFailed("c7", "t2"); }, "IChallengeEvent:OnChallengeFailed:c7:t2"},
        {[&] { c.OnBrokeChallengePlaying("c7", "t2"); }, "IChallengeEvent:OnBrokeChallenge:c7:t2:playing"},
        {[&] { c.OnBrokeChallengeEndGame("c7", "t2"); }, "IChallengeEvent:OnBrokeChallenge:c7:t2:endGame"},
        {[] { ActivityHub::Instance().BannerEvents().OnBannerClicked("promo-9"); }, "BannerAds:Click-promo-9"},
        {[] { ActivityHub::Instance().GameEvents().OnCollectedAchievement("X"); }, "ICustomGameEvent:OnCollectedAchievement:X"},
        // The store's report reaches the hub's sink.
        {[] { StorageRegistry::Instance().GetAchievementStorage().MarkAchievementCollected("Y"); },
         "ICustomGameEvent:OnCollectedAchievement:Y"},
    };
    for (const auto& [report, id] : cases) {
        // Clearing first and then comparing the whole list makes an extra or doubled event fail
        // the row, as well as a missing one.
        events->Clear();
        report();
        EXPECT_EQ(events->DesignIds(), std::vector<std::string>{id});
    }
}

TEST_F(ActivityHubTest, PlayReportsSendProgressionEvents) {
    ICustomGameEvent& g = ActivityHub::Instance().GameEvents();
    g.OnStartedGame("song_index_12");
    g.OnFailedGame("song_index_12", 340);
    g.OnCompletedGame("noteup_song_index_12", 900);
    const std::vector<analytics::Event> sent = events->Events();
    // A fatal check, because the lines below index up to sent[2] and would read past the end of a
    // shorter list.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].status, analytics::ProgressionStatus::Start);
    EXPECT_EQ(sent[0].id, "song_index_12");
    EXPECT_EQ(sent[1].status, analytics::ProgressionStatus::Fail);
    // Compared as an optional, so an event that carries no score fails here as well as one with a
    // wrong score.
    EXPECT_EQ(sent[1].score, std::optional<int>(340));
    EXPECT_EQ(sent[2].status, analytics::ProgressionStatus::Complete);
    EXPECT_EQ(sent[2].id, "noteup_song_index_12");
}

}  // namespace
}  // namespace nf::test
