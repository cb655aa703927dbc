// The two-player song panel: side choice kept in the play context, markers and the
// upside-down character, play and hide.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/harness.hpp"
#include "engine/core/transform.hpp"
#include "modes/modes_registration.hpp"
#include "music/sound_registration.hpp"
#include "modes/two_vexler/two_player_song_detail.hpp"
#include "foundation/level_controller.hpp"

namespace nf {
namespace {

// Builds the song panel from inline scene JSON, shows it for a cell and reads the outcome from
// object activity, rotation and the shared LevelController. The cell derived here counts play
// requests in place of starting a song, so PlaySong can be checked through it. Components must be
// registered before the scene loads, and the LevelController created before its side choice is
// set; it is destroyed at the end so the choice does not leak into later tests.
class CountingCell : public TwoVexlerSongUI {
public:
    int plays = 0;
    void StartPlaySong() override { ++plays; }
};

// A half turn can read back as 180 or -180 degrees, so the absolute value is compared.
float ZTurn(HeadlessHarness& h, const char* path) {
    return std::fabs(h.Find(path)->transform()->localEulerAngles().z);
}

TEST(TwoPlayerPanel, SideChoiceMarkersAndRotation) {
    RegisterSoundAndStageComponents();
    RegisterModeComponents();
    HeadlessHarness h;
    LevelController::Create();
    h.LoadSceneJson(nlohmann::json::parse(R"({"objects": [{"name": "Panel", "components": [
        {"type": "TwoVexlerSongUIDetail", "container": "Panel/Box", "character1": "Panel/Box/C1",
         "character2": "Panel/Box/C2", "selectCharacter1": "Panel/Box/M1", "selectCharacter2": "Panel/Box/M2"}],
        "children": [{"name": "Box", "active": false, "children": [
            {"name": "C1"}, {"name": "C2"}, {"name": "M1"}, {"name": "M2"}]}]}]})"));
    TwoVexlerSongUIDetail* panel = TwoVexlerSongUIDetail::ins();
    ASSERT_NE(panel, nullptr);
    auto* cell = SceneObject::Create("Cell")->AddComponent<CountingCell>();
    cell->song.myCharacterIcon = "icons/hero";
    cell->song.opCharacterIcon = "icons/rival";

    LevelController::ins()->isSelectPlayer1 = false;   // kept from the last two-player round
    panel->Show(cell);
    EXPECT_TRUE(h.IsActive("Panel/Box"));
    EXPECT_EQ(panel->character1Sprite, "icons/hero");
    EXPECT_EQ(panel->character2Sprite, "icons/rival");
    EXPECT_FALSE(h.IsActive("Panel/Box/M1"));
    EXPECT_TRUE(h.IsActive("Panel/Box/M2"));
    // The character that is not chosen is the one upside down: with the second chosen, C1 turns by
    // 180 and C2 stands upright.
    EXPECT_NEAR(ZTurn(h, "Panel/Box/C1"), 180.f, 1e-3f);
    EXPECT_NEAR(ZTurn(h, "Panel/Box/C2"), 0.f, 1e-3f);

    panel->SelectCharacter1();
    EXPECT_TRUE(LevelController::ins()->isSelectPlayer1);
    EXPECT_TRUE(h.IsActive("Panel/Box/M1"));
    EXPECT_FALSE(h.IsActive("Panel/Box/M2"));
    EXPECT_NEAR(ZTurn(h, "Panel/Box/C1"), 0.f, 1e-3f);
    EXPECT_NEAR(ZTurn(h, "Panel/Box/C2"), 180.f, 1e-3f);

    panel->SelectCharacter2();
    EXPECT_FALSE(LevelController::ins()->isSelectPlayer1);
    panel->PlaySong();
    EXPECT_EQ(cell->plays, 1);
    panel->Hide();
    EXPECT_FALSE(h.IsActive("Panel/Box"));
    LevelController::Destroy();
}

}  // namespace
}  // namespace nf
