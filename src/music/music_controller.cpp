/*
 * Joins a round, a music player and a MusicClock: the clock keeps the chart, cursors and tempo,
 * and this code feeds it the player's time and length and the round's box speed. Init has to come
 * before LoadMusic, because it stores the round, reads the chart and picks the player that
 * LoadMusic then subscribes to. The player's completion event leads to OnSongAudioLoaded, which
 * hands the clock hooks for skipping time and starting the game on the round. After that, chart
 * rows, beats and the song's end are worked out from the music time read here.
 */
#include "music/music_controller.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/play_context.hpp"

namespace nf {

// Values are copied into the config, so a changed constant reaches the clock at the next Awake or
// Init and not before.
music::MusicClockConfig MusicController::ConfigFromConstants() {
    music::MusicClockConfig c;
    c.musicDelayTime = GameConstants::MUSIC_DELAY_TIME;
    c.noteDelayTime = GameConstants::NOTE_DELAY_TIME;
    c.boxSize = GameConstants::BOX_SIZE;
    c.numberNoteBonus = NUMBER_NOTE_BONUS;
    c.totalNoteAbsPerSong = TOTAL_NOTE_ABS_PER_SONG;
    c.chart.defaultScoreStar1 = GameConstants::DEFAULT_SCORE_STAR_1;
    c.chart.defaultScoreStar2 = GameConstants::DEFAULT_SCORE_STAR_2;
    c.chart.defaultScoreStar3 = GameConstants::DEFAULT_SCORE_STAR_3;
    c.chart.star1NoteFraction = GameConstants::STAR_1_NOTE_FRACTION;
    c.chart.star2NoteFraction = GameConstants::STAR_2_NOTE_FRACTION;
    c.chart.star3NoteFraction = GameConstants::STAR_3_NOTE_FRACTION;
    c.randomRange = [](int lo, int hiExclusive) { return Random::Range(lo, hiExclusive); };
    return c;
}

void MusicController::Awake() {
    clock_.SetConfig(ConfigFromConstants());
    // The plain player placed with the clock, when the scene did not name one.
    if (!musicPlayer)
        if (auto* p = GetComponent<MusicPlayer>()) musicPlayer = p;
}

void MusicController::OnDestroy() {
    // Done before the base teardown, so that a player living longer than this controller keeps no
    // handlers of it.
    Unsubscribe();
    BPMTick::OnDestroy();
}

// The round is stored as a Component handle and cast across to the interface on each call. The
// answer is null before Init and when the handle holds nothing, so callers check it.
IMusicRound* MusicController::gameController() const { return dynamic_cast<IMusicRound*>(round_.get()); }

// ---- set-up and audio ----

void MusicController::LoadLevelData(const Song& song) {
    IMusicRound* round = gameController();
    const StageAudio* stage = round ? round->GetStageAudio() : nullptr;
    const IPlayContext* ctx = IPlayContext::Current();
    music::ChartSource source;
    // The source points at the stage's own list instead of copying it. An empty list counts as no
    // stage charts and leaves the pointer at its default.
    if (stage && !stage->noteDatas.empty()) source.stageCharts = &stage->noteDatas;
    source.difficulty = ctx ? ctx->Difficulty() : GameConstants::DEFAULT_DIFFICULTY;
    source.characterTestMode = ctx && ctx->Mode() == GameMode::CharacterTest;
    // The custom song's tempo is its first analysed beat's.
    const std::shared_ptr<const AnalysisResult> customData = ctx ? ctx->CustomSongData() : nullptr;
    // The song counts as custom as soon as analysis data exists, even if that data yields no first
    // beat; beatBpms is then passed on empty.
    const bool custom = customData != nullptr;
    std::vector<float> beatBpms;
    if (custom)
        if (auto first = customData->FirstBeatBpm()) beatBpms.push_back(*first);
    clock_.Init(song, source, custom, beatBpms);
}

void MusicController::Init(const Song& song, IMusicRound* round) {
    clock_.SetConfig(ConfigFromConstants());
    // The round must also be a Component, or the cast gives null and gameController() answers null
    // from then on. LoadLevelData below reads the stage through this handle, so it is set first.
    round_ = Handle<Component>(dynamic_cast<Component*>(round));
    if (!musicPlayer)
        if (auto* p = GetComponent<MusicPlayer>()) musicPlayer = p;
    // Logs the song, reads the chart, resets the cursors and sets the tempo.
    LoadLevelData(song);
    // Overwrites whatever value the scene gave this field.
    limitRound = 10;
    // A stage with a video player: the back-end on that object (the online-video player),
    // else a video player of our own that plays the stage's video along with the music.
    const StageAudio* stage = round ? round->GetStageAudio() : nullptr;
    // A stage with a video replaces the player chosen above, even one the scene named.
    if (stage && stage->videoPlayer) {
        SceneObject* videoObj = stage->videoPlayer->gameObject();
        if (auto* onStage = videoObj ? videoObj->GetComponent<MusicPlayer>() : nullptr) {
            musicPlayer = onStage;
        } else {
            // An existing video player is reused, so running Init again on the same object does
            // not add a second one.
            auto* own = GetComponent<MusicVideoPlayer>();
            musicPlayer = own ? own : gameObject()->AddComponent<MusicVideoPlayer>();
        }
    }
}

void MusicController::Unsubscribe() {
    // Works on the player that was actually subscribed to, since Init may have pointed musicPlayer
    // at another one meanwhile. LoadEvent hands out ids from 1, so 0 stands for no subscription,
    // and a repeated call does nothing.
    if (MusicPlayer* p = subscribedPlayer_.get()) {
        p->onLoadMusicCompleted.Unsubscribe(completedId_);
        p->onLoadMusicError.Unsubscribe(errorId_);
    }
    subscribedPlayer_ = nullptr;
    completedId_ = errorId_ = 0;
}

void MusicController::LoadMusic(Song& song) {
    music::MusicClock::LogStartLoadMusic(Time::realtimeSinceStartup);
    MusicPlayer* p = musicPlayer.get();
    if (!p) {
        Debug::LogError("MusicController: no music player to load the song");
        OnSongAudioLoadError();
        return;
    }
    // Without this, a second LoadMusic on the same player would leave the old handlers in place,
    // and one completion would run OnSongAudioLoaded twice.
    Unsubscribe();
    subscribedPlayer_ = p;
    // The handlers hold a handle and not a raw pointer, so an event raised after this controller
    // is gone finds null and does nothing. They are subscribed before LoadSongAudio because a
    // custom clip raises completion inside that very call.
    Handle<MusicController> self(this);
    completedId_ = p->onLoadMusicCompleted.Subscribe([self] {
        if (MusicController* c = self.get()) c->OnSongAudioLoaded();
    });
    errorId_ = p->onLoadMusicError.Subscribe([self] {
        if (MusicController* c = self.get()) c->OnSongAudioLoadError();
    });
    const IPlayContext* ctx = IPlayContext::Current();
    if (AudioClipPtr customClip = ctx ? ctx->CustomAudioClip() : nullptr) {
        p->LoadSongAudio(song, customClip);
        // LoadSongAudio has just cleared the flag in the caller's record; the clock holds its own
        // song record from Init and needs the same value.
        clock_.currentSong.hasVocal = song.hasVocal;
    } else {
        IMusicRound* round = gameController();
        p->LoadSongAudio(song, round ? round->GetStageAudio() : nullptr);
    }
}

void MusicController::Dispose() {
    // Picked before Unsubscribe, which clears subscribedPlayer_. The subscribed player comes first
    // because it is the one that was asked to load the audio.
    MusicPlayer* p = subscribedPlayer_.get();
    if (!p) p = musicPlayer.get();
    Unsubscribe();
    if (p) p->Dispose();
}

void MusicController::OnSongAudioLoaded() {
    MusicPlayer* p = musicPlayer.get();
    Handle<MusicController> self(this);
    // Each hook looks up the controller, and the round where it needs one, at the time it is
    // called, so it may run after either has gone.
    music::MusicClock::AudioLoadedHooks hooks;
    hooks.skipTime = [self](float t) {
        if (MusicController* c = self.get())
            if (IMusicRound* r = c->gameController()) r->SkipTime(t);
    };
    hooks.playerTime = [self] {
        MusicController* c = self.get();
        return c ? c->GetCurrentTimePlay() : 0.0f;
    };
    hooks.startGame = [self](int step) {
        if (MusicController* c = self.get())
            if (IMusicRound* r = c->gameController()) r->startGame(step);
    };
    clock_.OnSongAudioLoaded(p ? p->GetLength() : 0.0f, hooks);
}

void MusicController::OnSongAudioLoadError() { clock_.OnSongAudioLoadError(); }

// ---- time and playback ----

float MusicController::GetCurrentTimePlay() {
    MusicPlayer* p = musicPlayer.get();
    return p ? p->GetTime() : 0.0f;
}

void MusicController::SetTimePlayMusic(float t) {
    if (MusicPlayer* p = musicPlayer.get()) p->ChangeTime(t);
}

void MusicController::PlayMusic() {
    if (MusicPlayer* p = musicPlayer.get()) p->Play();
}

void MusicController::PauseMusic() {
    if (MusicPlayer* p = musicPlayer.get()) p->Pause();
}

// ---- chart rows ----

music::ChartRow* MusicController::getNextNotes(bool bonus, float time) {
    // Bonus rows take the other method so that the round's box speed is refreshed first.
    if (bonus) return getNextNotesBonusTime(time);
    return clock_.getNextNotes(false, time);
}

music::ChartRow* MusicController::getNextNotesBonusTime(float time) {
    IMusicRound* round = gameController();
    // Read again for each bonus row, so a speed change during the song counts from the next row
    // on. Without a round the speed is 0.
    clock_.SetBoxSpeed(round ? round->GetBoxSpeed() : 0.0f);
    return clock_.getNextNotesBonusTime(time);
}

int MusicController::resetDataForRevival(float time) { return clock_.resetDataForRevival(time, Time::deltaTime); }

// ---- tempo, end, stars ----

void MusicController::Step() {
    MusicPlayer* p = musicPlayer.get();
    music::ClockFrame frame;
    // Lets the clock tell a frame without a player from one whose music stands at 0.
    frame.hasPlayer = p != nullptr;
    if (p) {
        frame.musicTime = p->GetTime();
        frame.playerLength = p->GetLength();
    }
    frame.sceneTime = Time::timeSinceLevelLoad;
    clock_.Step(frame);
}

bool MusicController::CheckEndSong() {
    MusicPlayer* p = musicPlayer.get();
    const float length = p ? p->GetLength() : 0.0f;
    // The time comes through the virtual GetCurrentTimePlay, so a derived clock's own time is
    // honoured here, while the length comes straight from the player, or is 0 without one.
    if (clock_.CheckEndSong(GetCurrentTimePlay(), length, Time::deltaTime)) {
        PauseMusic();
        return true;
    }
    return false;
}

int MusicController::GetGameStarByNotePass(int unused) {
    return clock_.GetGameStarByNotePass(unused, GetCurrentTimePlay());
}

}  // namespace nf
