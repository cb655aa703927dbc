// A round plays on the test stage while one is set, and on its own stage otherwise.
#include <gtest/gtest.h>

#include "engine/store/prefs.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/round_fixture.hpp"
#include "gameplay/test_stage.hpp"

namespace nf::test {
namespace {

class TestStageRound : public RoundTest {
protected:
    void TearDown() override {
        TestStage::Set(Handle<MapData>());
        RoundTest::TearDown();
    }
};

TEST_F(TestStageRound, TheRoundCopiesTheTestStageInPlaceOfItsOwn) {
    // A stage the player chose does not take the tested stage's place.
    for (const char* chosen : {"", "night-stage"}) {
        SCOPED_TRACE(chosen);
        if (*chosen) PlayerPrefs::SetString("MAP-InUseCharacter", chosen);
        SceneObject* stage = SceneObject::Create("TestedStage");
        DontDestroyOnLoad(stage);
        TestStage::Set(stage->AddComponent<MapData>());
        LoadHeld(MakeChart(Singles(2, 1.0f, 0.5f)));
        ASSERT_TRUE(gc->mapData);
        EXPECT_NE(gc->mapData.get(), TestStage::Get()) << "a copy, not the tested stage itself";
        EXPECT_EQ(gc->mapData->gameObject()->name, "TestedStage");
        EXPECT_TRUE(gc->mapData->gameObject()->IsChildOf(gc->background.get()));
        EXPECT_EQ(gc->background->GetComponentsInChildren<MapData>(true).size(), 1u);
        Destroy(stage);
        TestStage::Set(Handle<MapData>());
        PlayerPrefs::DeleteAll();
        SetUp();
    }
}

TEST_F(TestStageRound, WithoutATestStageTheSongsOwnStageIsUsed) {
    LoadHeld(MakeChart(Singles(2, 1.0f, 0.5f)));
    ASSERT_TRUE(gc->mapData);
    EXPECT_NE(gc->mapData->gameObject()->name, "TestedStage");
}

}  // namespace
}  // namespace nf::test
