#include "gameplay/round_music.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "gameplay/game_controller.hpp"
#include "progression/level_controller.hpp"

namespace nf {

void RoundMusic::Init(const Song& song, GameController* /*round*/) {
    if (presetChart) {
        clock.Init(song, *presetChart);
        return;
    }
    music::ChartSource source;
    LevelController* lc = LevelController::ins();
    source.difficulty = lc ? static_cast<int>(lc->gameDifficultMode) : 1;
    clock.Init(song, source);
}

void VirtualRoundMusic::Init(const Song& song, GameController* round) {
    RoundMusic::Init(song, round);
    round_ = round;
    float last = 0.0f;
    clock.levelData.ForEachGroup([&](const music::ChartGroup& g) { last = std::max(last, g.startTime + g.length); });
    length_ = song.endTime > 0.0f ? song.endTime : last + 2.0f;
    time_ = 0.0f;
    playing_ = false;
}

void VirtualRoundMusic::LoadMusic(const Song& /*song*/) {
    music::MusicClock::LogStartLoadMusic(Time::timeSinceLevelLoad);
    loading_ = true;
}

void VirtualRoundMusic::Step(float dt) {
    if (loading_) {
        if (loadFrames > 0) {
            --loadFrames;
        } else {
            loading_ = false;
            GameController* gc = round_.get();
            music::MusicClock::AudioLoadedHooks hooks;
            if (gc) {
                hooks.skipTime = [gc](float t) { gc->SkipTime(t); };
                hooks.startGame = [gc](int mode) { gc->startGame(mode); };
            }
            hooks.playerTime = [this] { return time_; };
            clock.OnSongAudioLoaded(length_, hooks);
        }
    }
    if (playing_) time_ += dt;
    music::ClockFrame frame;
    frame.musicTime = time_;
    frame.playerLength = length_;
    frame.sceneTime = Time::timeSinceLevelLoad;
    clock.Step(frame);
}

}  // namespace nf
