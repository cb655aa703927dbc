// The round's figures: the chosen player, companion and opponent in the place of the
// stage's own, and their bar colours.
#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/resource_ids.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/health_bar.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/test_stage.hpp"

namespace nf {

using round_figures::Role;
using round_figures::kChosenStageKey;
using round_figures::kDefaultStageId;

// The three loaders differ only in the role they pass on; the work is done by the LoadFigure
// coroutine that each of them yields.
Coroutine GameController::LoadMyPlayer(MapData* replaced) { co_yield LoadFigure(Role::Player, replaced); }
Coroutine GameController::LoadCompanionPlayer(MapData* replaced) { co_yield LoadFigure(Role::Companion, replaced); }
Coroutine GameController::LoadOPPlayer(MapData* replaced) { co_yield LoadFigure(Role::Opponent, replaced); }

Coroutine GameController::LoadFigure(Role role, MapData* replacedStage) {
    // Handles are kept across the co_yield below instead of raw pointers, because either stage may
    // be gone by the time the load resumes.
    Handle<MapData> stage = mapData;
    Handle<MapData> replaced = replacedStage;
    if (!stage) co_return;
    // A companion is loaded only onto a stage that has one.
    if (role == Role::Companion && !stage->companionPlayer) co_return;
    const round_figures::RolePrefs& prefs = round_figures::PrefsOf(role);
    const std::optional<std::string> id = round_figures::ChosenId(role);
    if (id && stage->isAllowChangeCharacter) {
        // A choice marked as consumed is deleted before the load starts, so it is used up even if
        // its resource turns out to be missing.
        if (prefs.consumed) PlayerPrefs::DeleteKey(prefs.key);
        // The stage's own figure is hidden while the chosen one loads. If the load fails it is
        // still in the slot, and the last line of this method shows it again.
        if (Character* own = round_figures::SlotOf(*stage, role).get()) own->gameObject()->SetActive(false);
        const std::optional<std::string> path = ResourcePathForId(kCharacterFolder, *id);
        Handle<SceneObject> tmpl;
        if (path) {
            auto request = Resources::LoadAsync<SceneObject>(*path);
            co_yield request;
            tmpl = request->asset;
        }
        // The stage can disappear during the load, so it is checked again before its slot is
        // touched.
        if (!stage) co_return;
        // A template can exist only if a path was found, so reading the path in the other branch
        // is valid.
        if (!tmpl) Debug::LogError(round_figures::MissingResourceError("chars"));
        else round_figures::TakePlace(*stage, round_figures::SlotOf(*stage, role), *tmpl, *path);
    } else if (replaced) {
        // A chosen stage keeps the song's figures: the replaced stage's own takes the place.
        Handle<Character>& theirs = round_figures::SlotOf(*replaced, role);
        Handle<Character>& ours = round_figures::SlotOf(*stage, role);
        if (Character* figure = theirs.get()) {
            if (Character* old = ours.get()) {
                // The swap needs both figures alive, so the old one is destroyed after it.
                stage->SwapCharacter(figure, old, true);
                Destroy(old->gameObject());
            }
            ours = figure;
            // The figure now belongs to the new stage's slot. Clearing the old slot leaves one
            // stage holding it.
            theirs = Handle<Character>{};
        }
    }
    if (Character* shown = round_figures::SlotOf(*stage, role).get()) shown->gameObject()->SetActive(true);
}

// Returns the song's own stage, hidden but not destroyed, when a chosen stage took its place, so
// that LoadFigure can still move its figures across. Null means that mapData is unchanged and the
// song's stage plays on.
MapData* GameController::ReplaceWithChosenStage(int difficulty) {
    MapData* own = mapData.get();
    // A stage under test is played as it is.
    if (!own || !background || TestStage::Get() || inUseMapId.empty() || inUseMapId == kDefaultStageId ||
        !own->isAllowChangeCharacter)
        return nullptr;
    // The choice is used by this round only, found or not.
    PlayerPrefs::DeleteKey(kChosenStageKey);
    // An id without a resource path skips the template lookup and ends in the same warning as a
    // failed lookup.
    SceneObject* tmpl = ResourcePathForId(kStageFolder, inUseMapId) ? StageTemplate(inUseMapId, difficulty) : nullptr;
    if (!tmpl) {
        Debug::LogWarning("Chosen stage " + inUseMapId + " is not found; the song's stage is used");
        return nullptr;
    }
    SceneObject* made = Instantiate(tmpl, background.get());
    MapData* chosen = made ? made->GetComponent<MapData>() : nullptr;
    if (!chosen) {
        Debug::LogError(std::string(kStageFolder) + inUseMapId + ": the stage has no MapData; the song's stage is used");
        if (made) DestroyImmediate(made);
        return nullptr;
    }
    // The old stage goes off before the new one comes on, so the two are not active together.
    own->gameObject()->SetActive(false);
    made->SetActive(true);
    // The song's audio stays the song's.
    chosen->musicInst = own->musicInst;
    chosen->musicVoice = own->musicVoice;
    mapData = chosen;
    return own;
}

// Works on the stage now in mapData. LoadFigure switches the figure of its role on again when it
// finishes.
void GameController::HideStageFigures() {
    MapData* stage = mapData.get();
    if (!stage) return;
    for (Character* c : {stage->myPlayer.get(), stage->opPlayer.get(), stage->companionPlayer.get()})
        if (c) c->gameObject()->SetActive(false);
}

void GameController::LoadCustomCharacterHealthBar(Character* player, Character* opponent) {
    HealthBar* bar = healthBar.get();
    if (!bar) return;
    // Colours every component of the bar half that accepts a colour, and leaves the half as it is
    // unless the character asks for its own colour.
    auto tint = [](Character* c, SceneObject* half) {
        if (!c || !half || !c->isCustomHealthBarColor) return;
        for (Component* comp : half->components())
            if (auto* target = dynamic_cast<IColorTarget*>(comp)) target->SetColor(c->healthBarColor);
    };
    tint(player, bar->myHealthImage.get());
    tint(opponent, bar->opHealthImage.get());
}

}  // namespace nf
