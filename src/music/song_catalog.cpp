#include "music/song_catalog.hpp"

#include "engine/core/log.hpp"
#include "engine/json/json_file.hpp"
#include "engine/store/files.hpp"

namespace nf::music {

SongData LoadPackagedSongList() {
    const std::string label = "MusicData/SongData.json";
    auto path = files::JoinRooted(files::ContentPath(), label);
    std::string error = label + ": cannot be read: no content folder";
    auto text = path ? json::ReadJsonText(*path, label, &error) : std::nullopt;
    if (!text) {
        Debug::LogError("Song list MusicData/SongData.json is missing (" + error + ")");
        return {};
    }
    return SongDataFromJsonText(*text, label);
}

std::optional<Song> FindPackagedSong(std::string_view id) {
    for (Song& s : LoadPackagedSongList().listSong)
        if (s.id == id) return std::move(s);
    return std::nullopt;
}

}  // namespace nf::music
