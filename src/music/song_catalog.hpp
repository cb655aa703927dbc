#pragma once
// The packaged song lists: content/MusicData/SongData.json ({"listSong": [...]}), the songs
// that ship with the game and fill its lists, and content/MusicData/TestSongData.json, the
// test songs (the built-in test song), which `--song <id>` and the tests reach by id but no
// list of the player shows.
#include <optional>
#include <string_view>

#include "foundation/song.hpp"

namespace nf::music {

// The player's catalogue; empty (with an error log) when it is missing or unreadable.
SongData LoadPackagedSongList();
// The test songs; empty (without a log) when there are none.
SongData LoadTestSongList();
// A song of the catalogue, else a test song.
std::optional<Song> FindPackagedSong(std::string_view id);

}  // namespace nf::music
