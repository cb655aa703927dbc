#include "music/song_catalog.hpp"

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"

namespace nf::music {

SongData LoadPackagedSongList() {
    auto path = files::JoinRooted(files::ContentPath(), "MusicData/SongData.json");
    auto text = path ? files::ReadFileText(*path) : std::nullopt;
    if (!text) {
        Debug::LogError("Song list MusicData/SongData.json is missing");
        return {};
    }
    return SongDataFromJsonText(*text);
}

std::optional<Song> FindPackagedSong(std::string_view id) {
    for (Song& s : LoadPackagedSongList().listSong)
        if (s.id == id) return std::move(s);
    return std::nullopt;
}

}  // namespace nf::music
