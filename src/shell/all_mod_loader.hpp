#pragma once
// Mod stages: a stage whose whole scenery (background, figures, effects) is replaced by
// other stage templates at given music times. The loader keeps a pool of the next
// `mapPoolSize` stages loaded (inactive), shows the current one under the round's
// background and copies its figures and effects into the round's stage record, and moves on
// when the music passes the next entry's time. It never goes back.
//
// Ids of the entries become resource paths only when they are safe ids; an entry that
// cannot load is left empty and shows nothing. An entry without its own player or opponent
// does not keep figures of the stage it replaces: those references are dropped (logged).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "gameplay/stage_mod_loader.hpp"

namespace nf {

class Character;
class GameController;
class MapData;

// One timed stage entry.
struct TimingMap {
    float time = 0.0f;           // music time (s) at which the entry takes over
    std::string mapId;           // stage template under "maps/"
    Handle<SceneObject> map;     // the loaded (inactive) instance; run-time only
};
void to_json(nlohmann::json& j, const TimingMap& m);
void from_json(const nlohmann::json& j, TimingMap& m);

class AllModLoader : public MonoBehaviour, public IStageModLoader {
public:
    static constexpr int kMapPoolSize = 5;
    static constexpr float kOverlayFadeSeconds = 0.1f;

    std::vector<TimingMap> listMapId;
    int mapPoolSize = kMapPoolSize;
    bool isLoadMapDone = false;
    int currentMapIndex = 0;
    bool isSwitchingMap = false;

    // The shown entry, or nullptr when the index is outside the list.
    TimingMap* GetCurrentMap();
    // The entry after the shown one, or nullptr when the shown one is the last.
    TimingMap* GetNextMap();
    void SetCurrentMap() override;
    bool IsLoadMapDone() const override { return isLoadMapDone; }

    Coroutine LoadMapPool(bool showLoading);
    Coroutine SwitchToNextMap();

    void Start() override;
    void Update() override;

    static void VisitFields(FieldVisitor& v, AllModLoader& self);

private:
    // The running round (the game-state store's, else the current one), or nullptr.
    static GameController* RunningController();
    // Loads one entry's template into an inactive instance (nothing for an unsafe or
    // missing id); `showLoading` writes the progress text on the overlay.
    Coroutine LoadEntry(int index, bool showLoading);
    // Copies the shown stage's figures and effects into the round's stage record.
    static void CopyStageInto(const MapData& from, MapData& into);
    // The round's player and opponent that stand in the stage about to be left.
    struct LeftFigures {
        Handle<Character> player;
        Handle<Character> opponent;
    };
    static LeftFigures FiguresStandingIn(SceneObject* leftStage, const MapData& stage);
    // Drops those the new stage did not replace (logged), so none refers into the left stage.
    static void DropLeftFigures(const LeftFigures& left, MapData& stage, const std::string& mapId);
};

}  // namespace nf
