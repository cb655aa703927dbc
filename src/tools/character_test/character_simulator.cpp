/*
 * Runs a song on the frame clock instead of audio and builds the score line shown during it. Init
 * and LoadMusic derive the end time from the chart, Step adds frame time to simulatedTime while
 * playing, and CheckEndSong compares the two and stops the clock. The display half only reads the
 * game and level controllers and rebuilds its text.
 */
#include "tools/character_test/character_simulator.hpp"

#include <charconv>
#include <cmath>

#include "foundation/level_controller.hpp"
#include "foundation/string_utils.hpp"
#include "gameplay/game_controller.hpp"

namespace nf {

std::optional<float> CharacterSimulatorMusicController::EndTimeOf(const music::LevelData& chart) {
    // back() on an empty vector is undefined, so each level is tested before it is entered. A last
    // group starting at 12.0 with length 0.5 gives 12.0 + 0.5 + 1.0 = 13.5.
    if (chart.segments.empty()) return std::nullopt;
    const auto& rows = chart.segments.back().notes;
    if (rows.empty() || rows.back().empty()) return std::nullopt;
    const music::ChartGroup& g = rows.back().front();
    return g.startTime + g.length + kEndTail;
}

void CharacterSimulatorMusicController::Init(const Song& song, IMusicRound* round) {
    MusicController::Init(song, round);
    endTime_ = EndTimeOf(clock().levelData);
    if (!endTime_)
        Debug::LogWarning("CharacterSimulator: the chart of \"" + song.id +
                          "\" has no rows in its last segment; the song has no end time");
    clock().totalTime = endTime_.value_or(0.0f);
}

float CharacterSimulatorMusicController::GetTotalTimePlay() { return endTime_.value_or(0.0f); }

void CharacterSimulatorMusicController::LoadMusic(Song&) {
    // The chart may have been swapped after Init (a preset chart): the end follows it.
    endTime_ = EndTimeOf(clock().levelData);
    // Zero also stands for a missing end time; CheckEndSong tests endTime_ itself, so such a song
    // does not end at once.
    clock().totalTime = endTime_.value_or(0.0f);
    SetCanStartGame(true);
    SetCanGenerateNextNote(true);
    Debug::Log("SongAudioLoadFinished");
    if (IMusicRound* r = gameController()) r->startGame(1);
    clock().musicBeatCount = 0;
    clock().levelBeatCount = 0;
}

void CharacterSimulatorMusicController::Step() {
    MusicController::Step();
    if (isSimulating) simulatedTime += Time::deltaTime;
}

bool CharacterSimulatorMusicController::CheckEndSong() {
    // Strictly past the end: with an end of 13.5, a clock at exactly 13.5 plays on.
    if (!endTime_ || !(simulatedTime > *endTime_)) return false;
    PauseMusic();
    return true;
}

namespace {
// The shortest text that reads back as the same float ("97.5", "100").
std::string ShortFloat(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
// At most one decimal, no trailing zero ("1.5", "2").
std::string OneDecimal(float v) {
    // Halves round away from zero before printing, so 1.25 becomes "1.3".
    const double r = std::round(static_cast<double>(v) * 10.0) / 10.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", r);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}
}  // namespace

std::string CharacterTestGameUI::ScoreLine(const std::string& songName, float speedRate, long long score,
                                           float accuracy) {
    return songName + " | Speed:x" + OneDecimal(speedRate) + "\n Score:" +
           StringUtils::getNumberDot(static_cast<double>(score)) + " | Accuracy:" + ShortFloat(accuracy) + "%";
}

void CharacterTestGameUI::UpdateScoreInfo() {
    GameController* gc = GameController::THIS.get();
    if (!gc) return;
    const LevelController* lc = LevelController::ins();
    // Added as long long; without a level controller the first part counts as 0.
    const long long running = static_cast<long long>(lc ? lc->currentScore : 0) + gc->score;
    const std::string name = lc ? lc->GetCurrentSong().songName : std::string();
    textInfo = ScoreLine(name, gc->GetSpeedRate(), running, gc->GetAccuracy());
}

}  // namespace nf
