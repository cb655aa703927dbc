/*
 * Turns the passing of music time into chart rows, bonus rows, beat ticks and an end-of-song
 * answer, keeping all of its state in the clock object. Init stores the song, cleans the chart,
 * rewinds the cursor and picks the tempo; the audio-loaded call then raises the flags and restarts
 * the beat counts. From there the caller drives everything by passing times in: row requests move
 * a segment and row cursor over the chart, and Step compares the time with the next beat. The row
 * cursor relies on the filtering done in SetLevelData, so a chart put in place any other way lacks
 * its guarantees.
 */
#include "music/music_clock.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/log.hpp"

namespace nf::music {

namespace {
// Clamped one below the int maximum so that "+ 1" on a beat count stays in range.
int TruncToInt(double v) {
    // The comparison is written negated so that NaN, which fails every comparison, also ends here
    // and never reaches the cast, where it would be undefined behaviour.
    if (!(v < static_cast<double>(std::numeric_limits<int>::max() - 1))) return std::numeric_limits<int>::max() - 1;
    if (!(v > static_cast<double>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(v));
}
}  // namespace

MusicClock::MusicClock(MusicClockConfig config) : config_(std::move(config)) {}

// ---- set-up ----

void MusicClock::SetLevelData(LevelData chart) {
    // Replacing the chart frees the old rows, so row pointers handed out earlier must not be used
    // after this. The cursor is left as it is; FinishInit rewinds it right afterwards.
    levelData = std::move(chart);
    // The row cursor needs every segment to have a row, every row a group and every
    // row's first group a sound note (the row's handed-out mark). Anything else is
    // dropped here, with a warning, rather than met by the cursor mid-round.
    auto& segs = levelData.segments;
    // Compacts the rows in place: kept is the next free slot and r the row being looked at. With
    // rows 0 and 2 good and row 1 empty, row 2 moves to slot 1 and the list shrinks to two. Logged
    // numbers are the positions before compaction.
    for (size_t s = 0; s < segs.size(); ++s) {
        auto& rows = segs[s].notes;
        size_t kept = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].empty()) {
                nf::Debug::LogWarning("Chart row " + std::to_string(r) + " of segment " + std::to_string(s) +
                                      " has no note groups: skipped");
                continue;
            }
            if (rows[r].front().notes.empty()) {
                nf::Debug::LogWarning("Chart row " + std::to_string(r) + " of segment " + std::to_string(s) +
                                      " starts with a group without sound notes: skipped");
                continue;
            }
            // The test avoids moving a row onto itself, which could leave it empty.
            if (kept != r) rows[kept] = std::move(rows[r]);
            ++kept;
        }
        rows.resize(kept);
    }
    size_t keptSegs = 0;
    // This runs after the row pass because dropping rows can leave a segment empty. NextRow steps
    // over one segment end at a time and expects a row to be waiting in the next segment.
    for (size_t s = 0; s < segs.size(); ++s) {
        if (segs[s].notes.empty()) {
            nf::Debug::LogWarning("Chart segment " + std::to_string(s) + " has no rows: skipped");
            continue;
        }
        if (keptSegs != s) segs[keptSegs] = std::move(segs[s]);
        ++keptSegs;
    }
    segs.resize(keptSegs);

    // 3/8 of the note count, in 64 bits so a huge "num_note" cannot overflow.
    int64_t bonus = config_.totalNoteAbsPerSong != 0
                        ? static_cast<int64_t>(levelData.numNote) * config_.numberNoteBonus /
                              config_.totalNoteAbsPerSong
                        : 0;
    // The division is on integers and drops the fraction: at a ratio of 3/8, 100 notes allow 37
    // bonus rows. A total of 0 in the config gives 0, hence no bonus rows.
    maxNoteBonus = static_cast<int>(std::clamp<int64_t>(bonus, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
}

void MusicClock::Init(const Song& song, LevelData chart, bool isCustomSong,
                      std::span<const float> customBeatBpms) {
    song.LogInfo();
    currentSong = song;
    FinishInit(std::move(chart), isCustomSong, customBeatBpms);
}

void MusicClock::Init(const Song& song, const ChartSource& source, bool isCustomSong,
                      std::span<const float> customBeatBpms) {
    song.LogInfo();
    currentSong = song;
    // The chart settings are taken from config_ at this moment, so a later SetConfig does not
    // alter a chart already read.
    LevelData chart(song.id, ChartFileName(song, source.difficulty), source, config_.chart);
    FinishInit(std::move(chart), isCustomSong, customBeatBpms);
}

// The chart goes in before resetData because the reset also clears the handed-out marks of its
// notes. The tempo comes last: the chart's bpm by default, replaced for a custom song by the first
// analysed tempo cut to a whole number, so 128.6 gives 128. A first tempo that is missing, not
// finite or below 1 falls back to the chart's bpm, then to the config default.
void MusicClock::FinishInit(LevelData chart, bool isCustomSong, std::span<const float> customBeatBpms) {
    SetLevelData(std::move(chart));
    resetData();
    bpm = levelData.bpm;
    if (isCustomSong) {
        int first = 0;
        if (!customBeatBpms.empty() && std::isfinite(customBeatBpms.front()))
            first = TruncToInt(customBeatBpms.front());
        if (first > 0) {
            bpm = first;
        } else {
            bpm = levelData.bpm > 0 ? levelData.bpm : config_.defaultCustomBpm;
            nf::Debug::LogWarning("Custom song has no beat tempo: using " + std::to_string(bpm) + " bpm");
        }
    }
}

namespace {
// Shortest text that reads back as the same float ("12", "0.5", "90.25").
std::string FloatText(float v) {
    // The shortest form of a float fits well within 32 characters. to_chars writes no terminating
    // zero, so the string is built from the end pointer.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
}  // namespace

void MusicClock::LogStartLoadMusic(float secondsSinceStart) {
    nf::Debug::Log("StartLoadMusic :: " + FloatText(secondsSinceStart));
}

void MusicClock::OnSongAudioLoaded(float playerLength, const AudioLoadedHooks& hooks) {
    canStartGame = true;
    canGenerateNextNote = true;
    totalTime = playerLength;
    if (currentSong.startTime > 0.0f && hooks.skipTime) hooks.skipTime(currentSong.startTime);
    nf::Debug::Log("SongAudioLoadFinished");
    // Read after the skip, so the logged start time is the player's position once skipTime has
    // run.
    const float now = hooks.playerTime ? hooks.playerTime() : 0.0f;
    nf::Debug::Log("totalTime :: " + FloatText(playerLength) + " -- startTime :: " + FloatText(now));
    if (hooks.startGame) hooks.startGame(1);
    // Cleared after startGame, so beats counted while the round was starting do not carry over.
    musicBeatCount = 0;
    levelBeatCount = 0;
}

void MusicClock::OnSongAudioLoadError() { nf::Debug::Log("SongAudioLoadError"); }

void MusicClock::OnSongAudioLoaded(float playerLength) {
    canStartGame = true;
    canGenerateNextNote = true;
    totalTime = playerLength;
    musicBeatCount = 0;
    levelBeatCount = 0;
}

// ---- chart rows ----

ChartRow* MusicClock::NextRow(float time, int& segmentIndex, int& rowIndex, bool ChartNote::*flag) {
    // Shared by the game cursor and the test cursor; the caller passes its own index pair and the
    // note flag to use as the mark. A call hands out at most one row, and a null result means not
    // due, already marked or past the chart. Only the first group's start time decides when the
    // whole row is due.
    auto& segs = levelData.segments;
    if (segmentIndex < 0 || static_cast<size_t>(segmentIndex) >= segs.size()) return nullptr;
    auto& rows = segs[static_cast<size_t>(segmentIndex)].notes;
    if (rowIndex < 0 || static_cast<size_t>(rowIndex) >= rows.size()) {
        // Only reachable when the chart was changed under the cursor: move on.
        ++segmentIndex;
        rowIndex = 0;
        return nullptr;
    }
    ChartRow& row = rows[static_cast<size_t>(rowIndex)];
    if (row.empty() || row.front().notes.empty()) return nullptr;  // SetLevelData removes these
    ChartGroup& first = row.front();
    ChartNote& mark = first.notes.front();
    if (mark.*flag) return nullptr;
    if (time < first.startTime) return nullptr;
    mark.*flag = true;
    // Moves on at once, so the indices name the next row to hand out. After the last of three
    // rows, rowIndex goes from 2 to 3 and wraps to row 0 of the next segment; after the last
    // segment, segmentIndex equals the segment count and later calls return null.
    ++rowIndex;
    if (static_cast<size_t>(rowIndex) >= rows.size()) {
        ++segmentIndex;
        rowIndex = 0;
    }
    return &row;
}

ChartRow* MusicClock::getNextNotes(bool bonus, float time) {
    if (bonus) return getNextNotesBonusTime(time);
    return NextRow(time, currentSegmentIndex, currentNoteIndex, &ChartNote::used);
}

int MusicClock::RandomRange(int minInclusive, int maxExclusive) {
    if (config_.randomRange) return config_.randomRange(minInclusive, maxExclusive);
    // A xorshift generator: its state must never be 0, or it would yield only 0 from then on.
    // resetData leaves the state alone, so a replayed round draws different numbers. For the range
    // 2 to 5 the span is 3 and the results are 2, 3 or 4.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    int span = maxExclusive - minInclusive;
    return span > 0 ? minInclusive + static_cast<int>(rng_ % static_cast<uint64_t>(span)) : minInclusive;
}

ChartRow* MusicClock::getNextNotesBonusTime(float time) {
    if (currentNoteBonus >= maxNoteBonus || time < nextBonusTime) return nullptr;
    // Without a box speed a bonus box would be endless: no bonus rows then.
    if (!(boxSpeed_ > 0.0f) || !std::isfinite(boxSpeed_)) return nullptr;
    ++currentNoteBonus;
    // The clamp holds even when config_.randomRange returns something outside the range asked for.
    int count = std::clamp(RandomRange(2, 5), 2, 4);
    // The time a box takes to pass at the box speed: size 1.6 at speed 5 gives 0.32 seconds, which
    // is also the gap to the next bonus row.
    float len = config_.boxSize / boxSpeed_;
    ChartRow row;
    row.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ChartGroup g;
        g.speed = 1.0f;
        g.length = len;
        g.sizeY = config_.boxSize;
        g.notes.emplace_back(-1, 1.0f, 0.0f, 240.0f, 0, 0.0f);
        g.startTime = time;
        row.push_back(std::move(g));
    }
    nextBonusTime += len;
    // A deque keeps references to its elements valid when it grows at the end, so rows returned
    // earlier stay usable. A vector could move them.
    bonusRows_.push_back(std::move(row));
    return &bonusRows_.back();
}

// Passes rows without handing them out, marking each as used. One call goes no further than the
// end of the current segment, then places the cursor on the first row of the next. A row starting
// exactly at the given time is passed too.
void MusicClock::SkipNoteToTime(float time) {
    auto& segs = levelData.segments;
    if (currentSegmentIndex < 0 || static_cast<size_t>(currentSegmentIndex) >= segs.size()) return;
    auto& rows = segs[static_cast<size_t>(currentSegmentIndex)].notes;
    while (currentNoteIndex >= 0 && static_cast<size_t>(currentNoteIndex) < rows.size()) {
        ChartRow& row = rows[static_cast<size_t>(currentNoteIndex)];
        if (row.front().startTime > time) return;
        row.front().notes.front().used = true;
        ++currentNoteIndex;
    }
    ++currentSegmentIndex;
    currentNoteIndex = 0;
}

// Rewinds the round but keeps the chart, song, tempo, beat counts and maxNoteBonus. canStartGame
// goes down, so Step gives no music-time beats until it is raised again.
void MusicClock::resetData() {
    currentSegmentIndex = 0;
    currentNoteIndex = 0;
    currentNoteBonus = 0;
    for (auto& seg : levelData.segments)
        for (auto& row : seg.notes)
            for (auto& g : row) {
                for (auto& n : g.notes) n.ClearUsed();
                for (auto& n : g.extraNotes) n.ClearUsed();
            }
    canStartGame = false;
    canGenerateNextNote = true;
    nextBonusTime = 0.0f;
    bonusRows_.clear();
    nf::Debug::Log("Reset music controller");
}

int MusicClock::resetDataForRevival(float time, float frameTime) {
    resetData();
    float step = frameTime;
    if (!(step > 0.0f) || !std::isfinite(step)) {
        step = config_.minRevivalStep > 0.0f ? config_.minRevivalStep : 1.0f / 60.0f;
    }
    int64_t count = 0;
    const size_t segCount = levelData.segments.size();
    for (float t = 0.0f; t <= time;) {
        // Each step takes at most one row, and the count adds its groups, not its notes: a row of
        // three groups adds 3.
        if (ChartRow* row = getNextNotes(false, t)) count += static_cast<int64_t>(row->size());
        // Nothing more can be passed once the cursor is past the chart, or waits on a row
        // that starts after `time` (the cursor never moves past a row that is not due).
        if (static_cast<size_t>(currentSegmentIndex) >= segCount) break;
        const auto& rows = levelData.segments[static_cast<size_t>(currentSegmentIndex)].notes;
        if (static_cast<size_t>(currentNoteIndex) < rows.size() &&
            rows[static_cast<size_t>(currentNoteIndex)].front().startTime > time)
            break;
        float next = t + step;
        if (next == t) break;  // the step no longer moves a float this large
        t = next;
    }
    // resetData lowered this flag, and a revived round goes on without a new audio load to raise
    // it.
    SetCanStartGame(true);
    return static_cast<int>(std::min<int64_t>(count, std::numeric_limits<int>::max()));
}

ChartRow* MusicClock::GetNextNoteByDataForTest(float time) {
    return NextRow(time, testSegmentIndex, testRowIndex, &ChartNote::usedByTest);
}

// Counts untagged groups and their width in boxes for each side, with swap exchanging the two
// sides. The result is all zeros once the cursor has passed the last segment.
SongNoteCounts MusicClock::GetSongDetail(bool swap, float lengthScale) const {
    SongNoteCounts out;
    if (currentSegmentIndex < 0 || static_cast<size_t>(currentSegmentIndex) >= levelData.segments.size())
        return out;
    int64_t boxesA = 0, boxesB = 0, notesA = 0, notesB = 0;
    const float size = config_.boxSize;
    levelData.ForEachGroup([&](const ChartGroup& g) {
        for (char c : g.noteTag)
            if (c != '"') return;  // a tagged note
        // Scaled length, but never less than one box. With a box size of 1.6, a width of 4.0 is
        // 2.5 boxes and counts as 3 if it reaches LONG_NOTE_MIN_SIZE; below that minimum it counts
        // as 1.
        float w = std::max(g.length * lengthScale, size);
        int64_t units = 1;
        if (w >= LONG_NOTE_MIN_SIZE) {
            double boxes = std::ceil(static_cast<double>(w) / size);
            units = boxes < 1e9 ? static_cast<int64_t>(boxes) : 1000000000;
        }
        if (g.mustHitSection) {
            ++notesA;
            boxesA += units;
        } else {
            ++notesB;
            boxesB += units;
        }
    });
    auto clampInt = [](int64_t v) { return static_cast<int>(std::min<int64_t>(v, std::numeric_limits<int>::max())); };
    out.firstSideBoxes = clampInt(swap ? boxesB : boxesA);
    out.secondSideBoxes = clampInt(swap ? boxesA : boxesB);
    out.firstSideNotes = clampInt(swap ? notesB : notesA);
    out.secondSideNotes = clampInt(swap ? notesA : notesB);
    return out;
}

// ---- tempo, ticks, end ----

void MusicClock::ChangeBPM(int newBpm) {
    bpm = newBpm;
    // With the count at 0, the next music-time check past the beat delay ticks at once and sets
    // the count to fit the new tempo.
    musicBeatCount = 0;
}

void MusicClock::RaiseBeat() {
    if (onBPMTick.HasSubscribers()) onBPMTick.Raise(bpm);
    RaiseTick(bpm);
}

void MusicClock::Step(const ClockFrame& frame) {
    if (!frame.hasPlayer) return;
    if (bpm <= 0) return;  // no tempo: no ticks (and no endless beat)
    const float T = 60.0f / static_cast<float>(bpm);
    const float d = BeatDelay();
    const float m = frame.musicTime;
    // Near the start and the end of the music, beats follow scene time with their own count, and
    // canStartGame is not asked.
    if (m < 0.1f || m >= frame.playerLength - config_.musicDelayTime) {
        const float s = frame.sceneTime;
        if (s - d > T * static_cast<float>(levelBeatCount)) {
            levelBeatCount = TruncToInt(static_cast<double>(s / T)) + 1;
            RaiseBeat();
        }
    } else if (canStartGame) {
        if (m - d > T * static_cast<float>(musicBeatCount)) {
            // The count is recomputed from the time, not raised by one, so a long frame gives one
            // tick instead of a burst. At 120 bpm T is 0.5 and d is 0.225 by default: with the
            // count at 2 and m at 1.3, 1.075 exceeds 1.0, the count becomes 3 and the next beat is
            // due after 1.725. It is stored before RaiseBeat, so a ChangeBPM made during the tick
            // keeps its reset.
            musicBeatCount = TruncToInt(static_cast<double>(m / T)) + 1;
            RaiseBeat();
        }
    }
}

bool MusicClock::CheckEndSong(float musicTime, float playerLength, float frameTime) {
    const float end = currentSong.endTime > 0.0f ? currentSong.endTime : playerLength;
    // Stops two frames and 0.1 seconds early: an end of 100 with frames of 0.02 gives 99.86. New
    // notes stop a second before that, and this method only ever lowers the flag.
    const float limit = end - 2.0f * frameTime - 0.1f;
    if (canGenerateNextNote && musicTime > limit - 1.0f) canGenerateNextNote = false;
    return musicTime >= limit;
}

int MusicClock::GetGameStarByNotePass(int /*unused*/, float musicTime) const {
    // Before the audio length is known there is no progress to rate.
    if (!(totalTime > 0.0f)) return 0;
    // Percent of the song played, counted one second ahead. The limits are strict: in a 200 second
    // song, 59 seconds gives exactly 30 and no star, while 60 gives 30.5 and one star.
    const float p = (musicTime + 1.0f) * 100.0f / totalTime;
    if (p > 99.0f) return 3;
    if (p > 60.0f) return 2;
    if (p > 30.0f) return 1;
    return 0;
}

}  // namespace nf::music
