/*
 * Checks the static helpers for ordinals, comparisons, dates, enum descriptions, JSON text, sprite
 * sizing and shuffling, largely with small tables of inputs and expected results. The tests share
 * no changing state and can run in any order. Two local types stand in for callers' own: an enum
 * that supplies its descriptions through a free function, and a record that builds its own JSON
 * node. Bad input is expected to give an empty result or a default.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "foundation/common_extensions.hpp"

namespace nf::test {
namespace {

using CE = CommonExtensions;

TEST(CommonExtensionsTest, Ordinals) {
    struct Case {
        int n;
        const char* text;
    };
    const Case cases[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"},
                          {13, "13th"}, {21, "21th"}, {22, "22th"}, {23, "23th"}, {100, "100th"}};
    for (const auto& c : cases) EXPECT_EQ(CE::ToOrdinal(c.n), c.text) << c.n;

    // Zero and negative numbers have no ordinal: the result is empty and the log holds exactly
    // "number -5 is invalid order" for -5.
    for (int n : {0, -5}) {
        LogCapture log;
        EXPECT_FALSE(CE::ToOrdinal(n)) << n;
        EXPECT_TRUE(log.containsExact("number " + std::to_string(n) + " is invalid order")) << n;
    }
}

TEST(CommonExtensionsTest, CompareByMode) {
    struct Case {
        CompareMode mode;
        int a, b;
        bool want;
    };
    // A value outside the enum is compared as EQUALS, so 2 and 2 match while 2 and 3 do not.
    const auto outOfRange = static_cast<CompareMode>(7);
    const Case cases[] = {
        {CompareMode::EQUALS, 3, 3, true},     {CompareMode::EQUALS, 3, 4, false},
        {CompareMode::LESS_THAN, 3, 4, true},  {CompareMode::LESS_THAN, 4, 4, false},
        {CompareMode::MORE_THAN, 5, 4, true},  {CompareMode::MORE_THAN, 4, 4, false},
        {outOfRange, 2, 2, true},              {outOfRange, 2, 3, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CE::CompareByOperator(c.mode, c.a, c.b), c.want) << static_cast<int>(c.mode) << " " << c.a << " " << c.b;
        EXPECT_EQ(CE::CompareByOperator(c.mode, static_cast<float>(c.a), static_cast<float>(c.b)), c.want);
    }
    // The two floats differ by about one ten-millionth, and even that counts as unequal.
    EXPECT_FALSE(CE::CompareByOperator(CompareMode::EQUALS, 0.1f + 0.2f, 0.3000001f));
}

// An empty colour gives the bare sign; any other text, hex or name, goes unchanged into a colour
// tag. An unknown mode is shown as "=", in line with how it compares.
TEST(CommonExtensionsTest, CompareSigns) {
    EXPECT_EQ(CE::FormatCompareOperator(CompareMode::MORE_THAN, ""), ">");
    EXPECT_EQ(CE::FormatCompareOperator(CompareMode::LESS_THAN, "#FF0000"), "<color=#FF0000><</color>");
    EXPECT_EQ(CE::FormatCompareOperator(CompareMode::EQUALS, ""), "=");
    EXPECT_EQ(CE::FormatCompareOperator(static_cast<CompareMode>(9), "red"), "<color=red>=</color>");
}

TEST(CommonExtensionsTest, DateTimeText) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 0 must print as 01 and month 11
    // as 12.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 3;
    EXPECT_EQ(CE::ToDateTimeText(t), "01/05/2026 07:03");
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    EXPECT_EQ(CE::ToDateTimeText(t), "12/31/2026 23:59");
}

enum class Reward { Coins, Stars, Nothing };
// Two ways to have no description: Stars is listed with a null text, and Nothing is not listed at
// all. Both must read as an empty string.
const EnumDescription<Reward> kRewardDescriptions[] = {{Reward::Coins, "coin_reward"}, {Reward::Stars, nullptr}};
// The argument only selects the overload by its type. The span does not own the entries, so the
// array has to be static data.
std::span<const EnumDescription<Reward>> EnumDescriptions(Reward) { return kRewardDescriptions; }

TEST(CommonExtensionsTest, EnumDescriptions) {
    EXPECT_EQ(CE::GetEnumDescription(Reward::Coins), "coin_reward");
    EXPECT_EQ(CE::GetEnumDescription(Reward::Stars), "");
    EXPECT_EQ(CE::GetEnumDescription(Reward::Nothing), "");
    EXPECT_EQ(CE::GetEnumDescription(static_cast<Reward>(42)), "");
}

struct Feedback : IJsonRecord {
    std::string email = "a@b.co";
    int rating = 5;
    std::string message = "nice \"game\"";
    OrderedJsonNode ToJson() const override {
        return {{"email", email}, {"rating", rating}, {"message", message}};
    }
};

TEST(CommonExtensionsTest, JsonTextOfRecordsIsCompactInFieldOrder) {
    EXPECT_EQ(CE::ToJsonText(Feedback{}), "{\"email\":\"a@b.co\",\"rating\":5,\"message\":\"nice \\\"game\\\"\"}");
    Feedback bad;
    // The byte 0xFF never occurs in valid UTF-8. Only the absence of an exception is checked, not
    // the text that comes out.
    bad.message = "\xFF";
    EXPECT_NO_THROW(CE::ToJsonText(bad));
}

// The height is width times sprite height over sprite width: 300 * 100 / 200 = 150. A sprite with
// a zero side has no aspect, so no value is returned.
TEST(CommonExtensionsTest, FitHeightToSpriteAspect) {
    EXPECT_EQ(UiExtensions::FitHeightToSpriteAspect(300, 200, 100), 150.0f);
    EXPECT_EQ(UiExtensions::FitHeightToSpriteAspect(300, 100, 200), 600.0f);
    EXPECT_FALSE(UiExtensions::FitHeightToSpriteAspect(300, 0, 100));
    EXPECT_FALSE(UiExtensions::FitHeightToSpriteAspect(300, 100, 0));
    EXPECT_FALSE(UiExtensions::FitHeightToSpriteAspect(300, 0, 0));
}

TEST(CommonExtensionsTest, ShuffleDrawsOneNumberPerSwap) {
    struct Case {
        size_t n;
        int draws;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{5, 4}}) {
        std::vector<int> list(c.n);
        for (size_t i = 0; i < c.n; ++i) list[i] = static_cast<int>(i);
        int draws = 0;
        std::vector<int> bounds;
        // The upper bound is exclusive and shrinks by one per draw: five elements ask for 5, 4, 3
        // and 2. Returning 0 is valid for each of these ranges.
        ListRandomizer::Shuffle(list, [&](int lo, int hi) {
            ++draws;
            bounds.push_back(hi);
            EXPECT_EQ(lo, 0);
            return 0;
        });
        EXPECT_EQ(draws, c.draws) << c.n;
        for (int i = 0; i < c.draws; ++i) EXPECT_EQ(bounds[static_cast<size_t>(i)], static_cast<int>(c.n) - i);
    }
    // k = 0 every time: each step swaps the front into the shrinking end.
    std::vector<int> list{0, 1, 2, 3};
    // Step by step: 0 1 2 3 becomes 3 1 2 0, then 2 1 3 0, then 1 2 3 0.
    ListRandomizer::Shuffle(list, [](int, int) { return 0; });
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 0}));
    // The shared source keeps every element.
    std::vector<int> many(50);
    for (int i = 0; i < 50; ++i) many[static_cast<size_t>(i)] = i;
    ListRandomizer::Shuffle(many);
    // The order is random here, so sorting first leaves only lost or doubled elements to be found.
    std::sort(many.begin(), many.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(many[static_cast<size_t>(i)], i);
}

}  // namespace
}  // namespace nf::test
