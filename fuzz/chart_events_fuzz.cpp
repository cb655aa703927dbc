// Fuzz target: arbitrary bytes as a chart event text of either version, prepared, skipped
// into and fired through a dispatcher.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "music/chart_event_track.hpp"

namespace {
struct Quiet {
    Quiet() { nf::Debug::SetStderrEnabled(false); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the version and the conversion; the rest is the text.
    const uint8_t mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    nf::music::ChartEventTrack track;
    track.isConvertEventV1ToV2 = (mode & 2) != 0;
    if (mode & 1) track.PrepareListNoteEvents(std::nullopt, text);
    else track.PrepareListNoteEvents(text, std::nullopt);
    nf::music::EventHandler dispatcher;
    track.listNoteEvents.push_back(std::make_shared<nf::music::NoteEventItem>(
        -1, std::string(), "Add Camera Zoom", "", "", true, nf::music::ChartEventType::DATA_MUSIC_TRIGGER));
    dispatcher.AppendNoteEventListener(track.listNoteEvents);
    track.SkipEventToTime(static_cast<float>(mode));
    track.FireDueEvents(1e9f, &dispatcher);
    // Everything is fired once; a second pass fires nothing.
    if (track.FireDueEvents(1e9f, &dispatcher) != 0) __builtin_trap();
    return 0;
}
