#include "foundation/character_config.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace nf {

const CharacterData* CharacterConfig::Find(std::string_view id) const {
    for (const CharacterData& c : characterData)
        if (c.characterID == id) return &c;
    return nullptr;
}

namespace {

bool ReadCharacter(const nlohmann::json& j, CharacterData& out) {
    if (!j.is_object()) return false;
    auto id = j.find("characterID");
    if (id == j.end() || !id->is_string()) return false;
    out.characterID = id->get<std::string>();
    if (auto songs = j.find("songIds"); songs != j.end() && songs->is_array())
        for (const auto& s : *songs)
            if (s.is_string()) out.songIds.push_back(s.get<std::string>());
    return true;
}

}  // namespace

std::shared_ptr<CharacterConfig> CharacterConfigFromJsonText(std::string_view text, std::string_view fileLabel) {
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
        if (ReadCharacter((*list)[i], c)) config->characterData.push_back(std::move(c));
        else Debug::LogError(where + ": characterData[" + std::to_string(i) + "] has no text \"characterID\"; skipped");
    }
    return config;
}

}  // namespace nf
