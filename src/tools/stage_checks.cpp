/*
 * Backs three scene components for trying out stages while the game runs. One goes through a list
 * of stages and only logs. Another hands its stage to TestStage, survives scene loads as the
 * single holder of a process-wide slot, and withdraws the stage when it is destroyed. The third
 * hooks static handlers to the debug console, which change saved unlocks and the live round. Where
 * DebugConsole::kAvailable is false, the last two start no round and register no command.
 */
#include "tools/stage_checks.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "foundation/game_static.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/prefs_storage.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/test_stage.hpp"
#include "tools/debug_console.hpp"

namespace nf {

namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The clip name's part before its first "_", lower-cased, is found in the stage's name.
bool ClipMatchesStage(const std::string& clipName, const std::string& stageNameLower) {
    // The caller lower-cases the stage name; only the clip name is lowered here. A clip
    // "Harbor_Inst" gives "harbor", which is found in "harbor night". Without a "_" the whole clip
    // name is searched for.
    return stageNameLower.find(Lower(clipName.substr(0, clipName.find('_')))) != std::string::npos;
}

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
Handle<TestMap>& TestMapSlot() {
    static Handle<TestMap> slot;
    return slot;
}
NF_REGISTER_RESET("tools.test_map", [] { TestMapSlot() = Handle<TestMap>(); });

// Prefers the controller held by GameStatic and falls back to GameController::THIS; the result can
// be null.
GameController* RunningController() {
    if (GameStatic* store = GameStatic::ins(); store && store->gameController) return store->gameController.get();
    return GameController::THIS.get();
}

}  // namespace

// ---- MapDataUnitTest ----

void MapDataUnitTest::TestAllMusicFileInMapData() {
    Debug::Log("TestAllMusicFileInMapData");
    for (const Handle<MapData>& h : listMap) {
        MapData* stage = h.get();
        if (!stage) continue;
        const std::string n = stage->gameObject()->name;
        const AudioClip* inst = stage->musicInst.get();
        // A stage without its instrumental gets this one error and skips both name checks. A
        // missing voice clip is accepted silently.
        if (!inst) {
            Debug::LogError("Chua gan file nhac cho map " + n);
            continue;
        }
        if (!ClipMatchesStage(inst->name(), Lower(n))) Debug::LogError("File nhac inst gan vao map bi sai ten " + n);
        if (const AudioClip* voice = stage->musicVoice.get(); voice && !ClipMatchesStage(voice->name(), Lower(n)))
            Debug::LogError("File nhac voice gan vao map bi sai ten " + n);
    }
}

void MapDataUnitTest::VisitFields(FieldVisitor& v, MapDataUnitTest& self) { v.field("listMap", self.listMap); }

// ---- TestMap ----

TestMap* TestMap::ins() { return TestMapSlot().get(); }

void TestMap::Awake() {
    // Leaving before the slot is filled also disarms Start and OnDestroy, since both return unless
    // ins() is this object.
    if (!DebugConsole::kAvailable) {
        Debug::LogWarning("TestMap is a developer tool; it does nothing in this build");
        return;
    }
    // The first instance wins. The duplicate never enters the slot, so its own OnDestroy leaves
    // the first one's stage in place.
    if (TestMap* other = ins(); other && other != this) {
        Destroy(gameObject());
        return;
    }
    TestMapSlot() = this;
    // Start loads another scene; without this the object would go with the old one and OnDestroy
    // would clear the test stage.
    DontDestroyOnLoad(gameObject());
    TestStage::Set(mapData);
}

void TestMap::Start() {
    if (ins() != this) return;
    TestStage::Set(mapData);
    MapData* stage = mapData.get();
    if (!stage) return;
    // A test scene may be opened with no LevelController yet, so one is made. StartGame comes
    // before LoadScene so the round is set up when the game scene begins.
    LevelController& context = LevelController::ins() ? *LevelController::ins() : LevelController::Create();
    context.StartGame(GameMode::FreePlay, stage->gameObject()->name, false);
    SceneManager::LoadScene(LevelController::GetSceneGameName());
}

void TestMap::OnDestroy() {
    if (ins() != this) return;
    TestMapSlot() = Handle<TestMap>();
    TestStage::Set(Handle<MapData>());
}

void TestMap::VisitFields(FieldVisitor& v, TestMap& self) { v.field("mapData", self.mapData); }

// ---- DebugList ----

void DebugList::Start() {
    // Hiding happens in every build, which is why it stands before the console check.
    for (const Handle<SceneObject>& h : listTestObjects)
        if (SceneObject* o = h.get()) o->SetActive(false);
    if (!DebugConsole::kAvailable) return;
    DebugConsole::Register("kc", "Khong chet", &DebugList::NotDie);
    DebugConsole::Register("uw", "Unlock Story Mode", &DebugList::UnlockStoryModeWeek);
    DebugConsole::Register("un", "Unlock Note Up Mode", &DebugList::UnlockNoteUpModeWeek);
    DebugConsole::Register("sc", "Swap Character", &DebugList::SwapCharacter);
}

// Zero and positive values switch it on, negative ones off: "kc 0" enables, "kc -1" disables.
void DebugList::NotDie(int value) { GameController::notDie = value >= 0; }

void DebugList::UnlockStoryModeWeek(int week) { DefaultSelectionStorage().SetStoryWeekUnlock(week); }

void DebugList::UnlockNoteUpModeWeek(int week) { DefaultSelectionStorage().SetNoteUpWeekUnlock(week); }

void DebugList::SwapCharacter() {
    // The flag is flipped even with no round running; a live round's stage is then swapped as
    // well.
    if (LevelController* context = LevelController::ins()) context->isSwapCharacter = !context->isSwapCharacter;
    if (!GameStatic::ins()) return;
    if (GameController* round = RunningController(); round && round->mapData) round->mapData->SwapCharacter();
}

void DebugList::VisitFields(FieldVisitor& v, DebugList& self) { v.field("listTestObjects", self.listTestObjects); }

void RegisterStageCheckComponents() {
    ComponentRegistry::Register<MapDataUnitTest>("MapDataUnitTest");
    ComponentRegistry::Register<TestMap>("TestMap");
    ComponentRegistry::Register<DebugList>("DebugList");
}

}  // namespace nf
