#pragma once
// Song records: one song as the whole game knows it, and the song list asset.
//
// Sprites are kept as resource names until the engine's sprite type exists; an empty
// name means no icon. Records read from JSON keep their defaults for missing members.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace nf::music {

struct Song {
    static constexpr const char* TutorialId = "tutorial";
    // Adverts a song may ask for at most; a song record asking for more (or fewer than 0)
    // is clamped when read, with a log.
    static constexpr int kMaxCostAds = 100;

    std::string songName;
    std::string singer;
    std::string id;
    std::string fileId;
    float speedMultipleEasy = 1.0f;
    float speedMultiple = 1.0f;
    float speedMultipleHard = 1.0f;
    bool hasVocal = true;
    int week = 1;
    std::string weekId;
    std::string myCharacterIcon;
    std::string opCharacterIcon;
    bool isDataSwap = false;
    bool isSelectBackground = true;
    bool isIncludeInBuild = true;
    bool isFastFollow = false;
    bool isInstallTime = false;
    bool isMappingNote = false;
    bool hasNoteUpMode = true;
    bool isFreePlayOnly = false;
    float startTime = 0.0f;
    float endTime = 0.0f;
    bool unlock = false;
    bool IsOnline = false;
    bool hasSongData = true;
    int costAds = 0;
    std::string songNameUnicode;
    std::string singerUnicode;

    Song() = default;
    Song(std::string id, std::string fileId, std::string songName, std::string singer, bool unlock,
         bool isOnline, bool hasSongData, bool hasVocal);

    void LogInfo() const;

    std::string GetChartFileId() const;
    std::string GetInstFileId() const;
    std::string GetVoicesFileId() const;
    float GetSpeedMultiple(int difficulty) const;

    // Preference-backed unlocks (the writes do not force a save of the store).
    bool IsNoteUpUnlocked() const;
    void UnlockNoteUp() const;
    bool IsSwapCharacterUnlocked() const;
    void UnlockSwapCharacter() const;

    void BuildPlainNames();

    // Ids whose second character is unlocked from the start. The character swap selector
    // owns this list; it sets it here when it loads.
    static void SetDefaultSwapUnlockedIds(std::vector<std::string> ids);
    static const std::vector<std::string>& DefaultSwapUnlockedIds();

    // Turns a name into its accent-free search form. The text utilities set it when they
    // load; until then names are copied unchanged.
    using PlainNameConverter = std::function<std::string(std::string_view)>;
    static void SetPlainNameConverter(PlainNameConverter converter);
};

// Song file stems come from the server for online songs, so every path built from them
// must check them first.
bool IsSafeSongFileId(std::string_view fileId);

struct SongData {
    std::vector<Song> listSong;
    nlohmann::json eventData;  // the live event record when this is an event's list
    std::vector<std::string> listNewSongsID;

    void ResetSongList();
    void AddSong(std::string songName, std::string fileId, std::string singer, std::string id);
    // `isFavorite` is the player data store's favourite test.
    std::vector<Song> GetFavoriteSongs(const std::function<bool(const std::string&)>& isFavorite) const;
};

// JSON form of the records: fields by their names, missing members keep their defaults,
// values follow the lenient rules of json_values.hpp.
Song SongFromJson(const nlohmann::json& j);
nlohmann::json SongToJson(const Song& s);
// Never throws: bad text logs an error naming `label` and the place, and gives an empty
// list. Records are converted while the text is parsed (a 100,000-song list is held once).
SongData SongDataFromJsonText(std::string_view text, const std::string& label = "song list");

}  // namespace nf::music

namespace nf {
// The song record is shared by every subsystem.
using music::Song;
using music::SongData;
}  // namespace nf
