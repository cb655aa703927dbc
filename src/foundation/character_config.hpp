#pragma once
// The character roster as the play context knows it: each character's id and the songs of
// its character test. Read from a JSON text {"characterData": [{"characterID": "...",
// "songIds": ["..."]}]}; unknown members are ignored.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

// A character's instrument base notes for one song (one per lane).
struct CharacterSongData {
    std::string songId;
    std::vector<int> instOffsets;
};

struct CharacterData {
    static constexpr size_t kMaxVoices = 8;
    static constexpr size_t kMaxSongData = 256;

    std::string characterID;
    std::vector<std::string> songIds;
    std::string characterPrefab;             // the figure's template path; empty: none
    std::vector<std::string> voices;         // clip paths, one per lane; empty: the fallback
    std::vector<int> instOffsets;            // the common base notes
    std::vector<CharacterSongData> songData; // per-song base notes

    // The base notes of the entry for songId, else the common list.
    const std::vector<int>& GetInstOffsets(std::string_view songId) const;
};

struct CharacterConfig {
    std::vector<CharacterData> characterData;
    // The first character with that id, or nullptr.
    const CharacterData* Find(std::string_view id) const;
};

// Null, with an error naming `fileLabel` and the place, when the text is not a roster.
std::shared_ptr<CharacterConfig> CharacterConfigFromJsonText(std::string_view text, std::string_view fileLabel);

}  // namespace nf
