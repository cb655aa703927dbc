/*
 * Offers the round two music sources. The silent one advances its own position and feeds its clock
 * each step; its LoadMusic only raises a flag, and Step later reports the audio as ready. The
 * other forwards to the scene's MusicController through a handle that is looked up again on each
 * call, with neutral answers once the component is gone. For both, Init must come before
 * LoadMusic.
 */
#include "gameplay/round_music.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "gameplay/game_controller.hpp"
#include "music/music_controller.hpp"
#include "music/music_player.hpp"
#include "foundation/level_controller.hpp"

namespace nf {

// ---- the silent player ----

void VirtualRoundMusic::Init(const Song& song, GameController* round) {
    if (presetChart) {
        clock_.Init(song, *presetChart);
    } else {
        music::ChartSource source;
        LevelController* lc = LevelController::ins();
        source.difficulty = lc ? lc->gameDifficultMode : 1;
        clock_.Init(song, source);
    }
    round_ = round;
    float last = 0.0f;
    clock_.levelData.ForEachGroup([&](const music::ChartGroup& g) { last = std::max(last, g.startTime + g.length); });
    // With no end time set, a last group starting at 58 s and lasting 1.5 s gives 61.5 s; a chart
    // without groups gives 2 s.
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
            // With loadFrames at 2, two steps count down and the third reports ready. The count is
            // used up, so a later load is ready on its next step unless it is set again.
            --loadFrames;
        } else {
            // Cleared before the hooks run, so that a LoadMusic called from inside one is not
            // wiped out afterwards.
            loading_ = false;
            music::MusicClock::AudioLoadedHooks hooks;
            // The hooks hold a handle, not a pointer, so they do nothing once the round is
            // destroyed.
            Handle<GameController> round = round_;
            hooks.skipTime = [round](float t) {
                if (GameController* gc = round.get()) gc->SkipTime(t);
            };
            hooks.startGame = [round](int mode) {
                if (GameController* gc = round.get()) gc->startGame(mode);
            };
            // Reads the position at the time of the call, so a skip made just before is seen.
            hooks.playerTime = [this] { return time_; };
            clock_.OnSongAudioLoaded(length_, hooks);
        }
    }
    // Comes after the loading part, so a PlayMusic made by the start hook already moves the
    // position in this step. While paused the clock is still stepped, with an unchanged music
    // time.
    if (playing_) time_ += dt;
    music::ClockFrame frame;
    frame.musicTime = time_;
    frame.playerLength = length_;
    frame.sceneTime = Time::timeSinceLevelLoad;
    clock_.Step(frame);
}

bool VirtualRoundMusic::CheckEndSong(float frameTime) {
    if (!clock_.CheckEndSong(time_, length_, frameTime)) return false;
    playing_ = false;
    return true;
}

// ---- the scene's music component ----

ComponentRoundMusic::ComponentRoundMusic(MusicController* component) : mc_(component) {}

MusicController* ComponentRoundMusic::component() const { return mc_.get(); }

music::MusicClock& ComponentRoundMusic::Clock() {
    MusicController* mc = mc_.get();
    // The fallback keeps the returned reference valid, but it is a separate clock: values set on
    // it do not reach the component's.
    return mc ? mc->clock() : fallback_;
}

void ComponentRoundMusic::Init(const Song& song, GameController* round) {
    // Kept because LoadMusic ignores its argument and loads this copy.
    song_ = song;
    MusicController* mc = mc_.get();
    if (!mc) return;
    mc->Init(song, round);
    // Handed over after the component's own Init, so the preset has the last word on the chart.
    if (presetChart) mc->clock().SetLevelData(*presetChart);
}

// The subscribed callback captures `this`, so it must be removed before the object goes away.
ComponentRoundMusic::~ComponentRoundMusic() { StopListening(); }

void ComponentRoundMusic::StopListening() {
    // When the player is already destroyed there is nothing to unsubscribe from, and only the
    // fields are reset.
    if (MusicPlayer* p = listened_.get()) p->onLoadMusicError.Unsubscribe(errorSub_);
    listened_ = nullptr;
    errorSub_ = 0;
}

void ComponentRoundMusic::ReportLoadError() {
    // Unsubscribing first limits a load to one report. It also lets the handler start a new load
    // without losing that load's subscription.
    StopListening();
    if (onLoadError) onLoadError();
}

void ComponentRoundMusic::LoadMusic(const Song& /*song*/) {
    MusicController* mc = mc_.get();
    if (!mc) {
        Debug::LogError("The play scene's music component is gone: the song cannot be loaded");
        ReportLoadError();
        return;
    }
    // Drops the subscription of an earlier load, which would otherwise report a second time.
    StopListening();
    MusicPlayer* p = mc->musicPlayer.get();
    if (p) {
        listened_ = p;
        // The player raises its error on a later frame or at once; the round hears it either way.
        errorSub_ = p->onLoadMusicError.Subscribe([this] { ReportLoadError(); });
    }
    mc->LoadMusic(song_);
    if (!p) ReportLoadError();  // the component has no player to load with (it logs why)
}

void ComponentRoundMusic::PlayMusic() {
    // Set even when the component is gone: IsPlaying tells what the round asked for, not what the
    // audio is doing.
    playing_ = true;
    if (MusicController* mc = mc_.get()) mc->PlayMusic();
}

void ComponentRoundMusic::PauseMusic() {
    playing_ = false;
    if (MusicController* mc = mc_.get()) mc->PauseMusic();
}

float ComponentRoundMusic::GetPlayTime() {
    MusicController* mc = mc_.get();
    return mc ? mc->GetCurrentTimePlay() : 0.0f;
}

void ComponentRoundMusic::SetTimePlayMusic(float t) {
    if (MusicController* mc = mc_.get()) mc->SetTimePlayMusic(t);
}

float ComponentRoundMusic::Length() {
    MusicController* mc = mc_.get();
    return mc ? mc->GetTotalTimePlay() : 0.0f;
}

void ComponentRoundMusic::SetVolume(Channel channel, float volume) {
    if (MusicController* mc = mc_.get())
        if (MusicPlayer* p = mc->musicPlayer.get()) p->SetVolume(channel == Vocal, volume);
}

void ComponentRoundMusic::SetPlaybackSpeed(float speed) {
    if (MusicController* mc = mc_.get())
        if (MusicPlayer* p = mc->musicPlayer.get()) p->ChangePlaybackSpeed(speed);
}

bool ComponentRoundMusic::CheckEndSong(float /*frameTime*/) {
    MusicController* mc = mc_.get();
    if (!mc) return false;
    const bool end = mc->CheckEndSong();
    // Only a reported end clears the flag; without a component the answer is false and the flag
    // stays as it was.
    if (end) playing_ = false;
    return end;
}

void ComponentRoundMusic::Dispose() {
    StopListening();
    if (MusicController* mc = mc_.get()) mc->Dispose();
}

}  // namespace nf
