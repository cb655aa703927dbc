#pragma once
// The round's music clock: a component over music::MusicClock and a music player. It loads
// the song's chart and audio, tells the round when the audio is ready, gives the music
// time, hands out the chart's rows when they fall due, makes bonus rows, decides the end of
// the song and ticks beats at the chart's tempo (onBPMTick, then the ticker's onTick).
//
// Use from the round controller (see round_link.hpp for what the clock calls back):
//   mc->Init(song, round);      // chart, cursors, tempo, back-end choice
//   mc->LoadMusic(song);        // audio; OnSongAudioLoaded calls round->startGame(1)
//   each PLAYING frame: mc->getNextNotes(false, t), mc->CheckEndSong()
//   beats: mc->onBPMTick().Subscribe(fn)
// The clock's own frame step (beat ticks) runs in its Update. Timing constants come from
// GameConstants each time Init runs.
#include <optional>

#include "engine/core/engine.hpp"
#include "music/beat_ticker.hpp"
#include "music/music_clock.hpp"
#include "music/music_player.hpp"
#include "music/round_link.hpp"

namespace nf {

class MusicController : public BPMTick {
public:
    // Bonus rows: NUMBER_NOTE_BONUS out of TOTAL_NOTE_ABS_PER_SONG notes (3/8).
    static constexpr int NUMBER_NOTE_BONUS = music::NUMBER_NOTE_BONUS;
    static constexpr int TOTAL_NOTE_ABS_PER_SONG = music::TOTAL_NOTE_ABS_PER_SONG;

    Handle<MusicPlayer> musicPlayer;  // the plain player of the play scene, or a video back-end
    int limitRound = 10;

    static void VisitFields(FieldVisitor& v, MusicController& self) {
        BPMTick::VisitFields(v, self);
        v.field("musicPlayer", self.musicPlayer);
        v.field("limitRound", self.limitRound);
    }

    music::BPMTick& Ticker() override { return clock_; }
    // The clock's state: levelData, cursors, flags, beat counts.
    music::MusicClock& clock() { return clock_; }
    const music::MusicClock& clock() const { return clock_; }
    music::TickEvent& onBPMTick() { return clock_.onBPMTick; }
    const Song& currentSong() const { return clock_.currentSong; }
    IMusicRound* gameController() const;

    // ---- set-up and audio ----
    virtual void Init(const Song& song, IMusicRound* round);
    // `song` is the play context's record: a custom clip clears its vocals flag.
    virtual void LoadMusic(Song& song);
    void Dispose();
    virtual void OnSongAudioLoaded();
    void OnSongAudioLoadError();

    // ---- time and playback ----
    virtual float GetCurrentTimePlay();
    virtual float GetTotalTimePlay() { return clock_.GetTotalTimePlay(); }
    virtual void SetTimePlayMusic(float t);
    virtual void PlayMusic();
    virtual void PauseMusic();
    virtual bool IsOnlineSong() { return false; }
    virtual bool CanStartGame() { return clock_.CanStartGame(); }
    virtual void SetCanStartGame(bool v) { clock_.SetCanStartGame(v); }
    virtual bool CanGenerateNextNote() { return clock_.CanGenerateNextNote(); }
    virtual void SetCanGenerateNextNote(bool v) { clock_.SetCanGenerateNextNote(v); }

    // ---- chart rows (the chart's own rows; valid while the clock keeps its chart) ----
    virtual music::ChartRow* getNextNotes(bool bonus, float time);
    virtual music::ChartRow* getNextNotesBonusTime(float time);
    void SkipNoteToTime(float time) { clock_.SkipNoteToTime(time); }
    virtual void resetData() { clock_.resetData(); }
    // Replays the cursor up to `time` in steps of this frame's time.
    virtual int resetDataForRevival(float time);
    music::ChartRow* GetNextNoteByDataForTest(float time) { return clock_.GetNextNoteByDataForTest(time); }
    music::SongNoteCounts GetSongDetail(bool swap, float lengthScale) const {
        return clock_.GetSongDetail(swap, lengthScale);
    }

    // ---- tempo, end, stars ----
    void ChangeBPM(int newBpm) { clock_.ChangeBPM(newBpm); }
    // Pauses the music and answers true once the song's end is reached.
    virtual bool CheckEndSong();
    virtual int GetGameStarByNotePass(int unused);

    // The clock's timing values from GameConstants (read at Init).
    static music::MusicClockConfig ConfigFromConstants();

protected:
    void Awake() override;
    void OnDestroy() override;
    // The beat step on music time (replaces the plain ticker's).
    void Step() override;
    virtual void LoadLevelData(const Song& song);

private:
    void Unsubscribe();

    music::MusicClock clock_;
    Handle<Component> round_;
    Handle<MusicPlayer> subscribedPlayer_;
    LoadEvent::Id completedId_ = 0;
    LoadEvent::Id errorId_ = 0;
};

}  // namespace nf
