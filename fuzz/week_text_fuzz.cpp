// Fuzz target: arbitrary bytes as the week text of ChangeListSongWeek over a small story
// list; the list must stay a list of catalogue songs, whatever the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.hpp"
#include "foundation/level_controller.hpp"

namespace {
struct Quiet {
    Quiet() { nf::Debug::SetStderrEnabled(false); }
} quiet;

nf::SongData Catalogue() {
    nf::SongData d;
    const char* ids[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) {
        nf::Song s;
        s.id = ids[i];
        s.week = i / 2;
        s.weekId = "week" + std::to_string(i / 2);
        d.listSong.push_back(s);
    }
    return d;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nf::LevelController& lc = nf::LevelController::Create();
    lc.songData = Catalogue();
    lc.PrepareListSong();
    lc.SetGameMode(nf::GameMode::StoryMode);
    const size_t before = lc.listSong.size();
    const bool changed = lc.ChangeListSongWeek(text);
    if (!changed && lc.listSong.size() != before) std::abort();   // a refused text keeps the list
    for (const nf::Song& s : lc.listSong)
        if (!lc.GetSong(s.id)) std::abort();
    (void)lc.GetWeekSong(0);
    nf::LevelController::Destroy();
    return 0;
}
