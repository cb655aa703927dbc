// Fuzz target: arbitrary bytes as the song list, then every song's derived values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "foundation/song.hpp"

namespace {
struct Quiet {
    // Runs during static initialisation, before the first input arrives.
    Quiet() { nf::Debug::SetStderrEnabled(false); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nf::music::SongData list = nf::music::SongDataFromJsonText(text, "MusicData/SongData.json");
    for (const nf::music::Song& s : list.listSong) {
        (void)s.GetChartFileId();
        (void)nf::music::SongToJson(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    (void)list.eventData.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
