/*
 * Runs ParseRichText over a table of strings and compares the returned runs, field by field, with
 * the expected ones, then checks StripRichText on two strings. The table mixes well-formed tags
 * with malformed ones, whose tag text must come back as ordinary characters. Nesting is flattened:
 * a run carries the whole style in force at its place in the text.
 */
#include <gtest/gtest.h>

#include "engine/render/rich_text.hpp"

namespace nf::render {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

struct RichCase {
    const char* name;
    const char* text;
    std::vector<RichRun> runs;
};

// A run outside any tag has no colour at all rather than white, and size 0 stands for "no size
// tag".
RichRun Plain(const char* t) { return RichRun{t, std::nullopt, false, false, 0}; }
RichRun Coloured(const char* t, Color c) { return RichRun{t, c, false, false, 0}; }

TEST(RichText, ParsesTagsIntoStyledRuns) {
    const Color halfBlue{0, 0, 1, 128.0f / 255.0f};
    const std::vector<RichCase> cases = {
        {"plain", "Hello world", {Plain("Hello world")}},
        {"empty", "", {}},
        {"one tag", "a<color=#FF0000>b</color>c", {Plain("a"), Coloured("b", kRed), Plain("c")}},
        {"lower-case hex", "<color=#00ff00>go</color>", {Coloured("go", kGreen)}},
        {"alpha", "<color=#0000FF80>x</color>", {Coloured("x", halfBlue)}},
        {"named", "<color=red>r</color>", {Coloured("r", kRed)}},
        {"nested", "<color=#FF0000>r<color=#00FF00>g</color>r</color>",
         {Coloured("r", kRed), Coloured("g", kGreen), Coloured("r", kRed)}},
        {"unclosed tag kept as text", "<color=#FF0000>abc", {Plain("<color=#FF0000>abc")}},
        {"stray close kept", "abc</color>", {Plain("abc</color>")}},
        {"bad colour kept", "<color=#GG0000>x</color>", {Plain("<color=#GG0000>x</color>")}},
        {"short colour kept", "<color=#F00>x</color>", {Plain("<color=#F00>x</color>")}},
        {"unknown tag kept", "<blink>x</blink>", {Plain("<blink>x</blink>")}},
        {"lone angle brackets", "1 < 2 > 0", {Plain("1 < 2 > 0")}},
        {"inner unclosed, outer closed", "<color=#FF0000>a<color=#00FF00>b</color>",
         {Plain("<color=#FF0000>a"), Coloured("b", kGreen)}},
        {"bold italic size", "<b>B</b><i>I</i><size=20>S</size>",
         {RichRun{"B", std::nullopt, true, false, 0}, RichRun{"I", std::nullopt, false, true, 0},
          RichRun{"S", std::nullopt, false, false, 20}}},
        {"bad size kept", "<size=abc>x</size>", {Plain("<size=abc>x</size>")}},
        {"colour inside bold", "<b><color=#FF0000>x</color></b>", {RichRun{"x", kRed, true, false, 0}}},
    };
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RichRun> got = ParseRichText(c.text);
        // Must be fatal, because the loop below indexes both vectors up to got.size(). It also
        // ends the whole test, so later cases do not run after a mismatch.
        ASSERT_EQ(got.size(), c.runs.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.runs[i].text) << "run " << i;
            // Fatal as well: the channel loop dereferences both optionals but tests just the
            // parsed one.
            ASSERT_EQ(got[i].color.has_value(), c.runs[i].color.has_value()) << "run " << i;
            if (got[i].color) {
                // One step of a hex channel is 1/255, about 0.0039, so this tolerance still
                // catches a channel that is off by one.
                for (int k = 0; k < 4; ++k) EXPECT_NEAR((*got[i].color)[k], (*c.runs[i].color)[k], 1e-4f);
            }
            EXPECT_EQ(got[i].bold, c.runs[i].bold);
            EXPECT_EQ(got[i].italic, c.runs[i].italic);
            EXPECT_EQ(got[i].size, c.runs[i].size);
        }
    }
}

TEST(RichText, StripKeepsWhatThePlayerSees) {
    EXPECT_EQ(StripRichText("Score <color=#FFD700>1,250</color> pts"), "Score 1,250 pts");
    // An unclosed tag is text the player sees, so stripping must leave it in, in line with the
    // parser.
    EXPECT_EQ(StripRichText("<color=#FF0000>open"), "<color=#FF0000>open");
}

}  // namespace
}  // namespace nf::render
