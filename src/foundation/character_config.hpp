#pragma once
// The character roster as the play context knows it: each character's id and the songs of
// its character test. Read from a JSON text {"characterData": [{"characterID": "...",
// "songIds": ["..."]}]}; unknown members are ignored.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct CharacterData {
    std::string characterID;
    std::vector<std::string> songIds;
};

struct CharacterConfig {
    std::vector<CharacterData> characterData;
    // The first character with that id, or nullptr.
    const CharacterData* Find(std::string_view id) const;
};

// Null, with an error naming `fileLabel` and the place, when the text is not a roster.
std::shared_ptr<CharacterConfig> CharacterConfigFromJsonText(std::string_view text, std::string_view fileLabel);

}  // namespace nf
