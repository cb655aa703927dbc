/*
 * Reads the packaged song lists from the content folder and finds songs in them by id. Nothing is
 * cached: each call reads and parses its file again, so callers that need a list often should keep
 * the result.
 */
#include "music/song_catalog.hpp"

#include "engine/core/log.hpp"
#include "engine/json/json_file.hpp"
#include "engine/store/files.hpp"

namespace nf::music {
namespace {

std::optional<SongData> ReadList(const std::string& label, std::string* error) {
    auto path = files::JoinRooted(files::ContentPath(), label);
    // Set in advance for the case where no path can be formed and ReadJsonText never runs. The
    // text means something only when the result is empty.
    if (error) *error = label + ": cannot be read: no content folder";
    auto text = path ? json::ReadJsonText(*path, label, error) : std::nullopt;
    if (!text) return std::nullopt;
    return SongDataFromJsonText(*text, label);
}

// Takes the list by value so the match can be moved out of it; with duplicate ids the first wins.
std::optional<Song> FindIn(SongData list, std::string_view id) {
    for (Song& s : list.listSong)
        if (s.id == id) return std::move(s);
    return std::nullopt;
}

}  // namespace

SongData LoadPackagedSongList() {
    std::string error;
    if (auto list = ReadList("MusicData/SongData.json", &error)) return std::move(*list);
    Debug::LogError("Song list MusicData/SongData.json is missing (" + error + ")");
    return {};
}

SongData LoadTestSongList() {
    const std::string label = "MusicData/TestSongData.json";
    auto path = files::JoinRooted(files::ContentPath(), label);
    // The error_code overload reports failure without throwing, so a file that cannot be checked
    // counts as absent.
    std::error_code ec;
    if (!path || !std::filesystem::exists(*path, ec)) return {};
    std::string error;
    if (auto list = ReadList(label, &error)) return std::move(*list);
    Debug::LogError("Test song list " + label + " is unreadable (" + error + ")");
    return {};
}

std::optional<Song> FindPackagedSong(std::string_view id) {
    if (auto song = FindIn(LoadPackagedSongList(), id)) return song;
    return FindIn(LoadTestSongList(), id);
}

}  // namespace nf::music
