// Bad scores stop the composer with the file, the line and the reason; charts that would
// break the game's row cursor or its lanes are refused by the writer.
#include <gtest/gtest.h>

#include "tools/chart_writer.hpp"
#include "tools/composer.hpp"
#include "tools/score.hpp"

namespace {

using namespace nf::tools;

const std::string kGood =
    "id: test_tune\nname: Test Tune\nsinger: Nobody Here\nweek: 1\ntempo: 120\nkey: C# minor\n"
    "style: shuffle\nseed: 3\nsections: intro 2, verse 8, chorus 8, outro 2\nvocal: false\n";

TEST(ScoreReader, ReadsAGoodScore) {
    std::string error;
    auto s = ParseScore(kGood, "a.score", &error);
    ASSERT_TRUE(s.has_value()) << error;
    // Roots count semitones up from C as 0, so C# is 1.
    EXPECT_EQ(s->keyRoot, 1);
    EXPECT_TRUE(s->minor);
    EXPECT_EQ(s->style, Style::Shuffle);
    // 2 + 8 + 8 + 2 bars.
    EXPECT_EQ(s->TotalBars(), 20);
}

TEST(ScoreReader, RefusesBadLinesWithFileAndLine) {
    struct Case {
        std::string replace, with, error;
    };
    const Case cases[] = {
        {"tempo: 120", "tempo: 0", "a.score:5: '0' is not a whole number in 80..180"},
        {"tempo: 120", "tempo: 181", "a.score:5: '181' is not a whole number in 80..180"},
        {"tempo: 120", "tempo 120", "a.score:5: expected 'key: value'"},
        {"id: test_tune", "id: Test Tune", "a.score:1: id 'Test Tune' is not [a-z0-9_-]"},
        {"id: test_tune", "id: ../up", "a.score:1: id '../up' is not [a-z0-9_-]"},
        {"key: C# minor", "key: H minor", "a.score:6: key 'H minor' is not like 'D minor'"},
        {"style: shuffle", "style: waltz", "a.score:7: style 'waltz' is not straight, half-time, shuffle or syncopated"},
        {"verse 8", "verse 7", "a.score:9: section 'verse 7' needs an even number of bars (call and answer)"},
        {"verse 8", "solo 8", "a.score:9: section 'solo 8' is not intro, verse, chorus, break or outro"},
        {"vocal: false", "vocal: 0", "a.score:10: '0' is not true or false"},
        {"name: Test Tune", "name: Test: Tune", "a.score:2: a name may not hold quotes, backslashes or colons"},
        {"vocal: false", "vocal: false\nvocal: true", "a.score:11: 'vocal' is given twice"},
        {"vocal: false", "mood: happy", "a.score:10: unknown key 'mood'"},
        {"seed: 3\n", "", "a.score:9: 'seed' is missing"},
        {"intro 2, verse 8, chorus 8, outro 2", "intro 2", "a.score:10: the sections last 4 s, outside 20..180 s"},
    };
    for (const Case& c : cases) {
        std::string text = kGood;
        // Changes the first occurrence. The text to replace must occur in kGood: otherwise find
        // gives npos and replace throws out_of_range.
        text.replace(text.find(c.replace), c.replace.size(), c.with);
        std::string error;
        EXPECT_FALSE(ParseScore(text, "a.score", &error).has_value()) << c.with;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // One byte over the limit. The error names the file but no line, unlike those above.
    EXPECT_FALSE(ParseScore(std::string(kMaxScoreBytes + 1, '#'), "big.score", &error));
    EXPECT_EQ(error, "big.score: longer than 16384 bytes");
}

// The valid chart that the writer's cases start from, at the middle of the difficulties 0 to 2. It
// relies on kGood parsing, as the optional is dereferenced directly.
nlohmann::json GoodChart() {
    std::string error;
    return BuildChart(Compose(*ParseScore(kGood, "a.score", &error)), 1);
}

TEST(ChartWriter, RefusesChartsThatBreakTheGame) {
    const float gap = MinLaneGapSeconds();
    // An empty string means the chart is accepted. This baseline shows that the refusals below
    // come from the spoiling and not from the chart itself.
    EXPECT_EQ(CheckChart(GoodChart(), gap), "");
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        std::string error;
    };
    // The written return type matters: with a deduced one the lambda would return a copy of the
    // group, and the edits would never reach the chart.
    auto firstGroup = [](nlohmann::json& c) -> nlohmann::json& { return c["track_1"][0]["notes"][0][0]; };
    const Case cases[] = {
        {"bpm 0", [](nlohmann::json& c) { c["bpm"] = 0; }, "bpm is not above 0"},
        {"no segments", [](nlohmann::json& c) { c["track_1"] = nlohmann::json::array(); }, "track_1 is empty"},
        {"empty segment", [](nlohmann::json& c) { c["track_1"][0]["notes"] = nlohmann::json::array(); },
         "track_1[0]: an empty segment"},
        {"empty row", [](nlohmann::json& c) { c["track_1"][0]["notes"][0] = nlohmann::json::array(); },
         "track_1[0].notes[0]: an empty row"},
        {"empty group", [&](nlohmann::json& c) { firstGroup(c)["notes"] = nlohmann::json::array(); },
         "track_1[0].notes[0][0]: an empty group"},
        {"number for a boolean", [&](nlohmann::json& c) { firstGroup(c)["mustHitSection"] = 0; },
         "track_1[0].notes[0][0]: mustHitSection is not a JSON boolean"},
        {"no midi", [&](nlohmann::json& c) { firstGroup(c).erase("midi"); }, "track_1[0].notes[0][0]: no midi"},
        {"short key in a name", [](nlohmann::json& c) { c["songName"] = "Track a1"; },
         "holds the short key 'a1' at byte"},
    };
    for (const Case& c : cases) {
        nlohmann::json chart = GoodChart();
        c.spoil(chart);
        // Compares only as much of the message as the case spells out, so the short-key case need
        // not know the byte offset that follows.
        EXPECT_EQ(CheckChart(chart, gap).substr(0, c.error.size()), c.error) << c.what;
    }
    // Two notes of one side on one lane closer than a box passes the line.
    nlohmann::json chart = GoodChart();
    nlohmann::json& row = chart["track_1"][0]["notes"][0];
    // A copy, not a reference: the insert below can move the rows in memory, after which row may
    // no longer be used.
    nlohmann::json twin = row[0];
    // Half the smallest allowed gap after the original, with side and lane unchanged, so the
    // distance between the two is the only thing spoiled.
    twin["start_time"] = row[0]["start_time"].get<float>() + gap * 0.5f;
    chart["track_1"][0]["notes"].insert(chart["track_1"][0]["notes"].begin() + 1, nlohmann::json::array({twin}));
    EXPECT_NE(CheckChart(chart, gap).find("two notes of one side on lane"), std::string::npos);
}

TEST(Composer, CallAndAnswerOnLanesThatKeepTheirDistance) {
    for (Style style : {Style::Straight, Style::HalfTime, Style::Shuffle, Style::Syncopated})
        for (int tempo : {kMinTempo, 120, kMaxTempo}) {
            std::string error;
            // Style and tempo are set on the parsed score, so the twelve combinations, with both
            // ends of the tempo range, go straight to Compose without passing the reader again.
            Score s = *ParseScore(kGood, "a.score", &error);
            s.style = style;
            s.tempo = tempo;
            const Composition c = Compose(s);
            SCOPED_TRACE(std::string(StyleName(style)) + " " + std::to_string(tempo));
            // The writer must accept all three difficulties; the note counts at the end show that
            // each has strictly more notes than the one before.
            for (int d = 0; d < 3; ++d) EXPECT_EQ(CheckChart(BuildChart(c, d), MinLaneGapSeconds()), "") << d;
            // Both sides sing, the rival first; holds and all four lanes appear.
            int rival = 0, player = 0, holds = 0;
            std::set<int> lanes;
            const NoteEvent* first = nullptr;
            for (const NoteEvent& e : c.events) {
                if (e.part != Part::Lead) continue;
                // The first lead event in list order, not by comparing start times.
                if (!first) first = &e;
                (e.side == Side::Rival ? rival : player)++;
                // Adds 1 for each held note, as hold is a flag.
                holds += e.hold;
                lanes.insert(e.lane);
            }
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->side, Side::Rival);
            EXPECT_GT(rival, 0);
            EXPECT_EQ(rival, player) << "every call is answered with its rhythm";
            EXPECT_GT(holds, 0);
            EXPECT_EQ(lanes.size(), 4u);
            EXPECT_LT(ChartNotes(c, 0).size(), ChartNotes(c, 1).size());
            EXPECT_GT(ChartNotes(c, 2).size(), ChartNotes(c, 1).size());
        }
}

}  // namespace
