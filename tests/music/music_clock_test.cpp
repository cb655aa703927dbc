/*
 * Drives MusicClock with small generated charts and made-up times, without any real audio. A clock
 * is first given a song and chart by Init, then usually OnSongAudioLoaded, and after that Step
 * produces beat ticks while getNextNotes hands out chart rows. Rows come from a cursor of segment
 * and note index plus a used mark on the notes, which skipping, resetting and revival all move or
 * clear. The remaining tests cover the song's end, stars, bonus rows, note counts, the choice of
 * tempo and the hooks called when audio is ready.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "music/music_clock.hpp"
#include "test_support.hpp"

using nf::music::ChartRow;
using nf::music::ClockFrame;
using nf::music::LevelData;
using nf::music::MusicClock;
using nf::music::MusicClockConfig;
using nf::music::Song;
using nlohmann::json;

namespace {

// The file name is empty, so chart names are built from the id "song". A start or end time of 0
// means that none is set.
Song TestSong(float startTime = 0.0f, float endTime = 0.0f) {
    Song s("song", "", "Song", "Singer", true, false, true, true);
    s.startTime = startTime;
    s.endTime = endTime;
    return s;
}

// A clock holding a chart with one segment per list of row times.
MusicClock ClockWith(const std::vector<std::vector<float>>& segments, int bpm = 120, int numNote = 10,
                     MusicClockConfig cfg = {}) {
    MusicClock clock(std::move(cfg));
    clock.Init(TestSong(), LevelData::FromText("song", musictest::ChartText(segments, bpm, numNote)));
    return clock;
}

// Asks for a row several times at one fixed time and collects the start times. A null answer adds
// nothing, so a result shorter than calls means that no further row was due. The clock's cursor
// moves on, which some tests use just to run through a chart.
std::vector<float> HandOut(MusicClock& clock, float time, int calls) {
    std::vector<float> got;
    for (int i = 0; i < calls; ++i)
        if (ChartRow* r = clock.getNextNotes(false, time)) got.push_back(r->front().startTime);
    return got;
}

// Records the music times of the clock's ticks.
struct TickLog {
    std::vector<float> times;
    // The event carries only the tempo, so the test must set this before each Step for the
    // recorded time to be right.
    float now = 0.0f;
    // The subscription keeps a pointer to this object, so the log must stay in place for as long
    // as the clock may tick.
    void Attach(MusicClock& clock) {
        clock.onBPMTick.Subscribe([this](int) { times.push_back(now); });
    }
};

}  // namespace

// With a start time of 12, the rows at 5 and 10 are marked used and never handed out. The row at
// 15 is not due at 14.99 but is at exactly 15.0.
TEST(ClockRows, StartTimeSkipPassesEarlierRowsAndHandsOutTheRestOnTime) {
    MusicClock clock;
    clock.Init(TestSong(12.0f), LevelData::FromText("song", musictest::ChartText({{5, 10, 15}})));
    clock.OnSongAudioLoaded(60.0f);
    ASSERT_FLOAT_EQ(clock.StartSkipTime(), 12.0f);
    clock.SkipNoteToTime(clock.StartSkipTime());
    const auto& rows = clock.levelData.segments[0].notes;
    EXPECT_TRUE(rows[0][0].notes[0].used);
    EXPECT_TRUE(rows[1][0].notes[0].used);
    EXPECT_FALSE(rows[2][0].notes[0].used);
    EXPECT_EQ(clock.getNextNotes(false, 14.99f), nullptr);
    ChartRow* r = clock.getNextNotes(false, 15.0f);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r, &clock.levelData.segments[0].notes[2]);  // the chart's own row, not a copy
    EXPECT_EQ(clock.getNextNotes(false, 100.0f), nullptr);
}

TEST(ClockRows, OneRowPerCallInOrderLateRowsAreNeverSkipped) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> chart;
        float time;
        int calls;
        std::vector<float> expected;
    };
    // A row is due once the time reaches its start, and each call returns at most one. At time 50
    // the rows 1, 2 and 3 therefore need three calls, and a fourth call on a finished chart adds
    // nothing.
    const Case cases[] = {
        {"same time: second row on the next call", {{1.0f, 1.0f}}, 1.0f, 1, {1.0f}},
        {"same time, two calls", {{1.0f, 1.0f}}, 1.0f, 2, {1.0f, 1.0f}},
        {"late rows come one per call", {{1, 2, 3}}, 50.0f, 3, {1, 2, 3}},
        {"not due yet", {{1, 2, 3}}, 0.5f, 3, {}},
        {"across segments", {{1}, {2, 3}}, 5.0f, 4, {1, 2, 3}},
        {"row before a later one only", {{1, 4}}, 2.0f, 3, {1}},
    };
    for (const auto& c : cases) {
        MusicClock clock = ClockWith(c.chart);
        EXPECT_EQ(HandOut(clock, c.time, c.calls), c.expected) << c.name;
    }
}

// A skip never crosses into the next segment, so one call may leave rows that are already due for
// the normal cursor to hand out.
TEST(ClockRows, SkipStopsAtTheEndOfItsSegment) {
    MusicClock clock = ClockWith({{1, 2}, {3, 4}});
    clock.SkipNoteToTime(3.5f);
    // The first segment is passed; the skip ends there, the due row of the next segment is
    // then handed out by the normal cursor.
    EXPECT_EQ(clock.currentSegmentIndex, 1);
    EXPECT_EQ(clock.currentNoteIndex, 0);
    EXPECT_EQ(HandOut(clock, 3.5f, 3), std::vector<float>{3});
    clock.SkipNoteToTime(100.0f);
    clock.SkipNoteToTime(100.0f);  // past the last segment: nothing happens
    // The index equals the number of segments, which is how the cursor marks a finished chart.
    EXPECT_EQ(clock.currentSegmentIndex, 2);
    EXPECT_EQ(clock.getNextNotes(false, 100.0f), nullptr);
}

// The round and the test helper walk the same rows with separate cursors and separate marks. A
// reset rewinds only the round's side.
TEST(ClockRows, ResetClearsMarksAndCursorsButNotTheTestCursor) {
    MusicClock clock = ClockWith({{1, 2}});
    // This moves the test cursor to row 1, the value that must still be there after the reset.
    ASSERT_NE(clock.GetNextNoteByDataForTest(5.0f), nullptr);
    HandOut(clock, 5.0f, 2);
    clock.SetCanStartGame(true);
    clock.SetCanGenerateNextNote(false);
    nf::LogCapture log;
    clock.resetData();
    EXPECT_TRUE(log.containsExact("Reset music controller"));
    EXPECT_EQ(clock.currentSegmentIndex, 0);
    EXPECT_FALSE(clock.CanStartGame());
    // Reset puts the two flags at opposite values: rows may be generated again, but the round must
    // be started anew.
    EXPECT_TRUE(clock.CanGenerateNextNote());
    EXPECT_EQ(clock.testRowIndex, 1);  // the test cursor keeps its place
    EXPECT_EQ(HandOut(clock, 5.0f, 2), (std::vector<float>{1, 2}));
    // The test cursor uses its own flag: the round's hand-outs do not block it.
    ChartRow* t = clock.GetNextNoteByDataForTest(5.0f);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->front().startTime, 2.0f);
}

// Revival replays the chart from its start up to the given time in frame-sized steps, passing at
// most one row per step, and returns how many groups it passed.
TEST(ClockRevival, ReplayPassesOneRowPerStepAndCountsGroups) {
    struct Case {
        const char* name;
        std::vector<float> rows;
        float time, frame;
        int count;
        int nextRow;  // cursor afterwards
    };
    // In the coarse case, 0.5 s in steps of 0.25 s passes only two of the four rows at 0.1. In the
    // negative case the chart's only row is passed, so the cursor moves to the next segment and
    // its note index is 0 again.
    const Case cases[] = {
        {"all due rows passed", {0.5f, 1.0f, 1.5f, 3.0f}, 2.0f, 0.1f, 3, 3},
        {"coarse steps pass fewer rows", {0.1f, 0.1f, 0.1f, 0.1f}, 0.5f, 0.25f, 2, 2},
        {"frame time 0 uses the minimum step and ends", {0.5f, 1.0f, 5.0f}, 2.0f, 0.0f, 2, 2},
        {"negative frame time too", {0.5f}, 1.0f, -1.0f, 1, 0},
        {"time before the first row", {1.0f}, 0.5f, 0.02f, 0, 0},
    };
    for (const auto& c : cases) {
        MusicClock clock = ClockWith({c.rows});
        EXPECT_EQ(clock.resetDataForRevival(c.time, c.frame), c.count) << c.name;
        // The round can go on right after a revival, without a new audio load; this holds even
        // when no row was passed.
        EXPECT_TRUE(clock.CanStartGame()) << c.name;
        EXPECT_EQ(clock.currentNoteIndex, c.nextRow) << c.name;
    }
}

TEST(ClockRevival, HugeTimesAndTinyStepsStillEnd) {
    MusicClock clock = ClockWith({{0.5f}});
    EXPECT_EQ(clock.resetDataForRevival(INFINITY, 0.0f), 1);  // ends once the chart is passed
    // Stepping by 0.0001 up to 2e8 would take about 2e12 steps. A float near 2e8 also moves in
    // units of 16, so such a step would be lost in the sum. The replay therefore has to end by
    // looking at the rows and not by reaching the time.
    MusicClock waiting = ClockWith({{0.5f, 1e9f}});
    EXPECT_EQ(waiting.resetDataForRevival(2e8f, 1e-4f), 1);  // ends at the first row not due
}

// The first tick comes at about 0.226 s. At 120 bpm a beat lasts 0.5 s, giving 0.726 next. At 300
// bpm a beat lasts 0.2 s and only every second one ticks, so the gap is 0.4 s.
TEST(ClockTicks, MusicTimeTicksFollowTheBeatGridAfterTheDelay) {
    struct Case {
        const char* name;
        int bpm;
        float from, to;  // music times swept at 1 ms
        std::vector<float> expectedNear;  // first music time of each tick
    };
    const Case cases[] = {
        {"120 bpm", 120, 0.2f, 1.8f, {0.226f, 0.726f, 1.226f, 1.726f}},
        {"300 bpm ticks every second beat", 300, 0.2f, 1.1f, {0.226f, 0.626f, 1.026f}},
    };
    for (const auto& c : cases) {
        MusicClock clock = ClockWith({{100}}, c.bpm);
        clock.OnSongAudioLoaded(100.0f);
        TickLog ticks;
        ticks.Attach(clock);
        // Each time is computed from the index and not by adding up, so rounding errors do not
        // grow over the sweep. The scene time stays at 10, which leaves the music time as the only
        // thing that can cause ticks.
        for (int i = 0; c.from + i * 0.001f <= c.to; ++i) {
            ticks.now = c.from + i * 0.001f;
            clock.Step({true, ticks.now, 100.0f, 10.0f});
        }
        // The sizes must match before the loop below indexes the expected times.
        ASSERT_EQ(ticks.times.size(), c.expectedNear.size()) << c.name;
        for (size_t i = 0; i < ticks.times.size(); ++i)
            EXPECT_NEAR(ticks.times[i], c.expectedNear[i], 0.0015f) << c.name << " tick " << i;
    }
}

// ChangeBPM sets the beat count back to 0, so a music time that has jumped back does not have to
// wait for the old count to be reached.
TEST(ClockTicks, ChangeBpmAfterRewindTicksAtOnceThenOnTheGrid) {
    MusicClock clock = ClockWith({{100}}, 120);
    clock.OnSongAudioLoaded(100.0f);
    TickLog ticks;
    ticks.Attach(clock);
    for (float m : {3.0f, 3.3f}) clock.Step({true, m, 100.0f, 0.0f});
    // Ticks from before the rewind are dropped, so the sizes below count only the new ones.
    ticks.times.clear();
    clock.ChangeBPM(120);
    EXPECT_EQ(clock.musicBeatCount, 0);
    clock.Step({true, 0.5f, 100.0f, 0.0f});
    EXPECT_EQ(ticks.times.size(), 1u);
    EXPECT_EQ(clock.musicBeatCount, 2);
    // A count of 2 puts the next tick at 0.226 + 2 * 0.5 = 1.226 s. This step falls just before it
    // and the next one just after.
    clock.Step({true, 1.22f, 100.0f, 0.0f});
    EXPECT_EQ(ticks.times.size(), 1u);
    clock.Step({true, 1.23f, 100.0f, 0.0f});
    EXPECT_EQ(ticks.times.size(), 2u);
}

// Follows one clock through a whole round. Step takes whether there is a player, the music time,
// the music length and the scene time, and the test shows which of the two times drives the beat
// in each phase.
TEST(ClockTicks, SceneTimeBeforeTheMusicAndAtItsEndAndNoTicksWhilePaused) {
    MusicClock clock = ClockWith({{100}}, 120);
    int ticks = 0;
    clock.onBPMTick.Subscribe([&](int bpm) {
        EXPECT_EQ(bpm, 120);
        ++ticks;
    });
    int baseTicks = 0;
    clock.onTick.Subscribe([&](int) { ++baseTicks; });
    // No player: nothing.
    clock.Step({false, 0.0f, 0.0f, 5.0f});
    EXPECT_EQ(ticks, 0);
    // Before the audio: scene time (can-start not needed).
    clock.Step({true, 0.0f, 0.0f, 0.2f});
    EXPECT_EQ(ticks, 0);
    // The first beat is due at about 0.226 s, so 0.2 was too early and 0.23 is enough. The second
    // is due near 0.726, which is why 0.5 adds nothing.
    clock.Step({true, 0.0f, 0.0f, 0.23f});
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clock.levelBeatCount, 1);
    clock.Step({true, 0.0f, 0.0f, 0.5f});
    EXPECT_EQ(ticks, 1);
    // Music time past 0.1 s without can-start: no ticks.
    clock.Step({true, 5.0f, 60.0f, 6.0f});
    // The same step ticks once the audio load has allowed the round to start, so the start flag
    // alone held it back.
    EXPECT_EQ(ticks, 1);
    clock.OnSongAudioLoaded(60.0f);
    clock.Step({true, 5.0f, 60.0f, 6.0f});
    EXPECT_EQ(ticks, 2);
    // Paused: the time stands still, no more ticks.
    for (int i = 0; i < 100; ++i) clock.Step({true, 5.0f, 60.0f, 6.0f + i * 0.02f});
    // Only the scene time ran on in that loop, by about 2 s, or some four beats, and none of them
    // may tick.
    EXPECT_EQ(ticks, 2);
    // The very end of the music counts on scene time again, with its own count.
    clock.Step({true, 59.96f, 60.0f, 70.0f});
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(baseTicks, ticks);  // every beat also reaches the base event
}

// A zero or negative tempo has no usable beat length, so ten seconds of frames at 60 per second
// must pass without a tick.
TEST(ClockTicks, NoTempoNoTicks) {
    for (int bpm : {0, -60}) {
        MusicClock clock = ClockWith({{100}}, bpm);
        clock.OnSongAudioLoaded(60.0f);
        int ticks = 0;
        clock.onBPMTick.Subscribe([&](int) { ++ticks; });
        for (int i = 0; i < 600; ++i) clock.Step({true, i / 60.0f, 60.0f, i / 60.0f});
        EXPECT_EQ(ticks, 0) << bpm;
    }
}

TEST(ClockTicks, PlainTickerTicksOnItsFirstFrameThenOncePerBeat) {
    // Counts its ticks and ignores the tempo passed in.
    struct Counter : nf::music::ITickable {
        int n = 0;
        void Tick(int) override { ++n; }
    };
    auto counter = std::make_shared<Counter>();
    nf::music::BPMTick ticker;
    ticker.bpm = 60;
    // The list holds weak pointers, so the ticker does not keep its targets alive. The empty
    // second entry must be passed over without stopping the first from ticking.
    ticker.listTick = {counter, std::weak_ptr<nf::music::ITickable>()};
    // Start works out the beat length from the tempo, so bpm has to be set before it.
    ticker.Start();
    EXPECT_FLOAT_EQ(ticker.timePerBeat, 1.0f);
    ticker.Update(0.1f);
    EXPECT_EQ(counter->n, 1);
    for (int i = 0; i < 9; ++i) ticker.Update(0.1f);  // 1.0 s: not above the second beat yet
    // Ten additions of 0.1 may land slightly to either side of 1.0 in float, so one or two ticks
    // are both accepted.
    EXPECT_LE(counter->n, 2);
    for (int i = 0; i < 21; ++i) ticker.Update(0.1f);  // 3.1 s
    // One tick on the first frame and one each after passing 1, 2 and 3 seconds.
    EXPECT_EQ(counter->n, 4);
    ticker.OnDestroy();
    ticker.Update(5.0f);
    EXPECT_EQ(counter->n, 4);
    // A tickable that is gone is skipped.
    nf::music::BPMTick other;
    other.bpm = 60;
    {
        // This is the only owner of the counter, so the ticker's entry has expired by the time
        // Update runs.
        auto gone = std::make_shared<Counter>();
        other.listTick = {gone};
        other.Start();
    }
    other.Update(0.5f);  // no crash
    // No tempo: no ticks, however long it runs.
    auto idle = std::make_shared<Counter>();
    // bpm is left at its default here, which counts as no tempo.
    nf::music::BPMTick still;
    still.listTick = {idle};
    still.Start();
    for (int i = 0; i < 100; ++i) still.Update(1.0f);
    EXPECT_EQ(idle->n, 0);
}

// The song's own end time of 90 wins over the player's length of 120. Rows stop about one second
// before the song itself stops: between 88.85 and 88.87, against 89.85 and 89.86.
TEST(ClockEnd, NoRowsInTheLastSecondAndStopBeforeTheEnd) {
    MusicClock clock;
    clock.Init(TestSong(0.0f, 90.0f), LevelData::FromText("song", musictest::ChartText({{1}})));
    clock.OnSongAudioLoaded(120.0f);
    struct Step {
        float m;
        bool canGenerate, ended;
    };
    // The steps share one clock and run in time order, so row generation, once off, is also seen
    // to stay off.
    const Step steps[] = {{88.85f, true, false}, {88.87f, false, false}, {89.85f, false, false}, {89.86f, false, true}};
    for (const auto& s : steps) {
        EXPECT_EQ(clock.CheckEndSong(s.m, 120.0f, 0.02f), s.ended) << s.m;
        EXPECT_EQ(clock.CanGenerateNextNote(), s.canGenerate) << s.m;
    }
    // Without an end time the player's length ends the song.
    MusicClock byLength;
    byLength.Init(TestSong(), LevelData());
    // The last argument widens the margin before the end. With 0.2 s left, 0.04 does not end the
    // song but 0.06 does.
    EXPECT_FALSE(byLength.CheckEndSong(49.8f, 50.0f, 0.04f));
    EXPECT_TRUE(byLength.CheckEndSong(49.8f, 50.0f, 0.06f));
}

TEST(ClockStars, ProgressBands) {
    MusicClock clock = ClockWith({{1}});
    clock.OnSongAudioLoaded(100.0f);
    // With a length of 100, the stars change between 29 and 29.5, between 59 and 59.5 and between
    // 98 and 98.5. The times jump back and forth, so the result must depend on the given time and
    // not on earlier calls.
    const std::pair<float, int> cases[] = {{59.0f, 1}, {59.5f, 2}, {98.5f, 3}, {29.0f, 0}, {29.5f, 1}, {98.0f, 2}};
    for (auto [m, stars] : cases) EXPECT_EQ(clock.GetGameStarByNotePass(0, m), stars) << m;
    MusicClock notLoaded = ClockWith({{1}});
    EXPECT_EQ(notLoaded.GetGameStarByNotePass(0, 10.0f), 0);  // no length yet: no stars
}

TEST(ClockBonus, LimitIsThreeEighthsOfTheNotesAndRowsAreShaped) {
    // The fraction is dropped: 10 * 3 / 8 = 3.75 gives 3, and 401 gives 150. Two billion notes
    // times 3 is 6 billion, which does not fit a 32-bit int, so that case catches a product
    // computed in int.
    const std::pair<int, int> limits[] = {{10, 3}, {401, 150}, {0, 0}, {2000000000, 750000000}};
    for (auto [notes, limit] : limits) EXPECT_EQ(ClockWith({{1}}, 120, notes).maxNoteBonus, limit) << notes;

    MusicClockConfig cfg;
    int nextCount = 2;
    // Replaces the random choice of how many groups a bonus row gets and checks the bounds asked
    // for. It answers 2 first, which is the row size expected below, and one more on each later
    // call.
    cfg.randomRange = [&](int lo, int hi) {
        EXPECT_EQ(lo, 2);
        EXPECT_EQ(hi, 5);
        return nextCount++;
    };
    MusicClock clock = ClockWith({{1}}, 120, 10, cfg);
    // A bonus group's length is 1.6 divided by the box speed, so there is no usable length until a
    // speed is set.
    EXPECT_EQ(clock.getNextNotes(true, 0.0f), nullptr);  // no box speed yet: no bonus rows
    clock.SetBoxSpeed(8.0f);
    const float len = 1.6f / 8.0f;
    ChartRow* r = clock.getNextNotes(true, 0.0f);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->size(), 2u);
    for (const auto& g : *r) {
        EXPECT_FLOAT_EQ(g.speed, 1.0f);
        EXPECT_FLOAT_EQ(g.length, len);
        EXPECT_FLOAT_EQ(g.sizeY, 1.6f);
        EXPECT_TRUE(g.extraNotes.empty());
        ASSERT_EQ(g.notes.size(), 1u);
        EXPECT_EQ(g.notes[0].id, -1);
        EXPECT_FLOAT_EQ(g.notes[0].vol, 1.0f);
        EXPECT_FLOAT_EQ(g.notes[0].length, 240.0f);
        EXPECT_FLOAT_EQ(g.startTime, 0.0f);
    }
    // At speed 8 a bonus row lasts 0.2 s and the next one may follow only after that, so 0.1 is
    // too early and 0.2 is just in time.
    EXPECT_EQ(clock.getNextNotes(true, len * 0.5f), nullptr);  // next bonus time not reached
    ASSERT_NE(clock.getNextNotes(true, len), nullptr);
    ASSERT_NE(clock.getNextNotes(true, 100.0f), nullptr);
    // Ten notes allow three bonus rows. They are used up by now, so even a much later time gives
    // none and the count stays at 3.
    EXPECT_EQ(clock.getNextNotes(true, 200.0f), nullptr);  // the fourth request: none
    EXPECT_EQ(clock.currentNoteBonus, 3);
}

// Each side gets a number of notes and a number of boxes. A short note is one box, and a hold is
// as many boxes as its scaled length needs at 1.6 each, rounded up.
TEST(ClockDetail, CountsUntaggedNotesPerSideWithHoldUnits) {
    json row = json::array({musictest::Group(1, 0, true, 0.1f), musictest::Group(1, 1, true, 1.0f),
                            musictest::Group(1, 2, false, 0.5f)});
    json tagged = musictest::Group(2, 3, true, 5.0f);
    tagged["note_tag"] = "";  // stored as two quotes: untagged once they are removed
    // A tag with content keeps the group out of both sides' counts, so this long note must not
    // appear in the second side's numbers.
    json tagged2 = musictest::Group(2, 3, false, 5.0f);
    tagged2["note_tag"] = "bomb";
    json chart = {{"num_note", 5},
                  {"track_1", json::array({{{"notes", json::array({row, json::array({tagged, tagged2})})}}})}};
    MusicClock clock;
    clock.Init(TestSong(), LevelData::FromText("song", chart.dump()));
    // Scale 4: lengths 0.4 (short, 1), 4.0 (hold, ceil(4/1.6) = 3), 2.0 (short), 20 (hold, 13).
    auto a = clock.GetSongDetail(false, 4.0f);
    EXPECT_EQ(a.firstSideBoxes, 1 + 3 + 13);
    EXPECT_EQ(a.firstSideNotes, 3);
    // Only the group of scaled length 2.0 is left on this side. It counts as one box because it is
    // short, although 2.0 / 1.6 rounded up would be 2.
    EXPECT_EQ(a.secondSideBoxes, 1);
    EXPECT_EQ(a.secondSideNotes, 1);
    // Passing true swaps which side is reported first; the counts themselves stay the same.
    auto b = clock.GetSongDetail(true, 4.0f);
    EXPECT_EQ(b.firstSideBoxes, a.secondSideBoxes);
    EXPECT_EQ(b.secondSideNotes, a.firstSideNotes);
    // Past the last segment, and for a chart that failed to load: zeros.
    HandOut(clock, 10.0f, 2);
    // The two hand-outs above used both rows, so the cursor has left the only segment and there is
    // nothing to count.
    auto z = clock.GetSongDetail(false, 4.0f);
    EXPECT_EQ(z.firstSideBoxes + z.firstSideNotes + z.secondSideBoxes + z.secondSideNotes, 0);
    MusicClock failed;
    failed.Init(TestSong(), LevelData::FromText("song", "{broken"));
    EXPECT_EQ(failed.getNextNotes(false, 10.0f), nullptr);
    EXPECT_EQ(failed.GetSongDetail(false, 1.0f).firstSideNotes, 0);
}

// Empty segments, empty rows and groups without sound notes are removed during Init, so the cursor
// code can read the first note of a row without checking for it.
TEST(ClockChartChecks, RowsTheCursorCannotHandOutAreDroppedAtLoad) {
    json emptyRow = json::array();
    json noSound = musictest::Group(2);
    noSound["notes"] = json::array();
    json chart = {{"track_1", json::array({
                                  {{"notes", json::array()}},  // a segment without rows
                                  {{"notes", json::array({json::array({musictest::Group(1)}), emptyRow,
                                                          json::array({noSound, musictest::Group(2)}),
                                                          json::array({musictest::Group(3)})})}},
                                  {{"notes", json::array({emptyRow})}},  // empty once its row goes
                              })}};
    nf::LogCapture log;
    MusicClock clock;
    clock.Init(TestSong(), LevelData::FromText("song", chart.dump()));
    EXPECT_EQ(clock.levelData.segments.size(), 1u);
    // Time 2 is absent because one group without sound notes drops its whole row, even though the
    // other group in that row was complete.
    EXPECT_EQ(HandOut(clock, 10.0f, 5), (std::vector<float>{1, 3}));
    // One of the two had no rows from the start; the other lost its only row, an empty one, during
    // the same check.
    EXPECT_EQ(log.count("has no rows: skipped"), 2u);
    EXPECT_EQ(log.count("has no note groups: skipped"), 2u);
    EXPECT_EQ(log.count("without sound notes: skipped"), 1u);
    // Revival and skips over the checked chart stay in range.
    EXPECT_EQ(clock.resetDataForRevival(10.0f, 0.02f), 2);
}

// In a custom round the first beat of the analysis sets the tempo. If that gives no positive whole
// number, the chart's tempo is used, and if that is missing too, 120. Each fallback is logged.
TEST(ClockTempo, CustomSongTempoFallsBackWhenTheAnalysisHasNoBeats) {
    struct Case {
        const char* name;
        int chartBpm;
        std::vector<float> beats;
        int expected;
        bool warned;
    };
    // A beat tempo of 0.4 truncates to 0 and so counts as no tempo. With a chart tempo of 0 as
    // well, only the default of 120 is left.
    const Case cases[] = {
        {"first beat's tempo, truncated", 100, {128.9f, 90.0f}, 128, false},
        {"no beats: chart tempo", 100, {}, 100, true},
        {"no beats, no chart tempo: default", 0, {}, 120, true},
        {"zero tempo beat: default", 0, {0.4f}, 120, true},
        {"not a number: chart", 95, {NAN}, 95, true},
    };
    for (const auto& c : cases) {
        nf::LogCapture log;
        MusicClock clock;
        clock.Init(TestSong(), LevelData::FromText("song", musictest::ChartText({{1}}, c.chartBpm)), true, c.beats);
        EXPECT_EQ(clock.bpm, c.expected) << c.name;
        EXPECT_EQ(log.contains("Custom song has no beat tempo"), c.warned) << c.name;
    }
    MusicClock plain;
    plain.Init(TestSong(), LevelData::FromText("song", musictest::ChartText({{1}}, 140)), false, std::vector<float>{90});
    EXPECT_EQ(plain.bpm, 140);  // not a custom round: the chart's tempo
}

// This form of Init loads the chart itself: the song's id and the difficulty make the name
// song-hard, which is then looked up through the ChartSource.
TEST(ClockInit, LogsTheSongAndReadsItsChartByDifficulty) {
    MusicClock clock;
    nf::music::ChartSource src;
    src.difficulty = 2;
    std::vector<std::string> asked;
    src.loadResource = [&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        return musictest::ChartText({{1, 2}}, 150);
    };
    // A file in the persistent folder would be taken before the resource hook, so the path is
    // pointed at a folder made for this test.
    nf::files::SetPersistentDataPath(musictest::TempDir("clock_init"));
    nf::LogCapture log;
    clock.Init(TestSong(), src);
    EXPECT_EQ(asked, std::vector<std::string>{"Level/song-hard"});
    EXPECT_TRUE(log.inOrder({"id :: song", "Load file name song-hard", "Reset music controller"}));
    EXPECT_EQ(clock.bpm, 150);
    EXPECT_EQ(clock.levelData.RowCount(), 2u);
}

// Before the load, the beat at 0.3 s has been counted and the next is due near 0.726. Setting the
// count back to 0 makes the first beat due again, so 0.41 s ticks.
TEST(ClockTicks, AudioLoadRestartsBothCountsSoTheNextStepTicksAtOnce) {
    MusicClock clock = ClockWith({{100}}, 120);
    int ticks = 0;
    clock.onBPMTick.Subscribe([&](int) { ++ticks; });
    clock.Step({true, 0.0f, 0.0f, 0.3f});  // scene beat 0
    EXPECT_EQ(ticks, 1);
    clock.Step({true, 0.0f, 0.0f, 0.4f});
    EXPECT_EQ(ticks, 1);
    clock.OnSongAudioLoaded(60.0f);
    EXPECT_EQ(clock.levelBeatCount, 0);
    clock.Step({true, 0.0f, 60.0f, 0.41f});  // off the grid: the count starts again
    EXPECT_EQ(ticks, 2);
}

// Once audio is ready, the clock calls the hooks in order: skip to the start time if there is one,
// then start the round. Both the player and the chart must have moved before the round begins.
TEST(ClockAudio, ReadyStepSkipsToTheStartTimeLogsAndStartsTheRound) {
    MusicClock clock;
    clock.Init(TestSong(12.0f), LevelData::FromText("song", musictest::ChartText({{5, 10, 15}})));
    float playerTime = 0.0f;
    std::vector<std::string> calls;
    MusicClock::AudioLoadedHooks hooks;
    hooks.skipTime = [&](float t) {
        calls.push_back("skip");
        playerTime = t;              // the round moves the music...
        clock.SkipNoteToTime(t);     // ...and the chart
    };
    hooks.playerTime = [&] { return playerTime; };
    // The start flag must already be set when this hook runs, so that the round can begin from
    // inside it.
    hooks.startGame = [&](int mode) {
        calls.push_back("start " + std::to_string(mode));
        EXPECT_TRUE(clock.CanStartGame());
    };
    // Any value other than 0 will do; it lets the test see that the audio load clears the count.
    clock.levelBeatCount = 5;
    nf::LogCapture log;
    clock.OnSongAudioLoaded(95.5f, hooks);
    EXPECT_EQ(calls, (std::vector<std::string>{"skip", "start 1"}));
    EXPECT_TRUE(log.inOrder({"SongAudioLoadFinished", "totalTime :: 95.5 -- startTime :: 12"}));
    EXPECT_EQ(clock.levelBeatCount, 0);
    EXPECT_FLOAT_EQ(clock.GetTotalTimePlay(), 95.5f);
    EXPECT_EQ(HandOut(clock, 14.0f, 3), std::vector<float>{});
    // The rows at 5 and 10 were passed by the skip hook, so the first row to come out is the one
    // at 15.
    EXPECT_EQ(HandOut(clock, 15.0f, 3), std::vector<float>{15});

    // Without a start time there is no skip.
    MusicClock plain = ClockWith({{1}});
    // The hooks still refer to the first clock, but only the start call is expected here, so its
    // cursor is not moved.
    calls.clear();
    plain.OnSongAudioLoaded(10.0f, hooks);
    EXPECT_EQ(calls, std::vector<std::string>{"start 1"});

    clock.OnSongAudioLoadError();
    MusicClock::LogStartLoadMusic(3.25f);
    EXPECT_TRUE(log.containsExact("SongAudioLoadError"));
    EXPECT_TRUE(log.containsExact("StartLoadMusic :: 3.25"));
}
