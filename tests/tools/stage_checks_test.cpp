// Stage checks: the clip-name check of stages, the debug console's commands and the test
// stage every later round plays on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/harness.hpp"
#include "engine/core/process_state.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/foundation_fixture.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/test_stage.hpp"
#include "tools/debug_console.hpp"
#include "tools/stage_checks.hpp"

namespace nf::test {
namespace {

// Runs the checks without a full round: the stages are bare objects with a MapData, and frames
// pass when a test steps the harness.
class StageChecksTest : public FoundationTest {
protected:
    std::unique_ptr<HeadlessHarness> h;
    void SetUp() override {
        FoundationTest::SetUp();
        ProcessState::ResetAll();
        // Registered after the reset and before the harness exists, so that the component type is
        // known once scene objects are made.
        ComponentRegistry::Register<MapData>();
        h = std::make_unique<HeadlessHarness>();
    }
    void TearDown() override {
        h.reset();
        // A static flag that the kc command changes; put back by hand so that the next test starts
        // with a player who can die.
        GameController::notDie = false;
        ProcessState::ResetAll();
        FoundationTest::TearDown();
    }

    static AssetRef<AudioClip> Clip(const char* name) {
        // A null name stands for a stage with no clip assigned, which is different from a clip
        // with a wrong name.
        if (!name) return {};
        // Sixteen mono samples are enough, as the stage check looks at the clip's name.
        return AssetRef<AudioClip>(AudioClip::Create(name, 16, 1, 44100));
    }
    MapData* StageNamed(const std::string& name, const char* inst, const char* voice) {
        auto* stage = SceneObject::Create(name)->AddComponent<MapData>();
        stage->musicInst = Clip(inst);
        stage->musicVoice = Clip(voice);
        return stage;
    }
};

TEST_F(StageChecksTest, ClipNamesAreCheckedAgainstTheStageName) {
    struct Case {
        const char* stage;
        const char* inst;
        const char* voice;
        std::vector<std::string> errors;
    };
    // The part of the clip name before the underscore must occur in the stage name, ignoring case:
    // hilltop_Inst gives hilltop, found in Week1-Hilltop, while sunny is not in Sunrise2. A stage
    // needs an instrumental clip, but one without a voice clip passes.
    const Case cases[] = {
        {"Week1-Hilltop", "hilltop_Inst", "Hilltop_Voices", {}},
        {"Sunrise", "sunrise", nullptr, {}},   // no underscore: the whole name
        {"Lonely", nullptr, "lonely_Voices", {"Chua gan file nhac cho map Lonely"}},
        {"Moonlit", "harbor_Inst", nullptr, {"File nhac inst gan vao map bi sai ten Moonlit"}},
        {"Sunrise2", "sunny", "rival_Voices",
         {"File nhac inst gan vao map bi sai ten Sunrise2", "File nhac voice gan vao map bi sai ten Sunrise2"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto* check = SceneObject::Create("Check")->AddComponent<MapDataUnitTest>();
        // The second entry is an empty handle, which must be passed over without an error of its
        // own.
        check->listMap = {Handle<MapData>(StageNamed(c.stage, c.inst, c.voice)), Handle<MapData>()};
        check->TestAllMusicFileInMapData();
        std::vector<std::string> errors;
        for (const LogEntry& e : log.entries())
            if (e.level == LogLevel::Error) errors.push_back(e.text);
        // The whole list is compared, so an additional error fails too, and the instrumental's
        // error has to come before the voice's.
        EXPECT_EQ(errors, c.errors) << c.stage;
        EXPECT_TRUE(log.contains("TestAllMusicFileInMapData"));
    }
}

TEST_F(StageChecksTest, TheDebugListHidesItsObjectsAndBindsFourCommands) {
    SceneObject* probe = SceneObject::Create("Probe");
    auto* list = SceneObject::Create("Debug")->AddComponent<DebugList>();
    // An empty handle beside the real object: hiding the list must cope with both.
    list->listTestObjects = {probe, Handle<SceneObject>()};
    h->Step(1);
    EXPECT_FALSE(probe->activeSelf());
    std::vector<std::pair<std::string, std::string>> commands;
    for (const auto& c : DebugConsole::Commands()) commands.emplace_back(c.name, c.description);
    // Names, descriptions and their order are all part of the comparison.
    EXPECT_EQ(commands, (std::vector<std::pair<std::string, std::string>>{{"kc", "Khong chet"},
                                                                          {"sc", "Swap Character"},
                                                                          {"un", "Unlock Note Up Mode"},
                                                                          {"uw", "Unlock Story Mode"}}));
}

TEST_F(StageChecksTest, ConsoleCommandsParseTheirArgumentAndRefuseBadOnes) {
    SceneObject::Create("Debug")->AddComponent<DebugList>();
    h->Step(1);
    struct Case {
        const char* line;
        bool ran;
        bool notDie;
    };
    // The cases share one flag, so their order counts: a refused line must leave the value of the
    // line before, as "kc ten" keeps the true set by "kc 5". Only -1 turns the flag off; 0 and 5
    // turn it on. Spaces around the number are accepted, fractions are not. make_pair takes the
    // flag by reference, so it is read after Execute has run.
    for (const Case& c : {Case{"kc -1", true, false}, Case{"kc 0", true, true}, Case{"kc  -1 ", true, false},
                          Case{"kc 5", true, true}, Case{"kc ten", false, true}, Case{"kc", false, true},
                          Case{"kc 1.5", false, true}, Case{"zz 1", false, true}})
        EXPECT_EQ(std::make_pair(DebugConsole::Execute(c.line), GameController::notDie), std::make_pair(c.ran, c.notDie))
            << c.line;

    // Created after the kc lines, which work without it; sc needs it, since the flag it flips
    // lives here.
    LevelController& context = LevelController::Create();
    EXPECT_TRUE(DebugConsole::Execute("uw 3"));
    EXPECT_TRUE(DebugConsole::Execute("un 2"));
    EXPECT_EQ(PlayerPrefs::GetInt("current-week-unlock"), 3);
    // The two unlock keys differ only by the trailing underscore: un writes this one and uw the
    // one without it.
    EXPECT_EQ(PlayerPrefs::GetInt("current-week-unlock_"), 2);
    EXPECT_TRUE(DebugConsole::Execute("sc"));
    EXPECT_TRUE(context.isSwapCharacter);
    // The command takes no argument and flips the flag, so a second call restores it.
    EXPECT_TRUE(DebugConsole::Execute("sc"));
    EXPECT_FALSE(context.isSwapCharacter);
}

TEST_F(StageChecksTest, ATestMapWithoutAStageChangesNothing) {
    SceneObject::Create("Tester")->AddComponent<TestMap>();
    // Two frames, the number the test with a stage needs to reach its scene; here neither a test
    // stage nor a level controller may appear.
    h->Step(2);
    EXPECT_EQ(TestStage::Get(), nullptr);
    EXPECT_EQ(LevelController::ins(), nullptr);
}

TEST_F(StageChecksTest, ATestMapStartsFreePlayOnItsStageAndKeepsItForLaterRounds) {
    SceneObject* tester = SceneObject::Create("Tester");
    MapData* stage = StageNamed("Moonlit", "moonlit_Inst", nullptr);
    stage->gameObject()->SetParent(tester);
    auto* first = tester->AddComponent<TestMap>();
    first->mapData = stage;
    // The instance is set as soon as the component is added, before a frame has run.
    EXPECT_EQ(TestMap::ins(), first);

    auto* second = SceneObject::Create("Second")->AddComponent<TestMap>();
    EXPECT_EQ(TestMap::ins(), first) << "a second test map removes itself";
    (void)second;
    // The first frame sets the test stage and free play and removes the second map's object; the
    // scene change shows only after the next frame.
    h->Step(1);
    EXPECT_EQ(TestStage::Get(), stage);
    ASSERT_NE(LevelController::ins(), nullptr);
    EXPECT_EQ(LevelController::ins()->gameMode, GameMode::FreePlay);
    EXPECT_EQ(SceneObject::Find("Second"), nullptr);
    h->Step(1);
    EXPECT_EQ(SceneManager::activeSceneName(), LevelController::GetSceneGameName());
    EXPECT_EQ(TestStage::Get(), stage) << "the test stage survives the scene change";
}

}  // namespace
}  // namespace nf::test
