#pragma once
// The packaged song list: content/MusicData/SongData.json ({"listSong": [...]}), the songs
// that ship with the game (the built-in test song among them). `--song <id>` and the song
// lists look songs up here.
#include <optional>
#include <string_view>

#include "foundation/song.hpp"

namespace nf::music {

// The packaged list; empty (with an error log) when it is missing or unreadable.
SongData LoadPackagedSongList();
std::optional<Song> FindPackagedSong(std::string_view id);

}  // namespace nf::music
