// Every analytics event of the catalogue, as analytics.jsonl records it: a scripted headless
// run makes the events whose senders live here (the advert manager, the banner slot, the two
// listeners); the others are sent from their builders. One table holds the exact texts.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/object.hpp"
#include "engine/store/prefs.hpp"
#include "platform/analytics.hpp"
#include "platform/links.hpp"
#include "platform/services.hpp"
#include "services/ads_rig.hpp"
#include "services/analytics_events.hpp"
#include "services/banner_ads.hpp"
#include "support/prefs_fixture.hpp"

namespace nf::test {
namespace {

using analytics::EventKind;
using E = AnalyticsEvents;

// One expected event. The test compares `value` and `adType` as well as the id, but each for one
// kind: a Design row leaves `adType` empty, an Ad row leaves `value` unset and neither is looked
// at.
struct Row {
    EventKind kind;
    std::string id;                // design: the identifier; ad: the unit id
    std::optional<float> value;    // design only
    std::string adType;            // ad only: "interstitial" / "rewardedVideo"
};

std::vector<Row> Catalogue() {
    // Expects the event to carry no value at all, which differs from a value of 0.
    auto D = [](std::string id) { return Row{EventKind::Design, std::move(id), std::nullopt, {}}; };
    // Expects the value 1, the form in which the counted events arrive.
    auto D1 = [](std::string id) { return Row{EventKind::Design, std::move(id), 1.0f, {}}; };
    return {
        D("FreePlay:PlaySong:s1"),
        D("FreePlay:WatchAds:s1"),
        D("ShootingGameFreePlay:PlaySong:s1"),
        D("ShottingGameFreePlay:WatchAds:s1"),
        D("TwoVexlerFreePlay:PlaySong:s1"),
        D("TwoVexlerFreePlay:WatchAds:s1"),
        D("PadLeapsFreePlay:PlaySong:s1"),
        D("PadLeapsFreePlay:WatchAds:s1"),
        D("CharacterTestFreePlay:PlaySong:s1"),
        D("CharacterTest:WatchAds:hero:s1"),
        D("DataConvert:start-game"),
        D("DataConvert:end-load-data"),
        D("WeekSelect:TryWeek:3"),
        D("WeekSelect:NoteUpTryWeek:3"),
        D("Event:ev1:play_week_0"),
        D("Event:ev1:receive_reward_week_2"),
        D("SwapCharacter:Unlock:s1"),
        D("SelectGameNoteDirection:Unlock:s1"),
        D("BoostItem:Health:s1"),
        D("BoostItem:SpeedDown:s1"),
        D("BoostItem:SpeedUp:s1"),
        D("BoostItem:GhostTap:s1"),
        D("BoostItem:LuckyStar:s1"),
        D("BannerAds:Click-promo"),
        D("BannerAds:Click-cell7"),
        D("ICustomGameEvent:OnCollectedAchievement:a1"),
        D("IChallengeEvent:OnStartedChallenge:c7:t2"),
        D("IChallengeEvent:OnChallengeCollected:c7:t2"),
        D("IChallengeEvent:OnWatchAdsToGetOver:c7:t2"),
        D("IChallengeEvent:OnWatchAdsToPlay:c7:t2"),
        D("IChallengeEvent:OnChallengeFailed:c7:t2"),
        D("IChallengeEvent:OnBrokeChallenge:c7:t2:playing"),
        D("IChallengeEvent:OnBrokeChallenge:c7:t2:endGame"),
        D("Ads:FailedShow:bannerView"),
        D("Ads:OnAdFailedToLoad:BannerView"),
        D("Ads:OnAdFailedToLoad:Interstitial"),
        D("Ads:FailedShow:Interstitial"),
        D("Ads:OnAdFailedToLoad:rewardBasedVideo"),
        D("Ads:FailedShow:RewardedVideo"),
        D("Ads:OnAdFailedToLoad:rewardedInterstitialAd"),
        D("Ads:FailedShow:rewardedInterstitialAd"),
        D("FreePlay:PlaySong:"),
        D1("Game:heroSelectCharacterUnlock:Brasko"),
        D1("Game:heroSelectCharacterSelect:Brasko"),
        D1("Game:WeaponUnlock:gun-2"),
        D1("Game:WeaponSelect:gun-2"),
        D1("Ads:ShowAds:NotMain"),
        Row{EventKind::Ad, "nf-interstitial-0000", std::nullopt, "interstitial"},
        Row{EventKind::Ad, "nf-rewarded-0000", std::nullopt, "rewardedVideo"},
        Row{EventKind::Ad, "video", std::nullopt, "interstitial"},
        Row{EventKind::Ad, "rewardedVideo", std::nullopt, "rewardedVideo"},
    };
}

// The events whose senders exist below the screens: made by driving those senders.
void DriveSenders(const std::shared_ptr<analytics::Recorder>& recorder) {
    {   // a device where nothing fills
        // The lambda scripts both networks up front, so the start-up loads already meet these
        // answers.
        AdsRig r(ads::EventThread::Main, [](ads::FakeAdSdk& sdk, ads::FakeFallbackNetwork& fb) {
            // Each format needs its own refusal, because the catalogue has separate failure ids
            // for banner, interstitial, rewarded and rewarded interstitial.
            for (auto f : {ads::AdFormat::Banner, ads::AdFormat::Interstitial, ads::AdFormat::Rewarded,
                           ads::AdFormat::RewardedInterstitial})
                sdk.SetScript(f, NoFill());
            // With the second network refusing to initialise, it cannot step in for the SDK, and
            // the show requests below end in the FailedShow events.
            fb.SetInitResult(false, "offline");
        });
        analytics::Analytics::SetRecorder(recorder);
        r.Settle();   // (the loads at start-up failed before the recorder was in: ask again)
        r.m->showBannerView(false);
        r.At(100);
        // Null callbacks will do here and below: the run is judged by the recorded events, not by
        // what the callers are told.
        r.m->ShowAdsAndLoading(true, nullptr, nullptr);
        r.m->ShowRewardedAd(nullptr, nullptr, nullptr, true);
        r.m->ShowRewardedInterstitialAd(nullptr, nullptr, nullptr);
        r.Settle();
    }
    {   // both networks fill: a non-main interstitial, a rewarded advert, then the second network's
        // The block scopes end the first rig before this one is built, so the two scripted device
        // states do not overlap.
        AdsRig r(ads::EventThread::Main);
        analytics::Analytics::SetRecorder(recorder);
        r.At(100);
        // The false argument asks for the non-main interstitial, which the catalogue expects as
        // Ads:ShowAds:NotMain with value 1 besides the Ad event of the advert itself.
        r.m->ShowAdsAndLoading(false, nullptr, nullptr);
        r.Settle();
        r.m->ShowRewardedAd(nullptr, nullptr, nullptr, true);
        r.Settle();
        // A new script governs later loads, while an advert loaded earlier can still be shown.
        // That is why each format below needs one more show from the SDK before the second network
        // gets its turn. Together the shows cover the four Ad rows: two advert types, each from
        // two networks.
        r.sdk->SetScript(ads::AdFormat::Interstitial, NoFill());
        r.sdk->SetScript(ads::AdFormat::Rewarded, NoFill());
        r.At(300);
        r.m->ShowAdsAndLoading(true, nullptr, nullptr);   // the SDK's next one is already loaded
        r.Settle();
        r.At(400);
        r.m->ShowAdsAndLoading(true, nullptr, nullptr);   // now only the second network has one
        r.Settle();
        r.m->ShowRewardedAd(nullptr, nullptr, nullptr, true);   // the SDK's last loaded one
        r.Settle();
        r.m->ShowRewardedAd(nullptr, nullptr, nullptr, true);   // the second network's
        r.Settle();

        // The recorder set above has to stay in force across this call, since the click and
        // challenge events that follow must reach the same file and no builder sends them again.
        platform::Services::UseFakes();
        SceneObject* o = SceneObject::Create("Slot");
        auto* slot = o->AddComponent<BannerAds>();
        // The slot's id becomes the tail of the event: "promo" gives BannerAds:Click-promo. The
        // listener called after the click gives the same prefix with "cell7", so both routes to a
        // banner click are covered.
        slot->id = "promo";
        slot->url = "https://games.example/promo";
        slot->OnClick();
        AnalyticsEventLogger().OnBannerClicked("cell7");
        ChallengeAnalyticsLogger c;
        c.OnStartedChallenge("c7", "t2");
        c.OnChallengeCollected("c7", "t2");
        c.OnWatchAdsToGetOver("c7", "t2");
        c.OnWatchAdsToPlay("c7", "t2");
        c.OnChallengeFailed("c7", "t2");
        // This call and the next share the OnBrokeChallenge id and differ in the last segment:
        // c7:t2:playing here, c7:t2:endGame there.
        c.OnBrokeChallengePlaying("c7", "t2");
        c.OnBrokeChallengeEndGame("c7", "t2");
    }
}

// The rest: the builders of the screens' events, sent as the screens send them.
void SendBuilders() {
    // These ids go out without a value and match the D rows. The last one has an empty song name:
    // the builder keeps the separator, so the expected text is "FreePlay:PlaySong:" with nothing
    // after the colon.
    for (const std::string& id :
         {E::FreePlayPlaySong("s1"), E::FreePlayWatchAds("s1"), E::ShootingPlaySong("s1"), E::ShootingWatchAds("s1"),
          E::TwoVexlerPlaySong("s1"), E::TwoVexlerWatchAds("s1"), E::PadLeapsPlaySong("s1"), E::PadLeapsWatchAds("s1"),
          E::CharacterTestPlaySong("s1"), E::CharacterTestWatchAds("hero", "s1"), E::DataConvertStartGame(),
          E::DataConvertEndLoadData(), E::WeekSelectTryWeek(3), E::WeekSelectNoteUpTryWeek(3),
          E::EventPlayWeek("ev1", 0), E::EventReceiveRewardWeek("ev1", 2), E::SwapCharacterUnlock("s1"),
          E::SelectGameNoteDirectionUnlock("s1"), E::BoostItem("Health", "s1"), E::BoostItem("SpeedDown", "s1"),
          E::BoostItem("SpeedUp", "s1"), E::BoostItem("GhostTap", "s1"), E::BoostItem("LuckyStar", "s1"),
          E::CollectedAchievement("a1"), E::FreePlayPlaySong("")})
        E::Send(id);
    // SendCounted adds the value 1 that the D1 rows ask for; with plain Send the ids would match
    // but the values would not. The first argument of the character builders is joined on without
    // a separator: "heroSelect" and "Brasko" give Game:heroSelectCharacterUnlock:Brasko.
    for (const std::string& id : {E::CharacterUnlock("heroSelect", "Brasko"), E::CharacterSelect("heroSelect", "Brasko"),
                                  E::WeaponUnlock("gun-2"), E::WeaponSelect("gun-2")})
        E::SendCounted(id);
}

// The base supplies `dir`, the directory that receives the JSON lines file.
class AnalyticsEventsTest : public FreshPrefsTest {};

// Checks both directions: each catalogue row must be found in the file, and each event in the file
// must be known to the catalogue. A new event therefore needs a row as well as something that
// sends it.
TEST_F(AnalyticsEventsTest, TheJsonLinesFileHoldsEveryCatalogueEventExactly) {
    const auto file = dir / "analytics.jsonl";
    auto recorder = std::make_shared<analytics::JsonLinesRecorder>(file);
    DriveSenders(recorder);
    // Two rigs have come and gone inside DriveSenders, so the recorder is named again here; the
    // builders' events then land in the same file whatever the rigs left installed.
    analytics::Analytics::SetRecorder(recorder);
    SendBuilders();
    // Swapping in another recorder and dropping the local pointer gives up both references held
    // here, so the file's writer can be destroyed before the file is read back.
    analytics::Analytics::UseMemoryRecorder();
    recorder.reset();

    const auto events = analytics::ReadJsonLines(file);
    for (const Row& row : Catalogue()) {
        SCOPED_TRACE(row.id);
        size_t found = 0;
        for (const auto& e : events) {
            if (e.kind != row.kind || e.id != row.id) continue;
            if (row.kind == EventKind::Design) {
                // Compares optionals: an event without a value does not satisfy a row that expects
                // 1, nor the other way round.
                if (e.value != row.value) continue;
            } else {
                // Unit id alone is not enough for an Ad row; the action must be "show" and the
                // advert type must agree. The "" default turns a missing key into a mismatch
                // instead of an exception.
                const auto j = analytics::ToJson(e);
                if (j.value("action", "") != "show" || j.value("adType", "") != row.adType) continue;
            }
            ++found;
        }
        // At least one, not exactly one: the run repeats some events on purpose, such as the SDK's
        // interstitial, shown once as non-main and once more before the second network's.
        EXPECT_GE(found, 1u);
    }
    // Nothing the catalogue does not know was written.
    for (const auto& e : events) {
        bool known = false;
        // Looser than the search above: kind and id decide, so an Ad event with another action
        // passes as long as its unit id is in the catalogue.
        for (const Row& row : Catalogue()) known = known || (row.kind == e.kind && row.id == e.id);
        EXPECT_TRUE(known) << e.id;
    }
}

}  // namespace
}  // namespace nf::test
