/*
 * Builds, stores and edits lists of character resources that are matched by id.
 * CharacterResourceList works through a pointer to a vector owned elsewhere, so its edits land
 * directly in the collection, and the vector must outlive the view. ResourceManager hands out such
 * views and answers id lookups over its own lists.
 */
#include "progression/character_resource.hpp"

#include <algorithm>

namespace nf {

namespace {

bool HasId(const std::vector<CharacterResource>& list, const std::string& id) {
    // Entries without an id never count as duplicates, so Add accepts any number of them.
    if (id.empty()) return false;
    return std::any_of(list.begin(), list.end(), [&](const CharacterResource& r) { return r.id == id; });
}

}  // namespace

std::optional<std::string> CharacterResource::Icon() const {
    if (!iconSprite.empty()) return iconSprite;
    if (SpriteRenderer* r = iconRenderer.get(); r && !r->sprite.path().empty()) return r->sprite.path();
    return std::nullopt;
}

CharacterResource CharacterResource::CreateFromSprite(std::string id, std::string sprite) {
    CharacterResource r;
    r.id = std::move(id);
    r.iconSprite = std::move(sprite);
    return r;
}

CharacterResource CharacterResource::CreateFromRenderer(std::string id, SpriteRenderer* renderer) {
    CharacterResource r;
    r.id = std::move(id);
    r.iconRenderer = renderer;
    return r;
}

// iconRenderer is not written, so a resource made by CreateFromRenderer comes back from json
// without its icon.
void to_json(nlohmann::json& j, const CharacterResource& r) { j = {{"id", r.id}, {"iconSprite", r.iconSprite}}; }

void from_json(const nlohmann::json& j, CharacterResource& r) {
    r.id = j.value("id", std::string());
    r.iconSprite = j.value("iconSprite", std::string());
}

bool CharacterResourceList::Add(const CharacterResource& resource, bool first) {
    if (HasId(*list_, resource.id)) return false;
    if (first) list_->insert(list_->begin(), resource);
    else list_->push_back(resource);
    return true;
}

bool CharacterResourceList::Remove(const std::string& id) {
    if (id.empty()) return false;
    auto it = std::find_if(list_->begin(), list_->end(), [&](const CharacterResource& r) { return r.id == id; });
    if (it == list_->end()) return false;
    list_->erase(it);
    return true;
}

// Unlike Add, this does not check for ids already present. The argument must not be the viewed
// vector itself, because a vector cannot insert its own range.
void CharacterResourceList::AddRange(const std::vector<CharacterResource>& resources) {
    list_->insert(list_->end(), resources.begin(), resources.end());
}

CharacterResourceList ResourceManager::Of(std::shared_ptr<CharacterResourceCollection>& c) {
    if (c) return c->Resources();
    // All views of unassigned collections share this one vector. Clearing it drops whatever was
    // added through an earlier view, so the result starts out empty.
    none_.clear();
    return CharacterResourceList(none_);
}

bool ResourceManager::IsAssignedResource(const std::string& id) const {
    for (const auto& c : {heroes, companions, opponents})
        if (c && HasId(c->characterResources, id)) return true;
    return false;
}

bool ResourceManager::IsExisted(const std::string& id) const { return HasId(allCharacters, id); }

int ResourceManager::RemoveNullResources(const std::vector<CharacterResource>& resources) {
    int removed = 0;
    // Only the number of elements in resources matters, not their contents: with three elements
    // and two empty ids in allCharacters, two are removed and the third pass stops the loop.
    for (size_t i = 0; i < resources.size(); ++i) {
        auto it = std::find_if(allCharacters.begin(), allCharacters.end(),
                               [](const CharacterResource& r) { return r.id.empty(); });
        if (it == allCharacters.end()) break;
        allCharacters.erase(it);
        ++removed;
    }
    return removed;
}

}  // namespace nf
