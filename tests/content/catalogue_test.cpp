// The song catalogue as the player gets it: one row per composed song, checked through the
// game's own readers, decoder and onset analyser, and the catalogue's shape as the play
// context lists it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/analysis/beat_onset_analyzer.hpp"
#include "engine/audio/audio_decode.hpp"
#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "foundation/level_controller.hpp"
#include "music/chart_event_track.hpp"
#include "music/level_data.hpp"
#include "music/music_clock.hpp"
#include "music/song_catalog.hpp"
#include "progression/play_context.hpp"
#include "tools/chart_writer.hpp"
#include "tools/score_catalogue.hpp"
#include "tools/song_render.hpp"

namespace fs = std::filesystem;
using namespace nf::tools;

namespace {

// Compares the committed song content with what the composing tools produce from the scores now,
// and runs that content through the game's own readers. The scores are loaded once and shared by
// all tests; each one becomes a parameterised test that covers audio, three charts, events and
// onsets. Separate tests then check the song list, the order of the story weeks and the
// repeatability of a render. A failure that speaks of stale content means that scores or tools and
// the committed files have drifted apart.
const fs::path kContent = NF_SOURCE_CONTENT_DIR;

// Loads on first use and keeps the list for the rest of the run, so references into it stay valid.
// The first call comes from Ids() while the parameterised tests are being registered. A load error
// is reported as a failure and leaves an empty list.
const std::vector<Score>& Scores() {
    static const std::vector<Score> scores = [] {
        std::string error;
        auto s = LoadScores(kContent / "Scores", &error);
        if (!s) ADD_FAILURE() << error;
        return s.value_or(std::vector<Score>{});
    }();
    return scores;
}

std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const Score& s : Scores()) ids.push_back(s.id);
    return ids;
}

// The id must come from Scores(), since the search result is dereferenced directly.
const Score& ScoreOf(const std::string& id) {
    return *std::find_if(Scores().begin(), Scores().end(), [&](const Score& s) { return s.id == id; });
}

// Collects the text of every entry that is not Info. Comparing this with an empty list shows the
// messages themselves when a reader complains.
std::vector<std::string> Problems(const nf::LogCapture& log) {
    std::vector<std::string> out;
    for (const nf::LogEntry& e : log.entries())
        if (e.level != nf::LogLevel::Info) out.push_back(e.text);
    return out;
}

// The song as the game hears it: the file, or the instrumental and voice files summed.
std::vector<float> DecodedSong(const Score& s, std::string* error) {
    const SongFiles f = FilesOf(kContent, s);
    std::vector<float> out;
    for (const fs::path& p : s.vocal ? std::vector<fs::path>{f.inst, f.voices} : std::vector<fs::path>{f.audio}) {
        // Any failure is handed back as an empty result with the reason in error, which the caller
        // prints.
        auto d = nf::DecodeAudioFileChecked(p, error);
        if (!d) return {};
        if (d->channels != 1 || d->frequency != kSongRate) {
            *error = p.string() + ": not mono at the song rate";
            return {};
        }
        // The first file fixes the length and starts the sum at zero; a second stem must then
        // match it sample for sample.
        if (out.empty()) out.assign(d->pcm.size(), 0.0f);
        if (d->pcm.size() != out.size()) {
            *error = p.string() + ": the stems differ in length";
            return {};
        }
        for (size_t i = 0; i < out.size(); ++i) out[i] += d->pcm[i];
    }
    return out;
}

// The lag (in frames) at which `decoded` best matches `source` over a window.
int BestLag(const std::vector<float>& source, const std::vector<float>& decoded, size_t from, size_t length,
            int maxLag) {
    // Scores each shift by the sum of products of the two signals. A positive result means the
    // decoded audio comes late: if decoded[i + 3] equals source[i], the best lag is 3. The window
    // must lie inside the source; positions outside the decoded audio add nothing.
    int best = 0;
    double bestScore = -1e300;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double score = 0.0;
        for (size_t i = from; i < from + length; ++i) {
            const long j = static_cast<long>(i) + lag;
            if (j >= 0 && static_cast<size_t>(j) < decoded.size()) score += source[i] * decoded[static_cast<size_t>(j)];
        }
        // On a tie the earlier lag stays. A silent window scores 0 everywhere and so returns
        // -maxLag, which cannot pass for a correct alignment of 0.
        if (score > bestScore) bestScore = score, best = lag;
    }
    return best;
}

