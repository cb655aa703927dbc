#pragma once
// A free-play round whose end is met as the player meets it: a recording shell port,
// scripted adverts, and the scenes a way out of the round can load.
#include <optional>

#include "foundation/game_static.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "gameplay/game_over_controller.hpp"
#include "gameplay/result_screens.hpp"
#include "gameplay/revive_screens.hpp"
#include "support/bot_driver.hpp"
#include "gameplay/round_fixture.hpp"
#include "services/ads_manager.hpp"
#include "support/recording_shell_port.hpp"


namespace nf::test {

using GS = GameController::GameState;
using Ads = ScriptedAdsManager;

class RoundEndTest : public RoundTest {
protected:
    Ads* ads = nullptr;
    std::optional<RecordingShellPort> shell;   // what the round asks of the overlays

    void SetUp() override {
        RoundTest::SetUp();
        shell.emplace();
        auto scripted = std::make_unique<Ads>();
        ads = scripted.get();
        AdsManager::SetInstance(std::move(scripted));
        UseMarkerScenes();
    }

    // A free-play round that plays, then loses at the music time.
    void LoseAt(float musicTime) {
        Load(MakeChart(Singles(4, 30.0f, 0.5f)));
        StepUntilPlaying();
        ASSERT_TRUE(gc->isPlaying());
        gc->musicController->SetTimePlayMusic(musicTime);
        gc->PreGameOver();
    }
    void NoBoosterLeft() {
        BoostEffectState::isHealthBoost = BoostEffectState::isGhostTapBoost = BoostEffectState::isLuckyStarBoost = true;
    }
    ReplayGame& Replay() { return *gc->gameUI->gReplayScreen->GetComponent<ReplayGame>(); }
    bool Active(const Handle<SceneObject>& obj) { return obj && obj->activeSelf(); }
    float Health() { return gc->GetHealthBar()->currentHealth; }
    float MaxHealth() { return gc->GetHealthBar()->MAX_HEALTH; }

    // A playing round of the song `current` of `list` (id, week), in `mode`.
    void LoadList(const std::vector<std::pair<std::string, int>>& list, int current, GameMode mode) {
        Load(MakeChart(Singles(2, 3.0f, 0.5f)));
        LevelController& lc = *LevelController::ins();
        const Song base = lc.listSong.front();
        lc.listSong.clear();
        for (const auto& [id, week] : list) {
            Song s = base;
            s.id = s.fileId = s.songName = id;
            s.week = week;
            lc.listSong.push_back(s);
        }
        lc.currentSongId = current;
        lc.gameMode = mode;
        StepUntilPlaying();
        ASSERT_TRUE(gc->isPlaying());
    }
    void Unlock(const std::string& id) { GameStatic::setSongStatus(LevelController::ins()->GetSongIdKey(id), 1); }
    void Lock(const std::string& id) {
        GameStatic::setSongStatus(LevelController::ins()->GetSongIdKey(id), 0);
        for (Song& s : LevelController::ins()->listSong)
            if (s.id == id) {
                s.IsOnline = true;
                s.costAds = 3;
                s.unlock = false;
            }
    }
    JMBGameResult& Result() { return *gc->gameUI->gGameResult->GetComponent<JMBGameResult>(); }
    GameOverController& Over() { return *gc->gameUI->gGameOver->GetComponent<GameOverController>(); }

    // Ends the song and lets the result screen set itself up.
    void FinishSong() {
        gc->EndSong();
        h->Step(2);
        ASSERT_EQ(gc->gameUI->screen, GameUI::Screen::Result);
    }
};

}  // namespace nf::test
