#pragma once
// The pieces of the character-test simulator that belong to the tools:
//
// CharacterSimulatorMusicController, a music clock with no audio: its time runs with the
// frame clock while it plays, and the song ends one second after the start and length of the
// first group of the chart's last row. A chart without rows has no end time: the song never
// ends by itself (logged once at Init).
//
// CharacterTestGameUI, the round's heads-up display with its own score line:
// "<song> | Speed:x<rate>\n Score:<score> | Accuracy:<accuracy>%".
#include <limits>
#include <optional>
#include <string>

#include "gameplay/game_ui.hpp"
#include "music/music_controller.hpp"

namespace nf {

class CharacterSimulatorMusicController : public MusicController {
public:
    static constexpr float kEndTail = 1.0f;

    float simulatedTime = 0.0f;
    bool isSimulating = false;

    static void VisitFields(FieldVisitor& v, CharacterSimulatorMusicController& s) { MusicController::VisitFields(v, s); }

    void Init(const Song& song, IMusicRound* round) override;
    void LoadMusic(Song& song) override;
    float GetCurrentTimePlay() override { return simulatedTime; }
    float GetTotalTimePlay() override;
    void SetTimePlayMusic(float t) override { simulatedTime = t; }
    void PlayMusic() override { isSimulating = true; }
    void PauseMusic() override { isSimulating = false; }
    bool CheckEndSong() override;

    // The end time of a chart: the last row's first group's start + length + kEndTail;
    // nullopt when the chart has no rows.
    static std::optional<float> EndTimeOf(const music::LevelData& chart);

protected:
    void Step() override;

private:
    std::optional<float> endTime_;
};

class CharacterTestGameUI : public GameUI {
public:
    static void VisitFields(FieldVisitor& v, CharacterTestGameUI& s) { GameUI::VisitFields(v, s); }
    void UpdateScoreInfo() override;

    // The score line from its figures.
    static std::string ScoreLine(const std::string& songName, float speedRate, long long score, float accuracy);
};

}  // namespace nf
