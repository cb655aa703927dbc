// Duration formats, grouped numbers, case-insensitive lookups and animator parameters.
#include <gtest/gtest.h>

#include "engine/anim/animator_model.hpp"
#include "shell/format_utils.hpp"

namespace {

using nf::FormatUtils;

// One duration with the text expected from each of the two formats.
struct DurationCase {
    int seconds;
    const char* clock;   // FormatDuration
    const char* units;   // FormatDurationUnits
};

TEST(FormatUtilsTest, DurationTables) {
    // Parts that are zero are left out of the clock text, except the seconds: 3605 s is 1 h, 0
    // min, 5 s and gives "1:05". Minutes and seconds are padded to two digits, hours and days are
    // not, so 65 s gives "01:05". The clock text is therefore ambiguous: 3600 and 86400 both give
    // "1:00", and only the units format tells them apart.
    const DurationCase cases[] = {
        {0, "00", "0sec"},
        {5, "05", "5sec"},
        {59, "59", "59sec"},
        {60, "01:00", "1m 0sec"},
        {65, "01:05", "1m 5sec"},
        {600, "10:00", "10m 0sec"},
        {3599, "59:59", "59m 59sec"},
        {3600, "1:00", "1h 0sec"},
        {3605, "1:05", "1h 5sec"},
        {3665, "1:01:05", "1h 1m 5sec"},
        {86400, "1:00", "1d 0sec"},
        {86400 + 3600 + 60 + 1, "1:1:01:01", "1d 1h 1m 1sec"},
    };
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FormatUtils::FormatDuration(c.seconds), c.clock);
        EXPECT_EQ(FormatUtils::FormatDurationUnits(c.seconds), c.units);
    }
}

TEST(FormatUtilsTest, ThousandsAndLookups) {
    // The fraction is not shown, and the commas group the whole part by threes.
    EXPECT_EQ(FormatUtils::FormatThousands(1234567.4), "1,234,567");
    EXPECT_EQ(FormatUtils::FormatThousands(0.0), "0");
    EXPECT_EQ(FormatUtils::FormatThousands(999.0), "999");

    EXPECT_TRUE(FormatUtils::ContainsIgnoreCase({"x", "Song-A"}, "song-a"));
    EXPECT_FALSE(FormatUtils::ContainsIgnoreCase({"Song-A"}, "song-b"));
    EXPECT_FALSE(FormatUtils::ContainsIgnoreCase({}, ""));

    nf::AnimatorController controller;
    controller.parameters.push_back({"Hit"});
    // Unlike the list lookup above, parameter names match by exact case, and a null controller has
    // no parameters.
    EXPECT_TRUE(FormatUtils::HasAnimatorParameter("Hit", &controller));
    EXPECT_FALSE(FormatUtils::HasAnimatorParameter("hit", &controller));
    EXPECT_FALSE(FormatUtils::HasAnimatorParameter("Hit", nullptr));
}

}  // namespace
