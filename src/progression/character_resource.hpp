#pragma once
// Selectable characters by id and icon, grouped into collections by role. A select panel
// builds its grid from one collection: each cell takes the resource's id as its model id and
// the resource's icon as its picture.
//
// Data-asset fields (.json): CharacterResource "id", "iconSprite" (logical sprite path);
// CharacterResourceCollection "characterResources" (list of resources); ResourceManager
// "allCharacters", "heroes", "companions", "opponents" (collections).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/resources.hpp"
#include "engine/gfx/sprite_renderer.hpp"

namespace nf {

struct CharacterResource {
    std::string id;                      // the model id, also the name of the preview template
    std::string iconSprite;              // sprite path, or empty
    Handle<SpriteRenderer> iconRenderer; // run-time only: a renderer whose sprite is the icon

    const std::string& Id() const { return id; }
    // iconSprite when set, else the renderer's sprite, else none.
    std::optional<std::string> Icon() const;

    static CharacterResource CreateFromSprite(std::string id, std::string sprite);
    static CharacterResource CreateFromRenderer(std::string id, SpriteRenderer* renderer);
};
void to_json(nlohmann::json& j, const CharacterResource& r);
void from_json(const nlohmann::json& j, CharacterResource& r);

// A live view over one list of resources (no copy: later changes show through it).
class CharacterResourceList {
public:
    explicit CharacterResourceList(std::vector<CharacterResource>& list) : list_(&list) {}
    auto begin() const { return list_->begin(); }
    auto end() const { return list_->end(); }
    size_t size() const { return list_->size(); }

    // Adds the resource unless one with its id is there (empty ids never match); at the front
    // when `first`. True when it was added.
    bool Add(const CharacterResource& resource, bool first = false);
    // Removes the first entry with this id (empty ids never match); false when there is none.
    bool Remove(const std::string& id);
    void Clear() { list_->clear(); }
    void AddRange(const std::vector<CharacterResource>& resources);

private:
    std::vector<CharacterResource>* list_;
};

class CharacterResourceCollection : public DataAsset {
public:
    std::vector<CharacterResource> characterResources;
    CharacterResourceList Resources() { return CharacterResourceList(characterResources); }
    static void VisitFields(FieldVisitor& v, CharacterResourceCollection& self) {
        v.field("characterResources", self.characterResources);
    }
};

class ResourceManager : public DataAsset {
public:
    std::vector<CharacterResource> allCharacters;
    std::shared_ptr<CharacterResourceCollection> heroes;
    std::shared_ptr<CharacterResourceCollection> companions;
    std::shared_ptr<CharacterResourceCollection> opponents;

    CharacterResourceList Heroes() { return Of(heroes); }
    CharacterResourceList Companions() { return Of(companions); }
    CharacterResourceList Opponents() { return Of(opponents); }
    bool HasHeroes() const { return heroes != nullptr; }
    bool HasCompanions() const { return companions != nullptr; }
    bool HasOpponents() const { return opponents != nullptr; }

    // In the hero, companion or opponent collection (looked up in this order).
    bool IsAssignedResource(const std::string& id) const;
    // In allCharacters.
    bool IsExisted(const std::string& id) const;
    void AddCharacter(const CharacterResource& resource) { allCharacters.push_back(resource); }
    void SetOpponents(std::shared_ptr<CharacterResourceCollection> collection) { opponents = std::move(collection); }
    // Removes one entry with an empty id from allCharacters per element of `resources`, as
    // long as there are such entries left; returns how many were removed.
    int RemoveNullResources(const std::vector<CharacterResource>& resources);

private:
    // An unassigned collection reads as an empty list.
    CharacterResourceList Of(std::shared_ptr<CharacterResourceCollection>& c);
    std::vector<CharacterResource> none_;
};

}  // namespace nf