// The parameter is a score id, looked up again inside the test.
class CatalogueSong : public ::testing::TestWithParam<std::string> {};

TEST_P(CatalogueSong, AudioChartsEventsAndOnsetsAgree) {
    const Score& score = ScoreOf(GetParam());
    const Composition c = Compose(score);

    // Audio: decodes through the game's decoder, lasts a minute to two, and is not shifted
    // by the encoder's delay or padding.
    std::string error;
    const std::vector<float> heard = DecodedSong(score, &error);
    ASSERT_FALSE(heard.empty()) << error;
    const float seconds = static_cast<float>(heard.size()) / kSongRate;
    EXPECT_GE(seconds, 60.0f);
    EXPECT_LE(seconds, 120.0f);
    const std::vector<float> source = MixStems(RenderStems(c));
    // The lengths may differ by one millisecond's worth of frames, which leaves no room for
    // padding left over from the encoder.
    EXPECT_NEAR(static_cast<float>(heard.size()), static_cast<float>(source.size()), kSongRate * 0.001f);
    // Matched around the first lead note, whose attack (over drums) has one alignment only.
    const auto firstLead = std::find_if(c.events.begin(), c.events.end(), [](const NoteEvent& e) { return e.part == Part::Lead; });
    ASSERT_NE(firstLead, c.events.end());
    // Begins 0.05 s before the note so that the attack itself is inside the half-second window.
    const size_t from = static_cast<size_t>((firstLead->time - 0.05f) * kSongRate);
    // Shifts of up to 1500 frames either way are tried, and only an exact 0 passes.
    EXPECT_EQ(BestLag(source, heard, from, kSongRate / 2, 1500), 0) << "the decoded audio is shifted";

    // Charts: the committed ones are the composer's, and both readers take them silently.
    const SongFiles f = FilesOf(kContent, score);
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(f.charts[d].string());
        auto text = nf::files::ReadFileText(f.charts[d]);
        ASSERT_TRUE(text.has_value());
        // Parsed values are compared, not text, so spacing and the order of object keys do not
        // matter.
        EXPECT_EQ(nlohmann::json::parse(*text), BuildChart(c, d)) << "the committed chart is stale";
        EXPECT_EQ(CheckChart(nlohmann::json::parse(*text), MinLaneGapSeconds()), "");
        // Has to exist before the chart is read: it must catch messages from both the reader and
        // the clock.
        nf::LogCapture log;
        nf::music::LevelData chart = nf::music::LevelData::FromText(score.id, *text, {}, f.charts[d].string());
        EXPECT_EQ(chart.error, "");
        nf::music::MusicClock clock;
        clock.SetLevelData(chart);
        EXPECT_EQ(Problems(log), std::vector<std::string>{});
        // Every chart note on its composition onset.
        const std::vector<NoteEvent> notes = ChartNotes(c, d);
        size_t k = 0;
        chart.ForEachGroup([&](const nf::music::ChartGroup& g) {
            // Guards the index into notes. Inside the callback this returns from the lambda alone,
            // so the remaining groups are still visited, and each surplus one reports a failure.
            ASSERT_LT(k, notes.size());
            EXPECT_NEAR(g.startTime, notes[k].time, 0.005f) << "group " << k;
            EXPECT_EQ(g.midi, notes[k].midi) << "group " << k;
            ++k;
        });
        // Catches the other direction, a chart with fewer groups than the composition has notes.
        EXPECT_EQ(k, notes.size());
        EXPECT_EQ(chart.numNote, static_cast<int>(notes.size()));
    }

    // Events: the committed text is the composer's and the event track reads it silently.
    {
        auto events = nf::files::ReadFileText(f.events);
        ASSERT_TRUE(events.has_value());
        // Whether a song changes character depends on the whole list of scores, so all of them are
        // passed in.
        EXPECT_EQ(nlohmann::json::parse(*events), BuildEvents(c, ChangesCharacter(Scores(), score)));
        nf::LogCapture log;
        nf::music::ChartEventTrack track;
        track.PrepareListNoteEvents(std::nullopt, *events, "", f.events.string());
        EXPECT_EQ(Problems(log), std::vector<std::string>{});
        std::set<std::string> tags;
        for (const auto& e : track.listNoteEventsDataV2) tags.insert(e.eventName);
        // A zoom is required in every song; shake and character change are optional, and any other
        // tag fails below.
        EXPECT_TRUE(tags.count(kZoomEvent));
        for (const std::string& t : tags)
            EXPECT_TRUE(t == kZoomEvent || t == kShakeEvent || t == kChangeCharacterEvent) << t;
    }

    // The onset analyser hears a note at almost every note of the normal chart.
    auto pcm = std::make_shared<nf::PcmBuffer>();
    // The analyser gets the decoded audio instead of the fresh render, so this step judges what
    // the player actually hears.
    pcm->samples = heard;
    pcm->channels = 1;
    pcm->sampleRate = kSongRate;
    nf::BeatOnsetAnalyzer analyzer;
    analyzer.Start(pcm, 1000.0f);
    while (!analyzer.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The loop above waits for the work to end, not for success, so the state is checked before
    // the result is read.
    ASSERT_EQ(analyzer.state(), nf::AnalysisState::Done) << analyzer.error();
    const auto result = analyzer.result();
    const std::vector<NoteEvent> normal = ChartNotes(c, 1);
    int found = 0;
    // A note counts as heard if any onset lies within 0.05 s on either side; several onsets near
    // one note still count once.
    for (const NoteEvent& n : normal)
        if (!result->OnsetsBetween(n.time - 0.05f, n.time + 0.05f).empty()) ++found;
    // For example, 180 of 200 notes give 0.9 and pass, while 179 give 0.895 and fail. A chart
    // without notes gives 0 / 0, which fails the comparison as well.
    const float share = static_cast<float>(found) / static_cast<float>(normal.size());
    std::printf("[ onsets ] %-16s %3d of %3zu notes (%.1f %%), %zu onsets\n", score.id.c_str(), found, normal.size(),
                100.0f * share, result->onsets().size());
    EXPECT_GE(share, 0.9f);
}

