/*
 * Swaps whole stages in time with the music. Start puts up the overlay and runs LoadMapPool, which
 * has LoadEntry fill the entries' map handles with inactive instances. Update watches the play
 * time and starts SwitchToNextMap, which destroys the shown stage, raises currentMapIndex, shows
 * the new entry through SetCurrentMap and refills the pool. The routines share listMapId and
 * currentMapIndex across their waits, so they check them again after each one.
 */
#include "shell/all_mod_loader.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/text/text_format.hpp"
#include "foundation/shell_port.hpp"
#include "foundation/game_static.hpp"
#include "foundation/resource_ids.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/map_data.hpp"

namespace nf {

void to_json(nlohmann::json& j, const TimingMap& m) { j = {{"time", m.time}, {"mapId", m.mapId}}; }

// A missing key takes its default, but one of the wrong type makes value() throw. The map handle
// is not part of the JSON.
void from_json(const nlohmann::json& j, TimingMap& m) {
    m.time = j.value("time", 0.0f);
    m.mapId = j.value("mapId", std::string());
}

// The pointer goes into listMapId, so it is valid only until the list is resized.
TimingMap* AllModLoader::GetCurrentMap() {
    if (currentMapIndex < 0 || currentMapIndex >= int(listMapId.size())) return nullptr;
    return &listMapId[size_t(currentMapIndex)];
}

TimingMap* AllModLoader::GetNextMap() {
    const int next = currentMapIndex + 1;
    if (next < 0 || next >= int(listMapId.size())) return nullptr;
    return &listMapId[size_t(next)];
}

GameController* AllModLoader::RunningController() {
    // The store's round when a scene wires it, else the round that runs now.
    if (GameStatic* store = GameStatic::ins(); store && store->gameController) return store->gameController.get();
    return GameController::THIS.get();
}

void AllModLoader::Start() {
    ShellPort::StartLoading(kOverlayFadeSeconds);
    StartCoroutine(LoadMapPool(true));
}

void AllModLoader::Update() {
    GameController* controller = RunningController();
    const TimingMap* next = GetNextMap();
    if (!controller || !next || isSwitchingMap || !controller->musicController) return;
    // With next->time at 30, the switch starts on the first update that finds the music past 30.
    // If several times have passed, the entries still follow one by one, as isSwitchingMap blocks
    // a new switch until the last one ends.
    if (controller->musicController->GetPlayTime() > next->time) StartCoroutine(SwitchToNextMap());
}

Coroutine AllModLoader::LoadEntry(int index, bool showLoading) {
    // Copied, as the list may change while the load is waited for.
    const std::string mapId = listMapId[size_t(index)].mapId;
    const std::optional<std::string> path = ResourcePathForId(kStageFolder, mapId);
    if (!path) co_return;   // refused and logged by the path check
    auto request = Resources::LoadAsync<SceneObject>(*path);
    while (!request->isDone()) {
        if (showLoading)
            ShellPort::ShowLoadingText("Loading map " + mapId + " - progress " + text::ToText(request->progress() * 100.0f));
        co_yield nullptr;
    }
    // Another pool load may have filled the entry meanwhile, or the list may have moved on.
    if (index < currentMapIndex || index >= int(listMapId.size()) || listMapId[size_t(index)].map) co_return;
    SceneObject* tmpl = request->asset.get();
    if (!tmpl) co_return;
    SceneObject* instance = Instantiate(tmpl);
    instance->SetActive(false);
    listMapId[size_t(index)].map = instance;
}

Coroutine AllModLoader::LoadMapPool(bool showLoading) {
    isLoadMapDone = false;
    // With 7 entries, index 4 and a pool of 5 this is min(3, 5) = 3, so entries 4, 5 and 6 are
    // loaded. An index past the end gives a count of zero or less and loads nothing.
    const int count = std::min(int(listMapId.size()) - currentMapIndex, mapPoolSize);
    for (int i = 0; i < count; ++i) {
        const int index = currentMapIndex + i;
        // currentMapIndex is read anew on each pass and may have moved during a wait, so index can
        // run past the list.
        if (index < 0 || index >= int(listMapId.size()) || listMapId[size_t(index)].map) continue;
        co_yield LoadEntry(index, showLoading);
    }
    Resources::UnloadUnusedAssets();
    co_yield nullptr;
    isLoadMapDone = true;
    // Closes the overlay that Start opened; a refill passes false and leaves the overlay to the
    // switch.
    if (showLoading) ShellPort::EndLoading(kOverlayFadeSeconds);
}

// Players and score text keep the round's old value when the stage has none. The companion, tap
// effect and game-over animation are overwritten even with nothing, so none stays from the stage
// before.
void AllModLoader::CopyStageInto(const MapData& from, MapData& into) {
    if (from.myPlayer) into.myPlayer = from.myPlayer;
    if (from.opPlayer) into.opPlayer = from.opPlayer;
    into.companionPlayer = from.companionPlayer;
    if (from.textScoreBonusEffect) into.textScoreBonusEffect = from.textScoreBonusEffect;
    into.tapEffect = from.tapEffect;
    into.animCustomGameOver = from.animCustomGameOver;
}

// Records just figures below the left stage, so a figure that stands elsewhere is never dropped
// later. Must run while that stage still exists.
AllModLoader::LeftFigures AllModLoader::FiguresStandingIn(SceneObject* leftStage, const MapData& stage) {
    auto standsIn = [leftStage](const Handle<Character>& figure) {
        return leftStage && figure && figure->gameObject() && figure->gameObject()->IsChildOf(leftStage);
    };
    LeftFigures left;
    if (standsIn(stage.myPlayer)) left.player = stage.myPlayer;
    if (standsIn(stage.opPlayer)) left.opponent = stage.opPlayer;
    return left;
}

void AllModLoader::DropLeftFigures(const LeftFigures& left, MapData& stage, const std::string& mapId) {
    // Still the same handle: the new stage brought no figure of its own for that role.
    if (left.player.key() != 0 && stage.myPlayer.key() == left.player.key()) {
        Debug::LogWarning("All mod map " + mapId + " has no player; the left stage's player is dropped");
        stage.myPlayer = Handle<Character>();
    }
    if (left.opponent.key() != 0 && stage.opPlayer.key() == left.opponent.key()) {
        Debug::LogWarning("All mod map " + mapId + " has no opponent; the left stage's opponent is dropped");
        stage.opPlayer = Handle<Character>();
    }
}

void AllModLoader::SetCurrentMap() {
    TimingMap* entry = GetCurrentMap();
    GameController* controller = RunningController();
    // An entry that failed to load ends here, leaving the round's stage record as it was.
    if (!controller || !entry || !entry->map) return;
    Debug::Log("All mod load map " + entry->mapId);
    SceneObject* map = entry->map.get();
    map->SetActive(true);
    MapData* from = map->GetComponent<MapData>();
    if (MapData* into = controller->mapData.get(); from && into) CopyStageInto(*from, *into);
    if (SceneObject* background = controller->background.get()) {
        Transform* t = map->transform();
        // Read before the new parent is set and written back after it, so the stage keeps its own
        // local layout under the background.
        const glm::vec3 scale = t->localScale();
        const glm::vec3 position = t->localPosition();
        map->SetParent(background, false);
        t->SetLocalScale(scale);
        t->SetLocalPosition(position);
    }
}

Coroutine AllModLoader::SwitchToNextMap() {
    isSwitchingMap = true;
    ShellPort::StartLoading(kOverlayFadeSeconds);
    co_yield WaitForSeconds{kOverlayFadeSeconds};
    // Fetched after the wait, since the round may have changed during the fade.
    GameController* controller = RunningController();
    // The stage record must not tick while its figures are being replaced; it is added again once
    // leftover references are dropped.
    if (controller) controller->RemoveTick(controller->mapData.get());
    LeftFigures left;
    if (TimingMap* current = GetCurrentMap()) {
        if (controller && controller->mapData) left = FiguresStandingIn(current->map.get(), *controller->mapData);
        if (current->map) Destroy(current->map);
        current->map = Handle<SceneObject>();
    }
    currentMapIndex += 1;
    SetCurrentMap();
    if (controller && controller->mapData) {
        const TimingMap* shown = GetCurrentMap();
        DropLeftFigures(left, *controller->mapData, shown ? shown->mapId : std::string());
        controller->AddTick(controller->mapData.get());
    }
    // Started without waiting, so the overlay closes while the pool refills. Going from entry 0 to
    // 1 with a pool of 5 leaves entry 5 to load, plus any that are still empty.
    StartCoroutine(LoadMapPool(false));
    ShellPort::EndLoading(kOverlayFadeSeconds);
    isSwitchingMap = false;
}

void AllModLoader::VisitFields(FieldVisitor& v, AllModLoader& self) {
    v.field("listMapId", self.listMapId);
    v.field("mapPoolSize", self.mapPoolSize);
}

}  // namespace nf
