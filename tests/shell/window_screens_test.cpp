// The round's screens in the player's app window (SDL dummy driver, software renderer), each
// reached by keys and clicks pushed into the window's queue: the pause panel, the revive
// offer, game over, the result and the week clear. Each frame is kept as a screenshot in the
// test's folder, and the panel's and its buttons' colours are read back from the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui.hpp"
#include "foundation/game_static.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "gameplay/result_screens.hpp"
#include "shell/window_round_fixture.hpp"

namespace nf::test {
namespace {

struct Rgb {
    int r, g, b;
};

class WindowScreensTest : public WindowRoundFixture {
protected:
    // The player's app on the play scene, playing song `current` of `list` (id, week).
    void Open(const std::vector<std::pair<std::string, int>>& list, int current, GameMode mode) {
        LevelController& lc = *LevelController::ins();
        lc.listSong.clear();
        for (const auto& [id, week] : list) {
            Song s;
            s.id = s.fileId = s.songName = id;
            s.singer = "Notefall Band";
            s.week = week;
            lc.listSong.push_back(s);
        }
        lc.currentSongId = current;
        lc.gameMode = mode;
        for (const auto& entry : list) GameStatic::setSongStatus(lc.GetSongIdKey(entry.first), 1);
        OpenApp(MakeChart(Singles(4, 30.0f, 0.5f)));
        if (HasFatalFailure() || IsSkipped()) return;
        StepUntilPlayingInWindow();
    }

    void PressKey(SDL_Keycode key) {
        driver->Key(key, true);
        driver->Step();
        driver->Key(key, false);
        driver->Step();
    }

    // A point of a widget of the scene, in window pixels: its centre, or a few pixels in from
    // its left edge (off a centred label).
    glm::vec2 PixelOf(const std::string& path, bool leftEdge = false) {
        SceneObject* o = SceneObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        const Rect r = o->rectTransform()->worldRect();
        return driver->WindowPixel(leftEdge ? glm::vec2{r.x + 8.0f, r.center().y} : r.center());
    }

    void Click(const std::string& path) {
        const glm::vec2 at = PixelOf(path);
        driver->Mouse(at, true);
        driver->Step();
        driver->Mouse(at, false);
        driver->Step();
    }

    // Keeps the window as `name`.png and checks the colour just inside each widget's left edge.
    void ExpectColours(const std::string& name, const std::vector<std::pair<std::string, Rgb>>& widgets) {
        driver->Step();
        app->window().SaveScreenshot((dir / (name + ".png")).string());
        if (const char* keep = std::getenv("NF_VISUAL_SHOTS")) app->window().SaveScreenshot(std::string(keep) + "/" + name + ".png");
        auto img = app->window().renderer().ReadPixels();
        ASSERT_TRUE(img.has_value());
        for (const auto& [path, want] : widgets) {
            SCOPED_TRACE(name + ": " + path);
            const glm::vec2 at = PixelOf(path, true);
            const auto p = img->At(int(at.x), int(at.y));
            EXPECT_NEAR(int(p.r), want.r, 12);
            EXPECT_NEAR(int(p.g), want.g, 12);
            EXPECT_NEAR(int(p.b), want.b, 12);
        }
    }

