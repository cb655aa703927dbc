// Fuzz target: reads arbitrary bytes as a level chart, then hands every row out through the
// music clock's cursor, and exercises the other cursor paths (skip, revival replay, test
// cursor, song detail) and the chart event reader over the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "music/chart_event_track.hpp"
#include "music/level_data.hpp"
#include "music/music_clock.hpp"

namespace {
struct Quiet {
    Quiet() { nf::Debug::SetStderrEnabled(false); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    nf::music::LevelData chart = nf::music::LevelData::FromText("fuzz", text);
    const size_t rowsRead = chart.RowCount();

    nf::music::MusicClock clock;
    clock.Init(nf::music::Song("fuzz", "", "F", "F", true, false, true, true), std::move(chart));
    const size_t rows = clock.levelData.RowCount();
    if (rows > rowsRead) __builtin_trap();

    // Every row, in order, exactly once: the cursor must end past the chart.
    size_t handed = 0;
    for (size_t i = 0; i <= rows; ++i) {
        nf::music::ChartRow* row = clock.getNextNotes(false, INFINITY);
        if (row == nullptr) break;
        if (row->empty() || row->front().notes.empty()) __builtin_trap();
        ++handed;
    }
    // Start times are finite (the reader clamps them), so every row is due at infinity.
    if (handed != rows || clock.getNextNotes(false, INFINITY) != nullptr) __builtin_trap();

    // The other cursor paths over the same chart.
    clock.resetData();
    clock.SkipNoteToTime(5.0f);
    while (clock.getNextNotes(false, 1e6f) != nullptr) {
    }
    clock.resetDataForRevival(30.0f, 0.0f);
    while (clock.GetNextNoteByDataForTest(1e6f) != nullptr) {
    }
    clock.resetData();
    (void)clock.GetSongDetail(size % 2 == 0, 6.25f);
    clock.SetBoxSpeed(6.25f);
    for (int i = 0; i < 8; ++i) (void)clock.getNextNotes(true, static_cast<float>(i));
    for (int i = 0; i < 8; ++i) clock.Step({true, i * 0.4f, 10.0f, i * 0.4f});
    (void)clock.CheckEndSong(5.0f, 10.0f, 0.0f);

    // The same bytes as both event texts.
    nf::music::ChartEventTrack track;
    track.isConvertEventV1ToV2 = (size % 3) == 0;
    std::string copy(text);
    track.PrepareListNoteEvents(copy, copy);
    nf::music::EventHandler dispatcher;
    track.listNoteEvents.push_back(std::make_shared<nf::music::NoteEventItem>(
        -2, std::string(), "Lyric", "", "", true, nf::music::ChartEventType::DATA_MUSIC_TRIGGER));
    dispatcher.AppendNoteEventListener(track.listNoteEvents);
    track.SkipEventToTime(1.0f);
    track.FireDueEvents(1e9f, &dispatcher);
    return 0;
}