// One test per score, so a new score is covered without a change here. The id doubles as the test
// name, and the framework accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Songs, CatalogueSong, ::testing::ValuesIn(Ids()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

TEST(Catalogue, ShapeNamesAndResources) {
    auto text = nf::files::ReadFileText(kContent / "MusicData" / "SongData.json");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(nlohmann::json::parse(*text), BuildCatalogue(Scores())) << "the committed song list is stale";
    const nf::SongData list = nf::music::SongDataFromJsonText(*text);
    // Follows from the counts below: one tutorial, four weeks of three songs and at least four
    // free-play songs make 1 + 12 + 4 = 17.
    ASSERT_GE(list.listSong.size(), 17u);
    std::map<int, std::vector<std::string>> story;
    int freePlay = 0;
    std::set<std::string> names;
    for (const nf::Song& s : list.listSong) {
        SCOPED_TRACE(s.id);
        EXPECT_TRUE(nf::files::IsSafeFileId(s.id));
        EXPECT_NE(s.id, "first_light") << "the test song stays out of the player's lists";
        EXPECT_TRUE(names.insert(s.songName).second) << "two songs named " << s.songName;
        // Free-play songs are counted apart, otherwise they would upset the number of songs per
        // week.
        if (s.isFreePlayOnly) ++freePlay;
        else story[s.week].push_back(s.id);
        // Every file the record names is there.
        const std::string file = s.GetChartFileId();
        for (const std::string& audio : s.hasVocal ? std::vector<std::string>{s.GetInstFileId(), s.GetVoicesFileId()}
                                                   : std::vector<std::string>{s.GetInstFileId()})
            EXPECT_TRUE(fs::is_regular_file(kContent / "MusicData" / (audio + ".mp3"))) << audio;
        // Four level files belong to each song: the plain chart, its easy and hard versions, and
        // the events.
        for (const char* suffix : {"", "-easy", "-hard", "_events"})
            EXPECT_TRUE(fs::is_regular_file(kContent / "Level" / (file + suffix + ".json"))) << file << suffix;
    }
    EXPECT_GE(freePlay, 4);
    // Weeks 0 to 4, with week 0 holding nothing but the tutorial.
    ASSERT_EQ(story.size(), 5u);
    EXPECT_EQ(story[0], std::vector<std::string>{nf::Song::TutorialId});
    for (int week = 1; week <= 4; ++week) EXPECT_EQ(story[week].size(), 3u) << "week " << week;
    // The test song is reached by id only.
    auto test = nf::music::FindPackagedSong("first_light");
    ASSERT_TRUE(test.has_value());
    EXPECT_FALSE(test->hasVocal);
}

