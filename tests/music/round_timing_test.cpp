// A whole synthetic round at 60 frames per second: the clock's beat ticks, its row
// hand-outs and the chart event track, driven the way the round drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "music/chart_event_track.hpp"
#include "music/music_clock.hpp"
#include "test_support.hpp"

using namespace nf::music;
using nlohmann::json;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSongLength = 30.0f;
constexpr float kMusicStartsAt = 1.0f;  // scene time of the count-in's end
constexpr int kBpm = 120;

struct Tick {
    bool onMusicTime;
    bool atEnd;  // the last MUSIC_DELAY_TIME of the audio, counted on scene time again
    float time;  // music time, or scene time before the music and at its very end
};

std::string EventTextV1(std::vector<float>& timesOut) {
    // Sections of events, in time order within the file.
    json sections = json::array();
    for (int s = 0; s < 6; ++s) {
        json entries = json::array();
        for (int k = 0; k < 5; ++k) {
            float t = s * 5.0f + k * 0.97f + (s == 0 && k == 0 ? 0.0f : 0.013f);
            timesOut.push_back(t);
            entries.push_back(json::array({t * 1000.0f, -1, "v1_" + std::to_string(s * 5 + k), "", ""}));
        }
        sections.push_back({{"mustHitSection", s % 2 == 0}, {"sectionNotes", entries}});
    }
    return json({{"song", {{"notes", sections}}}}).dump();
}

std::string EventTextV2(std::vector<float>& timesOut) {
    json events = json::array();
    for (int k = 0; k < 12; ++k) {
        float t = 0.5f + k * 2.4f;
        timesOut.push_back(t);
        events.push_back(json::array({t * 1000.0f, json::array({json::array({"v2", std::to_string(k), "x"})})}));
    }
    return json({{"song", {{"events", events}}}}).dump();
}

}  // namespace

