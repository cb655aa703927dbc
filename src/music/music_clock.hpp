#pragma once
// The music clock of one round, without the engine: it owns the round's chart, hands its
// rows out by music time, makes bonus rows, decides the end of the song and ticks beats.
// The round's music component feeds it the times of its audio player each frame; nothing
// here reads a clock of its own.
//
// Rows handed out are the chart's own (no copy): the pointers stay valid as long as the
// clock keeps the same chart. Bonus rows stay valid until the next resetData.
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "music/bpm_tick.hpp"
#include "music/level_data.hpp"
#include "music/note_constants.hpp"
#include "foundation/song.hpp"

namespace nf::music {

// Values of the game constants the clock needs; the defaults are the built-in ones.
struct MusicClockConfig {
    float musicDelayTime = 0.05f;   // GameConstants.MUSIC_DELAY_TIME
    float noteDelayTime = 0.175f;   // GameConstants.NOTE_DELAY_TIME
    float boxSize = 1.6f;           // GameConstants.BOX_SIZE
    int numberNoteBonus = NUMBER_NOTE_BONUS;
    int totalNoteAbsPerSong = TOTAL_NOTE_ABS_PER_SONG;
    // Step of the revival replay when the frame time is 0 (paused engine time).
    float minRevivalStep = 1.0f / 60.0f;
    // Tempo of a custom song whose analysis found no beats and whose chart has no "bpm".
    int defaultCustomBpm = 120;
    ChartConfig chart;
    // Uniform int in [minInclusive, maxExclusive); unset: the clock's own generator.
    std::function<int(int minInclusive, int maxExclusive)> randomRange;
};

// What one frame tells the beat step.
struct ClockFrame {
    bool hasPlayer = true;    // the audio back-end is in place
    float musicTime = 0.0f;   // the player's current time
    float playerLength = 0.0f;
    float sceneTime = 0.0f;   // seconds since the play scene was loaded
};

struct SongNoteCounts {
    int firstSideBoxes = 0;
    int secondSideBoxes = 0;
    int firstSideNotes = 0;
    int secondSideNotes = 0;
};

class MusicClock : public BPMTick {
public:
    explicit MusicClock(MusicClockConfig config = {});

    // ---- set-up ----
    // Logs the song, takes its chart (see SetLevelData), resets the cursors and sets the
    // tempo. `customBeatBpms` are the tempos of the analysed beat track of a custom song,
    // in order; with `isCustomSong` the first one is the tempo.
    void Init(const Song& song, LevelData chart, bool isCustomSong = false,
              std::span<const float> customBeatBpms = {});
    // Reads the song's chart for the difficulty, then Init.
    void Init(const Song& song, const ChartSource& source, bool isCustomSong = false,
              std::span<const float> customBeatBpms = {});
    // Takes the chart: drops segments, rows and groups the row cursor cannot hand out
    // (each drop logged) and derives maxNoteBonus.
    void SetLevelData(LevelData chart);

    // What the audio-ready step calls back into: the round's time skip, the player's
    // current time and the round's start.
    struct AudioLoadedHooks {
        std::function<void(float time)> skipTime;
        std::function<float()> playerTime;
        std::function<void(int)> startGame;
    };
    // The audio finished loading, in this order: both flags go up, the length is kept, the
    // round skips to the song's start time when it is above 0, "SongAudioLoadFinished" and
    // the times are logged, the round starts, and the beat counts restart.
    void OnSongAudioLoaded(float playerLength, const AudioLoadedHooks& hooks);
    // The same without a round: flags, length and beat counts only.
    void OnSongAudioLoaded(float playerLength);
    void OnSongAudioLoadError();
    // Logs the start of the audio load ("StartLoadMusic :: " + seconds since start).
    static void LogStartLoadMusic(float secondsSinceStart);
    float StartSkipTime() const { return currentSong.startTime > 0.0f ? currentSong.startTime : 0.0f; }

    // ---- chart rows ----
    ChartRow* getNextNotes(bool bonus, float time);
    ChartRow* getNextNotesBonusTime(float time);
    void SkipNoteToTime(float time);
    void resetData();
    // Replays the cursor from 0 to `time` in steps of the frame time (at least
    // minRevivalStep); returns the number of groups passed.
    int resetDataForRevival(float time, float frameTime);
    ChartRow* GetNextNoteByDataForTest(float time);
    SongNoteCounts GetSongDetail(bool swap, float lengthScale) const;

    // ---- tempo, ticks, end ----
    void ChangeBPM(int newBpm);
    // The clock's frame step: beat ticks on scene time before the music runs and at its
    // very end, on music time otherwise.
    void Step(const ClockFrame& frame);
    // True when the music must stop (the caller pauses the player).
    bool CheckEndSong(float musicTime, float playerLength, float frameTime);
    int GetGameStarByNotePass(int unused, float musicTime) const;

    bool CanStartGame() const { return canStartGame; }
    void SetCanStartGame(bool v) { canStartGame = v; }
    bool CanGenerateNextNote() const { return canGenerateNextNote; }
    void SetCanGenerateNextNote(bool v) { canGenerateNextNote = v; }
    float GetTotalTimePlay() const { return totalTime; }
    bool IsOnlineSong() const { return false; }
    // The round's box speed, for the length of bonus rows.
    void SetBoxSpeed(float speed) { boxSpeed_ = speed; }

    const MusicClockConfig& Config() const { return config_; }
    // New timing values (the round's component reads them from the game constants).
    void SetConfig(MusicClockConfig config) { config_ = std::move(config); }
    // d of the beat step: MUSIC_DELAY_TIME + NOTE_DELAY_TIME.
    float BeatDelay() const { return config_.musicDelayTime + config_.noteDelayTime; }

    // ---- state (read by the round and its tools) ----
    LevelData levelData;
    Song currentSong;
    int currentSegmentIndex = 0;
    int currentNoteIndex = 0;
    int currentNoteBonus = 0;
    int maxNoteBonus = 0;
    bool canStartGame = false;
    bool canGenerateNextNote = true;
    float nextBonusTime = 0.0f;
    float totalTime = 0.0f;
    int musicBeatCount = 0;
    int levelBeatCount = 0;
    int testSegmentIndex = 0;
    int testRowIndex = 0;
    TickEvent onBPMTick;

private:
    void FinishInit(LevelData chart, bool isCustomSong, std::span<const float> customBeatBpms);
    ChartRow* NextRow(float time, int& segmentIndex, int& rowIndex, bool ChartNote::*flag);
    void RaiseBeat();
    int RandomRange(int minInclusive, int maxExclusive);

    MusicClockConfig config_;
    float boxSpeed_ = 0.0f;
    std::deque<ChartRow> bonusRows_;
    uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace nf::music
