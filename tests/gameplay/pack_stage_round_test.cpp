// A song delivered in a week pack: the round stands on the pack's stage for the difficulty
// (or the plain one), and without that week's pack the player gets the popup that leads home
// while the round never starts.
#include <gtest/gtest.h>

#include "foundation/asset_delivery_download.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/round_fixture.hpp"
#include "platform/asset_pack_service.hpp"
#include "support/recording_shell_port.hpp"
#include "support/zip_writer.hpp"

namespace nf::test {
namespace {

// Writes small zip packs into the fixture's folder, loads one through the download service and
// opens the play scene on a song outside the build, to see which stage the round ends up with.
// SetUp points the pack service at the packs. Each test settles which pack is held before it opens
// the scene, because the stage is taken from that pack. A recording shell port stands in for the
// real shell, so popups and the way home can be read as plain fields.
constexpr const char* kSongId = "tidepool";
constexpr const char* kWeek = "week-shore";

class PackStageRound : public RoundTest {
protected:
    RecordingShellPort port;

    void SetUp() override {
        RoundTest::SetUp();
        ShellPort::Set(&port);  // the harness cleared the port the member registered
        const std::filesystem::path packs = dir / "packs";
        std::filesystem::create_directories(packs);
        // There is a plain map and a "-hard" one, and none for difficulty 0, so difficulties 0 and
        // 1 both end on the plain stage.
        WriteZip(packs / (std::string(kWeek) + ".zip"),
                 {{std::string(kSongId) + ".json", R"({"name": "ShoreStage", "components": [{"type": "MapData"}]})"},
                  {std::string(kSongId) + "-hard.json",
                   R"({"name": "ShoreStageHard", "components": [{"type": "MapData"}]})"}});
        // Its one entry belongs to no song used here: the pack itself loads, yet it has no map for
        // tidepool.
        WriteZip(packs / "week-other.zip", {{"elsewhere.json", R"({"name": "Elsewhere"})"}});
        AssetPackService::SetLocalPackFolder(packs);
    }

    // Holds the pack of `week`, as the song-start routines leave it.
    void HoldPack(const std::string& week) {
        Song s;
        s.weekId = week;
        AssetDeliveryDownload* loader = AssetDeliveryDownload::Instance();
        loader->LoadPack(s);
        // The load moves on only as frames are stepped. The limit of 60 makes a load that never
        // ends fail at the assertion below instead of hanging the test.
        for (int i = 0; i < 60 && !loader->isDone; ++i) h->Step(1);
        ASSERT_TRUE(loader->HasLoadedMap()) << week;
    }

    // Opens the play scene on the pack song at this difficulty.
    void OpenPackSong(int difficulty) {
        LevelController& lc = *LevelController::ins();
        Song s;
        s.id = s.fileId = s.songName = kSongId;
        s.weekId = kWeek;
        s.isIncludeInBuild = false;
        lc.listSong = {s};
        lc.currentSongId = 0;
        lc.gameDifficultMode = difficulty;
        ASSERT_TRUE(h->LoadScene("Game"));
        gc = FindObjectOfType<GameController>();
        ASSERT_NE(gc, nullptr);
        // The music carries its own preset chart and has to be in place before the frames below
        // are stepped.
        gc->musicController = std::make_shared<VirtualRoundMusic>();
        gc->musicController->presetChart = MakeChart(Singles(2, 1.0f, 0.5f));
        h->Step(10);
    }
};

TEST_F(PackStageRound, TheRoundTakesThePackStageOfItsDifficultyElseThePlainOne) {
    struct Row { int difficulty; const char* stage; };
    for (Row r : {Row{2, "ShoreStageHard"}, Row{1, "ShoreStage"}, Row{0, "ShoreStage"}}) {
        HoldPack(kWeek);
        OpenPackSong(r.difficulty);
        ASSERT_TRUE(gc->mapData) << r.difficulty;
        // rfind from position 0 can match only at the very start, so this compares a prefix and
        // lets the object's name carry a suffix.
        EXPECT_EQ(gc->mapData->gameObject()->name.rfind(r.stage, 0), 0u) << gc->mapData->gameObject()->name;
        EXPECT_TRUE(gc->mapData->gameObject()->IsChildOf(gc->background.get()));
        EXPECT_TRUE(port.popups.empty());
    }
}

TEST_F(PackStageRound, WithoutItsWeeksPackThePopupLeadsHomeAndTheRoundNeverStarts) {
    struct Row { const char* held; const char* why; };
    for (Row r : {Row{"", "no pack held"}, Row{"week-other", "another week's pack"}}) {
        // One port serves both rows, so the first row's popup would otherwise be counted again in
        // the second.
        port.popups.clear();
        port.sceneLoadingShown = false;
        if (*r.held) HoldPack(r.held);
        else AssetDeliveryDownload::Instance()->LoadPack(Song{});  // fails: nothing held
        h->Step(2);
        // Cleared after the pack load, so the message looked for below can only come from opening
        // the song.
        h->log.clear();
        OpenPackSong(1);
        ASSERT_EQ(port.popups.size(), 1u) << r.why;
        EXPECT_EQ(port.popups[0].title, "ERROR");
        EXPECT_EQ(port.popups[0].text, "Load assets fail, please back to home and try again!");
        EXPECT_EQ(port.popups[0].button, "Home");
        EXPECT_TRUE(h->log.contains(std::string("Map is not found from downloaded asset ") + kWeek)) << r.why;
        EXPECT_FALSE(gc->mapData) << r.why;
        EXPECT_FALSE(gc->isReady) << r.why;
        // With the audio released and 30 more frames stepped, only the absent map is left to hold
        // the round back.
        ReleaseAudio();
        h->Step(30);
        EXPECT_FALSE(gc->isPlaying()) << r.why;
        EXPECT_FALSE(port.sceneLoadingShown) << "nothing leaves before the button";
        port.popups[0].onButton();
        EXPECT_TRUE(port.sceneLoadingShown) << "the button leads home";
    }
}

TEST_F(PackStageRound, AShellWithoutPopupsGoesHomeAtOnce) {
    port.hasPopups = false;
    HoldPack("week-other");
    OpenPackSong(1);
    EXPECT_TRUE(port.popups.empty());
    // With no button to wait for, scene loading already shows when OpenPackSong returns.
    EXPECT_TRUE(port.sceneLoadingShown);
    EXPECT_FALSE(gc->isReady);
}

}  // namespace
}  // namespace nf::test