TEST(RoundTiming, ThirtySecondsAtSixtyFps) {
    // Chart: a row every 0.25 s from 0.5 s, over three segments.
    std::vector<std::vector<float>> segments(3);
    std::vector<float> rowTimes;
    for (float t = 0.5f; t < kSongLength - 1.5f; t += 0.25f) {
        segments[static_cast<size_t>(t / 10.0f)].push_back(t);
        rowTimes.push_back(t);
    }
    MusicClock clock;
    clock.Init(Song("synthetic", "", "S", "S", true, false, true, true),
               LevelData::FromText("synthetic", musictest::ChartText(segments, kBpm, 200)));
    ASSERT_EQ(clock.levelData.RowCount(), rowTimes.size());

    std::vector<float> v1Times, v2Times;
    ChartEventTrack track;
    track.PrepareListNoteEvents(EventTextV1(v1Times), EventTextV2(v2Times));
    EventHandler dispatcher;
    for (const auto* list : {&track.listNoteEventsData, &track.listNoteEventsDataV2})
        for (const auto& e : *list)
            track.listNoteEvents.push_back(std::make_shared<NoteEventItem>(
                EventHandler::ID_FOR_ALL_NOTE, e.noteTag, "Lyric", "", "", e.mustHitSection,
                ChartEventType::DATA_MUSIC_TRIGGER));
    dispatcher.AppendNoteEventListener(track.listNoteEvents);

    float music = 0.0f;
    std::vector<std::pair<std::string, float>> fired;  // tag, music time of the frame
    dispatcher.roundHandler = [&](NoteEventItem& l) { fired.emplace_back(*l.noteTag, music); };

    std::vector<Tick> ticks;
    bool musicDomain = false;
    float scene = 0.0f;
    clock.onBPMTick.Subscribe([&](int bpm) {
        EXPECT_EQ(bpm, kBpm);
        ticks.push_back({musicDomain, !musicDomain && music >= 0.1f, musicDomain ? music : scene});
    });

    std::vector<std::pair<float, float>> handed;  // row time, music time handed out
    const float d = clock.BeatDelay();
    bool loaded = false;
    for (int frame = 0;; ++frame) {
        scene = frame * kFrame;
        // The audio is ready before the first scene beat: its load restarts both beat
        // counts, which would otherwise tick once at once.
        if (!loaded) {
            clock.OnSongAudioLoaded(kSongLength);
            loaded = true;
        }
        int musicFrame = frame - static_cast<int>(std::lround(kMusicStartsAt / kFrame));
        music = musicFrame > 0 ? static_cast<float>(musicFrame) * kFrame : 0.0f;
        if (music >= kSongLength) break;
        musicDomain = !(music < 0.1f || music >= kSongLength - clock.Config().musicDelayTime);

        clock.Step({true, music, loaded ? kSongLength : 0.0f, scene});
        if (loaded && clock.CanGenerateNextNote()) {
            if (ChartRow* row = clock.getNextNotes(false, music)) handed.emplace_back(row->front().startTime, music);
        }
        clock.CheckEndSong(music, kSongLength, kFrame);
        if (musicFrame > 0) track.FireDueEvents(music, &dispatcher);
    }

    // Beat ticks: within one frame after beat + MUSIC_DELAY_TIME + NOTE_DELAY_TIME, on
    // whichever clock counts them, one per beat.
    const float T = 60.0f / kBpm;
    std::map<int, int> musicBeats;
    int endTicks = 0;
    for (const auto& t : ticks) {
        if (t.atEnd) {
            // At the very end the scene count, idle since the count-in, catches up once:
            // one tick off the grid, kept as the clock has always done it.
            ++endTicks;
            continue;
        }
        float sinceBeat = std::fmod(t.time - d, T);
        EXPECT_GT(sinceBeat, 0.0f) << (t.onMusicTime ? "music " : "scene ") << t.time;
        EXPECT_LE(sinceBeat, kFrame + 1e-4f) << (t.onMusicTime ? "music " : "scene ") << t.time;
        if (t.onMusicTime) ++musicBeats[static_cast<int>(std::floor((t.time - d) / T))];
    }
    // Every beat whose tick time falls inside the music-time span ticked exactly once.
    for (int k = 0; k * T + d < kSongLength - 0.05f - kFrame; ++k) {
        if (k * T + d < 0.1f) continue;
        EXPECT_EQ(musicBeats[k], 1) << "beat " << k;
    }
    EXPECT_GE(musicBeats.size(), 58u);
    EXPECT_LE(endTicks, 1);

    // Rows: all handed out, once, in order, each in the frame it fell due (none in the
    // last second).
    ASSERT_EQ(handed.size(), rowTimes.size());
    for (size_t i = 0; i < handed.size(); ++i) {
        EXPECT_FLOAT_EQ(handed[i].first, rowTimes[i]);
        EXPECT_GE(handed[i].second, rowTimes[i]);
        EXPECT_LT(handed[i].second, rowTimes[i] + kFrame + 1e-4f);
    }

    // Chart events: each exactly once, strictly after its time and within a frame of it,
    // each list in file order.
    std::map<std::string, int> counts;
    std::vector<std::string> v1Order, v2Order;
    for (const auto& [tag, at] : fired) {
        ++counts[tag];
        (tag.rfind("v1_", 0) == 0 ? v1Order : v2Order).push_back(tag);
    }
    ASSERT_EQ(v1Order.size(), v1Times.size());
    ASSERT_EQ(v2Order.size(), v2Times.size());
    for (const auto& [tag, n] : counts) EXPECT_EQ(n, 1) << tag;
    for (size_t i = 0; i < v1Order.size(); ++i) EXPECT_EQ(v1Order[i], track.listNoteEventsData[i].noteTag);
    for (size_t i = 0; i < v2Order.size(); ++i) EXPECT_EQ(v2Order[i], track.listNoteEventsDataV2[i].noteTag);
    for (const auto& [tag, at] : fired) {
        const NoteEventData* e = nullptr;
        for (const auto* list : {&track.listNoteEventsData, &track.listNoteEventsDataV2})
            for (const auto& x : *list)
                if (x.noteTag == tag) e = &x;
        ASSERT_NE(e, nullptr);
        EXPECT_GT(at, e->time) << tag;
        EXPECT_LE(at, e->time + kFrame + 1e-4f) << tag;
    }
}
