#pragma once
// The round's figure loading: which preference names which figure, and the steps that put a
// chosen figure in the place of the stage's own. Ids from preferences become resource paths
// only when they are safe file ids.
#include <optional>
#include <string>

#include "engine/core/engine.hpp"
#include "progression/character.hpp"

namespace nf {

class MapData;

namespace round_figures {

enum class Role { Player, Companion, Opponent };

// The stage the player chose in the place of the song's, and the value meaning "none".
inline constexpr const char* kChosenStageKey = "MAP-InUseCharacter";
inline constexpr const char* kDefaultStageId = "default-map";

struct RolePrefs {
    const char* key;         // preference naming the chosen figure
    const char* defaultId;   // the value that means "no replacement"
    bool consumed;           // deleted when a load starts (one round only)
};

// "InUseCharacter"/"default-hero" (kept), "PAL-InUseCharacter"/"default-pal" (kept),
// "OP-InUseCharacter"/"default-op" (deleted when used).
const RolePrefs& PrefsOf(Role role);

// The stage's slot of a role.
Handle<Character>& SlotOf(MapData& stage, Role role);

// The id stored for the role when it asks for a replacement (not empty, not the default).
std::optional<std::string> ChosenId(Role role);

// The text logged when a chosen figure (folder "chars") or skin (folder "notes") is missing.
std::string MissingResourceError(const std::string& folder);

// A copy of `tmpl` takes the place of the slot's figure (parent, foot point, sorting order);
// the old figure's object is destroyed and the slot names the new one. Null, with an error
// naming the path, when the copy carries no Character (the old figure then stays).
Character* TakePlace(MapData& stage, Handle<Character>& slot, const SceneObject& tmpl, const std::string& path);

}  // namespace round_figures
}  // namespace nf
