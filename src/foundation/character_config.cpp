/*
 * Turns a JSON text into a character list and answers lookups on it. CharacterConfigFromJsonText
 * rejects the whole text if its outer shape is wrong, but skips single bad characters and keeps
 * the rest. ReadCharacter insists on the id alone; other fields keep their defaults when missing
 * or of the wrong type.
 */
#include "foundation/character_config.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace nf {

// The first match wins when ids repeat. The pointer refers into characterData, so it must not
// outlive the config or a change to that list.
const CharacterData* CharacterConfig::Find(std::string_view id) const {
    for (const CharacterData& c : characterData)
        if (c.characterID == id) return &c;
    return nullptr;
}

const std::vector<int>& CharacterData::GetInstOffsets(std::string_view songId) const {
    // A matching song entry wins even when its own list is empty; the character's general offsets
    // serve just songs without an entry.
    for (const CharacterSongData& d : songData)
        if (d.songId == songId) return d.instOffsets;
    return instOffsets;
}

namespace {

std::vector<int> ReadInts(const nlohmann::json& j, size_t cap) {
    std::vector<int> out;
    if (!j.is_array()) return out;
    for (const auto& v : j) {
        if (out.size() >= cap) break;
        // Values that are not integers are dropped and later ones move up: [10, "x", 30] gives 10,
        // 30.
        if (v.is_number_integer()) out.push_back(v.get<int>());
    }
    return out;
}

bool ReadCharacter(const nlohmann::json& j, CharacterData& out) {
    if (!j.is_object()) return false;
    auto id = j.find("characterID");
    if (id == j.end() || !id->is_string()) return false;
    out.characterID = id->get<std::string>();
    if (auto songs = j.find("songIds"); songs != j.end() && songs->is_array())
        for (const auto& s : *songs)
            if (s.is_string()) out.songIds.push_back(s.get<std::string>());
    if (auto p = j.find("characterPrefab"); p != j.end() && p->is_string()) out.characterPrefab = p->get<std::string>();
    if (auto v = j.find("voices"); v != j.end() && v->is_array())
        for (const auto& clip : *v) {
            if (out.voices.size() >= CharacterData::kMaxVoices) break;
            // A clip that is not text becomes an empty string, so later clips keep their index.
            out.voices.push_back(clip.is_string() ? clip.get<std::string>() : std::string());
        }
    if (auto o = j.find("instOffsets"); o != j.end()) out.instOffsets = ReadInts(*o, CharacterData::kMaxVoices);
    if (auto d = j.find("songData"); d != j.end() && d->is_array())
        for (const auto& e : *d) {
            if (out.songData.size() >= CharacterData::kMaxSongData) break;
            // The contains test must come first, because operator[] on a const JSON object
            // requires the key to exist.
            if (!e.is_object() || !e.contains("songId") || !e["songId"].is_string()) continue;
            out.songData.push_back({e["songId"].get<std::string>(),
                                    e.contains("instOffsets") ? ReadInts(e["instOffsets"], CharacterData::kMaxVoices)
                                                              : std::vector<int>{}});
        }
    return true;
}

}  // namespace

std::shared_ptr<CharacterConfig> CharacterConfigFromJsonText(std::string_view text, std::string_view fileLabel) {
    // With exceptions turned off, malformed text yields a discarded value, which is tested below.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    const std::string where(fileLabel);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogError(where + ": not a JSON object");
        return nullptr;
    }
    auto list = root.find("characterData");
    if (list == root.end() || !list->is_array()) {
        Debug::LogError(where + ": \"characterData\" is missing or not a list");
        return nullptr;
    }
    auto config = std::make_shared<CharacterConfig>();
    for (size_t i = 0; i < list->size(); ++i) {
        CharacterData c;
        // Skipped entries leave no gap, so positions in the config can differ from the logged file
        // index.
        if (ReadCharacter((*list)[i], c)) config->characterData.push_back(std::move(c));
        else Debug::LogError(where + ": characterData[" + std::to_string(i) + "] has no text \"characterID\"; skipped");
    }
    return config;
}

}  // namespace nf
