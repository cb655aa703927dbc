/*
 * Ties a role to its preference entry and its slot in the stage, and puts a new figure into that
 * slot. The caller reads the chosen id, finds the template for it and passes both template and
 * slot to the swap. Preferences are only read here: `consumed` is information for whoever starts
 * the load.
 */
#include "gameplay/round_figures.hpp"

#include "engine/store/prefs.hpp"
#include "foundation/resource_ids.hpp"
#include "gameplay/map_data.hpp"

namespace nf::round_figures {

const RolePrefs& PrefsOf(Role role) {
    static const RolePrefs player{"InUseCharacter", "default-hero", false};
    static const RolePrefs companion{"PAL-InUseCharacter", "default-pal", false};
    static const RolePrefs opponent{"OP-InUseCharacter", "default-op", true};
    switch (role) {
        case Role::Player: return player;
        case Role::Companion: return companion;
        default: return opponent;
    }
}

Handle<Character>& SlotOf(MapData& stage, Role role) {
    switch (role) {
        case Role::Player: return stage.myPlayer;
        case Role::Companion: return stage.companionPlayer;
        default: return stage.opPlayer;
    }
}

std::optional<std::string> ChosenId(Role role) {
    const RolePrefs& p = PrefsOf(role);
    std::string id = PlayerPrefs::GetString(p.key, p.defaultId);
    // The default id doubles as the fallback of the read, so a key that was never stored ends here
    // just like a stored "default-hero".
    if (id.empty() || id == p.defaultId) return std::nullopt;
    return id;
}

std::string MissingResourceError(const std::string& folder) {
    return "Character selection khong ton tai trong Resources/" + folder +
           ". Kiem tra lai id cua nhan vat trong CharacterSelectCell->characterModel";
}

Character* TakePlace(MapData& stage, Handle<Character>& slot, const SceneObject& tmpl, const std::string& path) {
    Character* old = slot.get();
    // The stage's own object becomes the parent when the slot is empty or the old figure has none.
    SceneObject* parent = old && old->gameObject()->parent() ? old->gameObject()->parent() : stage.gameObject();
    SceneObject* copy = Instantiate(&tmpl, parent);
    Character* fresh = copy ? copy->GetComponent<Character>() : nullptr;
    if (!fresh) {
        Debug::LogError(path + ": the figure has no Character; the stage's own is kept");
        // The useless copy goes at once, and the slot has not been touched yet, so the old figure
        // stays in use.
        if (copy) DestroyImmediate(copy);
        return nullptr;
    }
    if (old) {
        // The swap needs both figures alive, so it must come before the old object is destroyed.
        stage.SwapCharacter(fresh, old, true);
        Destroy(old->gameObject());
    }
    slot = fresh;
    return fresh;
}

}  // namespace nf::round_figures
