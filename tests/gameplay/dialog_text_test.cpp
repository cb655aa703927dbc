// The dialogue box's text reader.
#include <gtest/gtest.h>

#include "gameplay/dialog_text.hpp"

namespace nf::test {
namespace {

namespace dt = dialog_text;

// Checks the way from raw dialogue text to the parts of a line. ReadLines accepts JSON or plain
// text and gives strings of the form ":speaker:text:expression", which ParseLine splits;
// TypingSeconds works out how long a text takes to type. Because JSON entries are flattened into
// the plain form, one parser serves both inputs.
TEST(DialogTextRead, JsonEntriesBecomeLines) {
    const auto r = dt::ReadLines(R"({"dialogue":[{"portrait":"rival","text":"Hello","expression":"smile"},)"
                                 R"({"portrait":"hero","text":"Hi there","expression":""},)"
                                 R"({"portrait":"rival","text":"Ready?","expression":"idle"}]})");
    ASSERT_TRUE(r.error.empty()) << r.error;
    // An empty expression still leaves its colon, as in ":hero:Hi there:".
    EXPECT_EQ(r.lines, (std::vector<std::string>{":rival:Hello:smile", ":hero:Hi there:", ":rival:Ready?:idle"}));
}

TEST(DialogTextRead, BadInputGivesAnErrorAndNoLines) {
    // In order: cut-off JSON, a dialogue that is no array, no dialogue key, and an entry that is
    // no object.
    const char* cases[] = {"{\"dialogue\":", "{\"dialogue\":3}", "{\"other\":[]}", "{\"dialogue\":[1]}"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        const auto r = dt::ReadLines(c);
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.lines.empty());
    }
}

TEST(DialogTextRead, PlainTextSplitsAtLineFeeds) {
    const auto r = dt::ReadLines(":rival:One\r\n\n:hero:Two:happy");
    // The carriage return is dropped, but the blank line stays as an empty string and so keeps its
    // place in the numbering.
    EXPECT_EQ(r.lines, (std::vector<std::string>{":rival:One", "", ":hero:Two:happy"}));
}

TEST(DialogTextParse, Lines) {
    // Text and expression end at the next colon: ":rival:Time: now:x" gives "Time" and " now" with
    // its space kept, and drops the "x". Absent parts come back empty.
    struct Case {
        const char* line;
        const char* speaker;
        const char* text;
        const char* expression;
        bool player;
    } cases[] = {
        {":rival:Hello:smile", "rival", "Hello", "smile", false},
        {":hero:Hi", "hero", "Hi", "", true},
        {":rival:Time: now:x", "rival", "Time", " now", false},
        {":rival", "rival", "", "", false},
        {"", "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto s = dt::ParseLine(c.line);
        EXPECT_EQ(s.speaker, c.speaker);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.expression, c.expression);
        EXPECT_EQ(s.playerSide, c.player);
    }
}

TEST(DialogTextParse, TwentyCharactersTypeInOneSecond) {
    EXPECT_FLOAT_EQ(dt::TypingSeconds("abcdefghijklmnopqrst"), 1.0f);
    // Characters count, not bytes: each accented letter takes two bytes in UTF-8, so these five
    // bytes are three characters at 0.05 s each.
    EXPECT_FLOAT_EQ(dt::TypingSeconds("\xC3\xA9t\xC3\xA9"), 0.15f);
}

}  // namespace
}  // namespace nf::test

#include <fstream>
#include <sstream>

namespace nf::test {
namespace {

TEST(DialogTextRead, LessonTextsOfTheGameRead) {
    for (const char* name : {"tutorial-long-note", "tutorial-wrong-tap"}) {
        SCOPED_TRACE(name);
        // Reads the game's own content from the source tree, so changing the number of lines in
        // either lesson breaks this test.
        std::ifstream in(std::string(NF_SOURCE_CONTENT_DIR) + "/maps/" + name + ".json");
        ASSERT_TRUE(in);
        std::stringstream text;
        text << in.rdbuf();
        const auto r = dialog_text::ReadLines(text.str());
        EXPECT_TRUE(r.error.empty()) << r.error;
        ASSERT_EQ(r.lines.size(), 2u);
        for (const auto& line : r.lines) EXPECT_FALSE(dialog_text::ParseLine(line).text.empty());
    }
}

}  // namespace
}  // namespace nf::test