TEST(Catalogue, StoryListGivesTheTutorialThenTheWeeksInOrder) {
    nf::HeadlessHarness h;
    // The content path is shared by the whole process, so the old value is kept and put back at
    // the end for the tests that follow.
    const fs::path old = nf::files::ContentPath();
    nf::files::SetContentPath(kContent);
    nf::LevelController& lc = nf::OpenPlayContext();
    // The mode comes first because the list is prepared for the mode that is set.
    lc.SetGameMode(nf::GameMode::StoryMode);
    lc.PrepareListSong();
    std::vector<std::string> got;
    for (const nf::Song& s : lc.listSong) got.push_back(s.id);
    // The expected order is worked out from the scores, not from the committed song list, so the
    // two sides are independent.
    std::vector<std::string> want = {nf::Song::TutorialId};
    for (int week = 1; week <= 4; ++week) {
        std::vector<Score> of;
        for (const Score& s : Scores())
            if (s.week == week && !s.freePlayOnly) of.push_back(s);
        // Order numbers must differ within a week, as the sort does not promise an order for equal
        // ones.
        std::sort(of.begin(), of.end(), [](const Score& a, const Score& b) { return a.order < b.order; });
        for (const Score& s : of) want.push_back(s.id);
    }
    EXPECT_EQ(got, want);
    EXPECT_TRUE(lc.GetWeekSong(0).size() == 1 && lc.GetWeekSong(0)[0].id == nf::Song::TutorialId);
    // The play context is global, so it is removed here and does not reach the next test.
    nf::LevelController::Destroy();
    nf::files::SetContentPath(old);
}

// Two renders of one song give the same bytes, and a render gives the committed charts.
TEST(Catalogue, RendersAreByteIdentical) {
    const Score& score = ScoreOf("harbor_lights");  // a song with voices: both files
    std::vector<std::string> bytes[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path dir = fs::path(NF_TEST_BINARY_DIR) / "test-tmp" / ("render_" + std::to_string(run));
        // Clears anything a previous, interrupted run left behind, so that old files cannot stand
        // in for new ones.
        fs::remove_all(dir);
        std::string error;
        ASSERT_TRUE(WriteOneSong(dir, Scores(), score.id, true, &error)) << error;
        const SongFiles f = FilesOf(dir, score);
        // The instrumental comes first in this list, and the last check relies on it being at
        // index 0. A missing file is stored as an empty string.
        for (const fs::path& p : {f.inst, f.voices, f.charts[0], f.charts[1], f.charts[2], f.events})
            bytes[run].push_back(nf::files::ReadFileText(p).value_or(""));
        fs::remove_all(dir);
    }
    EXPECT_EQ(bytes[0], bytes[1]);
    // Needed beside the equality check: two runs that both failed to write a file would give equal
    // empty strings.
    for (const std::string& b : bytes[0]) EXPECT_FALSE(b.empty());
    const SongFiles committed = FilesOf(kContent, score);
    // Here the encoded bytes must match, not just the decoded sound. A missing committed file also
    // fails, since the rendered one is known not to be empty.
    EXPECT_EQ(bytes[0][0], nf::files::ReadFileText(committed.inst).value_or("")) << "the built audio is stale";
}

}  // namespace
