#pragma once
// Stage and character checks for test scenes:
// - MapDataUnitTest logs, when its scene starts, every listed stage without its
//   instrumental clip or whose clip names do not match the stage's name.
// - TestMap (developer builds) starts free play on its stage and makes every later round
//   of the run play on it.
// - DebugList (developer builds) hides the scene's test objects and registers the console
//   commands "kc", "uw", "un" and "sc".
#include <vector>

#include "engine/core/engine.hpp"

namespace nf {

class MapData;

class MapDataUnitTest : public MonoBehaviour {
public:
    std::vector<Handle<MapData>> listMap;

    void Start() override { TestAllMusicFileInMapData(); }
    void TestAllMusicFileInMapData();
    static void VisitFields(FieldVisitor& v, MapDataUnitTest& self);
};

class TestMap : public MonoBehaviour {
public:
    Handle<MapData> mapData;

    static TestMap* ins();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void VisitFields(FieldVisitor& v, TestMap& self);
};

class DebugList : public MonoBehaviour {
public:
    std::vector<Handle<SceneObject>> listTestObjects;

    void Start() override;
    static void NotDie(int value);
    static void UnlockStoryModeWeek(int week);
    static void UnlockNoteUpModeWeek(int week);
    static void SwapCharacter();
    static void VisitFields(FieldVisitor& v, DebugList& self);
};

void RegisterStageCheckComponents();

}  // namespace nf
