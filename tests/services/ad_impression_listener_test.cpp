/*
 * Checks the record made when an advert reports that it was paid for. ListenForImpressions returns
 * a handler that turns a paid value into the SDK's version text and one JSON text, and passes both
 * to a callback. The first test lets the fake SDK raise the event through load and show, with
 * frames stepped after each so that events can arrive; the second calls the handler directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/harness.hpp"
#include "platform/dispatcher.hpp"
#include "platform/fake_ads.hpp"
#include "services/ad_impression_listener.hpp"

namespace nf::test {
namespace {

using ads::AdFormat;

TEST(AdImpressionListenerTest, EachPaidEventIsOneRecordOfSixFieldsInOrder) {
    HeadlessHarness h;
    ads::FakeAdSdk sdk;
    ads::FakeAdScript script;
    script.paid = ads::AdValue{"EUR", 3, 1250};
    script.adapterClassName = "ExampleAdapter";
    script.outcome = ads::ShowOutcome::Hold;
    struct Case {
        AdFormat format;
        const char* name;
    } cases[] = {{AdFormat::Banner, "BANNER"},
                 {AdFormat::Interstitial, "INTERSTITIAL"},
                 {AdFormat::Rewarded, "REWARDED_VIDEO"},
                 {AdFormat::RewardedInterstitial, "REWARDED_INTERSTITIAL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk.SetScript(c.format, script);
        std::vector<std::pair<std::string, std::string>> got;
        // The handler has to exist before Load, which takes it with the events, but the id is
        // known only once Load returns. Both sides share this holder, and the id is filled in
        // afterwards.
        auto id = std::make_shared<ads::AdId>(0);
        ads::AdEvents ev;
        ev.paid = AdImpressionListener::ListenForImpressions(
            "unit-U", sdk, c.format, id, [&](const std::string& version, const std::string& json) {
                got.emplace_back(version, json);
            });
        *id = sdk.Load(c.format, "unit-U", std::move(ev));
        h.Step(2);
        ASSERT_TRUE(sdk.Show(*id));
        h.Step(2);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].first, sdk.VersionText());
        // The whole text is compared, so the order of the fields counts, and so does writing
        // precision and revenue as bare numbers.
        EXPECT_EQ(got[0].second, std::string(R"({"adunit_id":"unit-U","currency":"EUR","precision":3,"adunit_format":")") +
                                     c.name + R"(","network_class_name":"ExampleAdapter","revenue":1250})");
        sdk.Destroy(*id);
    }
}

TEST(AdImpressionListenerTest, TwoPaidEventsOfOneAdvertAreTwoRecords) {
    HeadlessHarness h;
    ads::FakeAdSdk sdk;
    int calls = 0;
    std::string last;
    auto id = std::make_shared<ads::AdId>(7);
    auto handler = AdImpressionListener::ListenForImpressions("U", sdk, AdFormat::Rewarded, id,
                                                              [&](const std::string&, const std::string& json) {
                                                                  ++calls;
                                                                  last = json;
                                                              });
    handler(ads::AdValue{"USD", 1, 10});
    // The second event is neither merged nor dropped: the count reaches 2 and the last record
    // carries 20.
    handler(ads::AdValue{"USD", 1, 20});
    EXPECT_EQ(calls, 2);
    EXPECT_NE(last.find("\"adunit_format\":\"REWARDED_VIDEO\""), std::string::npos);
    EXPECT_NE(last.find("\"adunit_id\":\"U\""), std::string::npos);
    EXPECT_NE(last.find("\"revenue\":20"), std::string::npos);
}

}  // namespace
}  // namespace nf::test
