// The play context's song lists: the week order, the mode lists and the week edits.
#include <algorithm>

#include "engine/core/log.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/week_order.hpp"

namespace nf {
namespace {

template <class Pred>
std::vector<Song> Filter(const std::vector<Song>& from, Pred keep) {
    std::vector<Song> out;
    for (const Song& s : from)
        if (keep(s)) out.push_back(s);
    return out;
}

std::vector<std::string> SplitAt(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// The songs of `from` with the listed ids, in the listed order; unknown ids are skipped.
std::vector<Song> SongsWithIds(const std::vector<Song>& from, const std::vector<std::string>& ids) {
    std::vector<Song> out;
    for (const std::string& id : ids) {
        auto it = std::find_if(from.begin(), from.end(), [&](const Song& s) { return s.id == id; });
        if (it != from.end()) out.push_back(*it);
    }
    return out;
}

}  // namespace

void LevelController::SetGameMode(GameMode mode) {
    if (mode == gameMode) return;
    gameMode = mode;
    UpdateListSong();
}

void LevelController::PrepareListSong() {
    orderedSongList = OrderSongsByWeek(songData.listSong, WeekOrderFromDigits(GameConstants::SDWEEKSRT));
    UpdateListSong();
}

void LevelController::UpdateListSong() {
    switch (gameMode) {
        case GameMode::StoryMode:
            listSong = Filter(orderedSongList, [](const Song& s) { return !s.isFreePlayOnly; });
            break;
        case GameMode::StoryModeNoteUp:
            listSong = Filter(orderedSongList, [](const Song& s) { return s.hasNoteUpMode && !s.isFreePlayOnly; });
            break;
        case GameMode::FreePlayNoteUp:
            listSong = Filter(orderedSongList, [](const Song& s) { return s.hasNoteUpMode; });
            break;
        case GameMode::EventMode: listSong = eventSongData.listSong; break;
        case GameMode::CharacterTest:
            listSong = songDataCharacterTest ? songDataCharacterTest->listSong : std::vector<Song>{};
            break;
        default: listSong = orderedSongList; break;
    }
}

std::vector<Song> LevelController::GetWeekSong(int week) const {
    return Filter(listSong, [week](const Song& s) { return s.week == week; });
}

std::vector<Song> LevelController::GetWeekSong(const std::string& weekId) const {
    return Filter(listSong, [&weekId](const Song& s) { return s.weekId == weekId; });
}

std::optional<Song> LevelController::GetSong(const std::string& id) const {
    const int index = IndexOfSong(id, std::nullopt);
    if (index < 0) return std::nullopt;
    return listSong[static_cast<size_t>(index)];
}

int LevelController::IndexOfSong(const std::string& id, std::optional<int> week) const {
    for (size_t i = 0; i < listSong.size(); ++i)
        if (listSong[i].id == id && (!week || listSong[i].week == *week)) return static_cast<int>(i);
    return -1;
}

bool LevelController::ChangeListSongWeek(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        Debug::LogError("ChangeListSongWeek: \"" + text + "\" has no ':' between the week and its songs; list kept");
        return false;
    }
    const std::string weekId = text.substr(0, colon);
    const std::vector<Song> songs = SongsWithIds(orderedSongList, SplitAt(text.substr(colon + 1), ','));
    if (weekId == "all") {
        listSong = songs;
        return true;
    }
    auto first = std::find_if(listSong.begin(), listSong.end(), [&](const Song& s) { return s.weekId == weekId; });
    if (first == listSong.end()) {
        Debug::LogError("ChangeListSongWeek: the list has no week \"" + weekId + "\"; list kept");
        return false;
    }
    const auto position = first - listSong.begin();
    std::erase_if(listSong, [&](const Song& s) { return s.weekId == weekId; });
    listSong.insert(listSong.begin() + position, songs.begin(), songs.end());
    return true;
}

}  // namespace nf