    bool Shown(const std::string& path) {
        SceneObject* o = SceneObject::Find(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(WindowScreensTest, PauseReviveOfferAndGameOverByKeysAndClicks) {
    PlayerProfilePrefs::SetGamePlayCount(10);
    Open({{"one", 1}}, 0, GameMode::FreePlay);
    if (HasFatalFailure() || IsSkipped()) return;
    PressKey(SDLK_ESCAPE);
    ASSERT_TRUE(Shown("PausePanel"));
    EXPECT_TRUE(gc->gameState == GameController::GameState::PAUSE);
    ExpectColours("pause_panel", {{"PausePanel/Panel", {0x1B, 0x2A, 0x41}},
                                  {"PausePanel/Panel/Play", {0x2E, 0xC4, 0xB6}},
                                  {"PausePanel/Panel/Exit", {0xE7, 0x1D, 0x36}}});
    Click("PausePanel/Panel/Play");
    EXPECT_FALSE(Shown("PausePanel"));
    for (int i = 0; i < 60 * 6 && !gc->isPlaying(); ++i) driver->Step();
    ASSERT_TRUE(gc->isPlaying());

    gc->PreGameOver();   // the health has run out early in the song: the free offer
    driver->Step(2);
    ASSERT_TRUE(Shown("ReplayScreen"));
    EXPECT_TRUE(Shown("ReplayScreen/Panel/FreeRevive"));
    EXPECT_FALSE(Shown("ReplayScreen/Panel/Revive"));
    ExpectColours("revive_offer", {{"ReplayScreen/Panel", {0x3D, 0x1F, 0x5C}},
                                   {"ReplayScreen/Panel/FreeRevive", {0x2E, 0xC4, 0xB6}},
                                   {"ReplayScreen/Panel/Skip", {0x5C, 0x67, 0x7D}}});
    PressKey(SDLK_ESCAPE);   // declines
    ASSERT_TRUE(Shown("GameOver"));
    EXPECT_FALSE(Shown("ReplayScreen"));
    ExpectColours("game_over", {{"GameOver/Panel", {0x5C, 0x1A, 0x1B}},
                                {"GameOver/Panel/Replay", {0x2E, 0xC4, 0xB6}},
                                {"GameOver/Panel/Home", {0x5C, 0x67, 0x7D}}});
    // No booster offer holds the replay.
    BoostEffectState::isHealthBoost = BoostEffectState::isGhostTapBoost = BoostEffectState::isLuckyStarBoost = true;
    Handle<GameController> old = gc;
    Click("GameOver/Panel/Replay");
    for (int i = 0; i < 60 * 5 && old.alive(); ++i) driver->Step();
    EXPECT_FALSE(old.alive()) << "Replay left the round for a fresh one";
}

TEST_F(WindowScreensTest, ResultAndWeekClearByClickAndKey) {
    Open({{"one", 1}, {"two", 1}, {"three", 2}}, 1, GameMode::StoryMode);
    if (HasFatalFailure() || IsSkipped()) return;
    gc->EndSong();   // the song's end is the music clock's: here it comes at once
    driver->Step(60 * 5);   // the whole reveal
    ASSERT_TRUE(Shown("Result"));
    auto* result = SceneObject::Find("Result")->GetComponent<JMBGameResult>();
    ASSERT_TRUE(result->isShown);
    EXPECT_EQ(result->revealed.substr(0, 30), "Notefall Band - two - normal\nS");
    EXPECT_TRUE(Shown("Result/Panel/Next"));
    EXPECT_FALSE(Shown("Result/Panel/Home"));
    ExpectColours("result", {{"Result/Panel", {0x12, 0x35, 0x5B}},
                             {"Result/Panel/Next", {0x3A, 0x86, 0xFF}}});
    Click("Result/Panel/Next");
    driver->Step(60 * 4);
    ASSERT_TRUE(Shown("WeekClear"));
    EXPECT_FALSE(Shown("Result"));
    EXPECT_TRUE(Shown("WeekClear/Panel/UnlockWeek"));
    ExpectColours("week_clear", {{"WeekClear/Panel", {0x1E, 0x4D, 0x2B}},
                                 {"WeekClear/Panel/UnlockWeek", {0x2D, 0x6A, 0x4F}},
                                 {"WeekClear/Panel/Continue", {0x3A, 0x86, 0xFF}}});
    Handle<GameController> old = gc;
    PressKey(SDLK_RETURN);
    for (int i = 0; i < 60 * 5 && old.alive(); ++i) driver->Step();
    EXPECT_FALSE(old.alive()) << "the week clear's continue started the next week";
}

}  // namespace
}  // namespace nf::test
