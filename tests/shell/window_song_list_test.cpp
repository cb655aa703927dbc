// The free-play list in the real window: SDL wheel, drag and click events pushed into the
// window's queue scroll it to known rows and start the clicked song; pixel checks of the rows.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "../engine/sdl_test_support.hpp"
#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_input.hpp"
#include "engine/store/prefs.hpp"
#include "engine/ui/ui.hpp"
#include "foundation/game_static.hpp"
#include "foundation/level_controller.hpp"
#include "progression/list_song_controller.hpp"
#include "progression/song_list_view.hpp"
#include "progression/song_ui.hpp"
#include "shell/window_events.hpp"

namespace nf::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kViewTop = 930.0f;   // game pixels: a 900 tall view centred in 960
constexpr float kRow = ListSongController::kSongRowHeight;

class WindowSongList : public ::testing::Test {
protected:
    std::unique_ptr<SdlApp> app;
    std::unique_ptr<WindowEvents> events;
    std::filesystem::path prefs;
    SongListView view;

    void SetUp() override {
        ProcessState::ResetAll();
        std::string error;
        app = SdlApp::Create(HiddenTestWindow(), &error);
        if (!app) GTEST_SKIP() << "no window: " << error;
        events = std::make_unique<WindowEvents>(*app, kDt);
        prefs = std::filesystem::temp_directory_path() / ("window_song_list_" + std::to_string(::getpid()) + ".sqlite");
        std::filesystem::remove(prefs);
        ASSERT_TRUE(PlayerPrefs::Open(prefs));
        LevelController& lc = LevelController::Create();
        for (int i = 0; i < 40; ++i) {
            Song s;
            s.id = "song" + std::to_string(i);
            s.songName = "Song " + std::to_string(i);
            s.week = i / 4;
            lc.songData.listSong.push_back(s);
        }
        lc.PrepareListSong();
        lc.SetGameMode(GameMode::FreePlay);
        for (int i = 0; i < 40; i += 2) GameStatic::setSongStatus("song" + std::to_string(i), 1);   // even rows open
        SceneObject* canvas = SceneObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        view = BuildSongListView(canvas, {0, 0}, {500, 900});
        view.scroll->scrollSensitivity = kRow;   // one row per wheel step
        view.scroll->inertia = false;
        view.controller->currentTab = ListSongController::ALL_SONGS;
        Step(3);
    }
    void TearDown() override {
        if (!app) return;
        LevelController::Destroy();
        PlayerPrefs::Close();
        events.reset();
        app.reset();
        ProcessState::ResetAll();
        std::filesystem::remove(prefs);
    }

    void Step(int frames = 1) { events->Step(frames); }
    // Pointer, button and wheel at a point of the game area (pixels, origin bottom-left).
    void Motion(glm::vec2 game) { events->Motion(events->WindowPixel(game)); }
    void Button(glm::vec2 game, bool down) { events->Mouse(events->WindowPixel(game), down); }
    void Wheel(glm::vec2 game, int steps) {
        events->Wheel(events->WindowPixel(game), steps);
        Step(2);
    }
    // The view follows from the frame the drag starts: the first step only starts it.
    static constexpr int kDragSteps = 7;
    void Drag(glm::vec2 from, glm::vec2 to) {
        Motion(from);
        Button(from, true);
        Step();
        for (int i = 1; i <= kDragSteps; ++i) {
            Motion(from + (to - from) * (float(i) / float(kDragSteps)));
            Step();
        }
        Button(to, false);
        Step(2);
    }
    // The cell background of the row at the top of the view (below its texts).
    render::Image::Pixel TopRowBackground(int rowsDown = 0) {
        auto shot = app->window().renderer().ReadPixels();
        EXPECT_TRUE(shot.has_value());
        if (!shot) return {};
        return AtGame(*shot, 270, int(kViewTop - kRow * float(rowsDown) - 275.0f));
    }
    static std::string Show(render::Image::Pixel p) {
        return "pixel " + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
    }
    static bool IsColor(render::Image::Pixel p, Color c) {
        return Near(p, int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f), 3);
    }
};

TEST_F(WindowSongList, WheelAndDragScrollToKnownRowsAndAClickPlaysThatRow) {
    // The list opens one row below where it was left (row 0 at creation).
    EXPECT_EQ(view.list->StartDataIndex(), 1);
    EXPECT_TRUE(IsColor(TopRowBackground(0), SongListColors::kLockedCell)) << Show(TopRowBackground(0));
    EXPECT_TRUE(IsColor(TopRowBackground(1), SongListColors::kUnlockedCell)) << Show(TopRowBackground(1));

    Wheel({270, 480}, -3);   // three steps towards the player: three rows down
    EXPECT_EQ(view.list->StartDataIndex(), 4);
    EXPECT_NEAR(view.list->ScrollPosition(), 4 * kRow, 1.0f);
    EXPECT_TRUE(IsColor(TopRowBackground(0), SongListColors::kUnlockedCell)) << "row 4 at the top";

    Wheel({270, 480}, 1);
    EXPECT_NEAR(view.list->ScrollPosition(), 3 * kRow, 1.0f);
    EXPECT_TRUE(IsColor(TopRowBackground(0), SongListColors::kLockedCell)) << "row 3 at the top";

    Wheel({20, 20}, -3);   // outside the list: nothing moves
    EXPECT_NEAR(view.list->ScrollPosition(), 3 * kRow, 1.0f);

    Drag({270, 150}, {270, 150 + 2 * kRow * kDragSteps / (kDragSteps - 1)});   // up by two rows
    EXPECT_NEAR(view.list->ScrollPosition(), 5 * kRow, 2.0f);
    EXPECT_EQ(view.list->StartDataIndex(), 5);

    const glm::vec2 secondRow{270, kViewTop - kRow - 150};   // row 6
    for (int click = 0; click < 2; ++click) {   // a double click
        Motion(secondRow);
        Button(secondRow, true);
        Step();
        Button(secondRow, false);
        Step();
    }
    EXPECT_EQ(view.sequence->starts(), 1);
    EXPECT_EQ(LevelController::ins()->GetCurrentSong().id, "song6");
    EXPECT_EQ(LevelController::ins()->gameMode, GameMode::FreePlay);
}

}  // namespace
}  // namespace nf::test
