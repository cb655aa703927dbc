// Fuzz target: reads arbitrary bytes as a tile-hopping level, checks the list it built
// (empty, or index equal to the position, links in order, note ids >= 0, finite bounded
// times), then draws the platform window and hops through it with the cursors.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.hpp"
#include "modes/pad_leaps/level_generator.hpp"
#include "modes/pad_leaps/pad_leaps_level_loader.hpp"

namespace {
struct Quiet {
    Quiet() { nf::Debug::SetStderrEnabled(false); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto level = nf::padleaps::PadLeapsLevelLoader::FromText("fuzz", text);
    const size_t n = level->Count();
    if (!level->error.empty() && n != 0) __builtin_trap();
    for (size_t i = 0; i < n; ++i) {
        const auto* note = level->At(i);
        if (note->index != static_cast<int>(i) || note->noteId < 0) __builtin_trap();
        if (note->previous != (i == 0 ? nullptr : level->At(i - 1)) || note->next != level->At(i + 1)) __builtin_trap();
        if (!std::isfinite(note->startTime) || !std::isfinite(note->length) || note->length < 0.0f) __builtin_trap();
    }

    nf::padleaps::PadLeapsNoteCursors cursors(level.get());
    cursors.resetData();
    nf::padleaps::LevelGenerator::Round round;
    round.cursors = &cursors;
    unsigned seed = static_cast<unsigned>(size);
    nf::padleaps::LevelGenerator gen(round, 0, [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return hi <= lo ? lo : lo + static_cast<int>((seed >> 16) % static_cast<unsigned>(hi - lo));
    });
    gen.Init();
    for (size_t i = 0; i < n + 2; ++i) {
        if (gen.GetNextPlatform() == nullptr && gen.Count() > 1) __builtin_trap();
        if (gen.Count() > static_cast<size_t>(gen.platformsDrawn)) __builtin_trap();
    }
    while (cursors.GetOpNoteByTime(INFINITY, true) != nullptr) {
    }
    return 0;
}
