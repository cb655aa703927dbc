#pragma once
// The filter catalogue: the concrete kinds authored achievements and challenge tasks are
// built from. Unless a kind says otherwise, Match is false for any payload but a finished
// round and Progress is empty.
#include <memory>
#include <optional>
#include <string>

#include "activity/achievement_filter.hpp"
#include "foundation/song.hpp"

namespace nf {

// The counting round filters (score, miss, Perfect, Good, Cool): value = the record's
// number, target = the filter's setting. Broken during play: LESS_THAN once value >= target,
// EQUALS once value > target, MORE_THAN never.
class CountRoundFilter : public BaseAchievementFilter, public IRoundResultFilter {
public:
    CompareMode compareModes = CompareMode::LESS_THAN;

    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override;
    bool IsBroke(const RoundResultRecord& matchRecorder) override;
    std::string LiveUpdate(const RoundResultRecord& matchRecorder) override;
    std::string EndUpdate(const RoundFinishedActivity& context) override;

protected:
    virtual const char* Word() const = 0;
    virtual int Setting() const = 0;
    virtual int Value(const RoundResultRecord& r) const = 0;
    std::string Line(const std::string& colour, int value) const;
};

class ScoreFilter : public CountRoundFilter {
public:
    int score = 0;
    static std::shared_ptr<ScoreFilter> Create(int score, CompareMode mode);

protected:
    const char* Word() const override { return "Score"; }
    int Setting() const override { return score; }
    int Value(const RoundResultRecord& r) const override { return r.Score; }
};

class MissFilter : public CountRoundFilter {
public:
    int totalMiss = 0;
    static std::shared_ptr<MissFilter> Create(int totalMiss, CompareMode mode);
    // Any round passes: the largest int, LESS_THAN.
    static std::shared_ptr<MissFilter> UnlimitMissFilter();
    // "No miss" for a setting below 1.
    std::string Description() override;

protected:
    const char* Word() const override { return "Miss"; }
    int Setting() const override { return totalMiss; }
    int Value(const RoundResultRecord& r) const override { return r.MissCount; }
};

class PerfectFilter : public CountRoundFilter {
public:
    int perfect = 0;
    static std::shared_ptr<PerfectFilter> Create(int perfect, CompareMode mode);

protected:
    const char* Word() const override { return "Perfect"; }
    int Setting() const override { return perfect; }
    int Value(const RoundResultRecord& r) const override { return r.PerfectCount; }
};

class GoodFilter : public CountRoundFilter {
public:
    int good = 0;
    static std::shared_ptr<GoodFilter> Create(int good, CompareMode mode);

protected:
    const char* Word() const override { return "Good"; }
    int Setting() const override { return good; }
    int Value(const RoundResultRecord& r) const override { return r.GoodCount; }
};

class CoolFilter : public CountRoundFilter {
public:
    int cool = 0;
    static std::shared_ptr<CoolFilter> Create(int cool, CompareMode mode);

protected:
    const char* Word() const override { return "Cool"; }
    int Setting() const override { return cool; }
    int Value(const RoundResultRecord& r) const override { return r.CoolCount; }
};

// Accuracy in percent (float comparison); never broken during play.
class AccuracyFilter : public BaseAchievementFilter, public IRoundResultFilter {
public:
    float accuracy = 0.0f;
    CompareMode compareModes = CompareMode::LESS_THAN;
    static std::shared_ptr<AccuracyFilter> Create(float accuracy, CompareMode mode);

    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override;
    bool IsBroke(const RoundResultRecord&) override { return false; }
    std::string LiveUpdate(const RoundResultRecord& matchRecorder) override;
    std::string EndUpdate(const RoundFinishedActivity& context) override;
};

// rating > the record's Rating (strict); two-player records never pass.
class TopPercentFilter : public BaseAchievementFilter {
public:
    float rating = 0.0f;
    static std::shared_ptr<TopPercentFilter> Create(float rating);
    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override;
};

// Rating <= 1; two-player records never pass.
class MaxTopPercentFilter : public BaseAchievementFilter {
public:
    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override { return "Get into 1% of top players"; }
};

class WeekFilter : public BaseAchievementFilter, public IAvatarFilter, public IKeywordFilter {
public:
    int week = 0;
    std::string weekId;
    bool useWeekId = false;
    static std::shared_ptr<WeekFilter> Create(int week);

    // The mode-unlock weeks: the game constant, capped by the play context's GetMaxWeek().
    static std::shared_ptr<WeekFilter> ChallengeWeekFilter();
    static std::shared_ptr<WeekFilter> TwoVexlerWeekFilter();
    static std::shared_ptr<WeekFilter> ShootingWeekFilter();
    static std::shared_ptr<WeekFilter> PadLeapsWeekFilter();
    static std::shared_ptr<WeekFilter> NoteUpWeekFilter();

    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    // "Play at 3rd week" (the stored week); "" (logged) for a week of 0 or less.
    std::string Description() override;
    std::string Icon() override;
    std::string ReplaceKeywords(std::string text) override;

    // The smaller of `week` and the play context's last week.
    int Week() const;
    bool UseWeekId() const { return useWeekId; }
    // The week's first song; none (logged) when the week has no song.
    std::optional<Song> GetFirstWeekSong() const;
};

// "Clear the week in story mode": every song of the week played in story mode outside a try
// week (within `missFilter`), the last one just now.
class StoryModeWeekFilter : public BaseAchievementFilter, public IAvatarFilter, public IKeywordFilter {
public:
    std::shared_ptr<WeekFilter> weekFilter;
    std::shared_ptr<MissFilter> missFilter;

    static std::shared_ptr<StoryModeWeekFilter> UnlockChallengeModeFilter();
    static std::shared_ptr<StoryModeWeekFilter> UnlockTwoVexlerFilter();
    static std::shared_ptr<StoryModeWeekFilter> UnlockShottingModeFilter();
    static std::shared_ptr<StoryModeWeekFilter> UnlockPadLeapsModeFilter();
    static std::shared_ptr<StoryModeWeekFilter> UnlockNoteUpModeFilter();

    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override;
    std::string Icon() override { return weekFilter ? weekFilter->Icon() : ""; }
    std::string ReplaceKeywords(std::string text) override;
};

class SongFilter : public BaseAchievementFilter, public IKeywordFilter, public IAvatarFilter {
public:
    bool targetSpecificSong = false;
    int songIndex = 0;
    std::string songId;
    static std::shared_ptr<SongFilter> Create(int songIndex);
    static std::shared_ptr<SongFilter> CreateForSong(std::string songId);

    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override;
    std::string Icon() override;
    std::string ReplaceKeywords(std::string text) override;

    bool TargetSpecificSong() const { return targetSpecificSong; }
    // The aimed song of the current mode's list; none (logged) when there is no such song.
    std::optional<Song> GetTargetSong() const;
};

class GameModeFilter : public BaseAchievementFilter, public IKeywordFilter {
public:
    RoundGameMode gameMode = RoundGameMode::FreePlay;
    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override;
    std::string ReplaceKeywords(std::string text) override;
};

class DifficultyModeFilter : public BaseAchievementFilter {
public:
    DifficultyMode difficultMode = DifficultyMode::easy;
    static std::shared_ptr<DifficultyModeFilter> Easy();
    static std::shared_ptr<DifficultyModeFilter> Normal();
    static std::shared_ptr<DifficultyModeFilter> Hard();
    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override;
};

// The round's local day of the week (Sunday 0) and hour, both hours included.
class PlayAtDayOfWeekFilter : public BaseAchievementFilter {
public:
    int dayOfWeek = 0;
    float fromHour = 0.0f;
    float toHour = 0.0f;
    static std::shared_ptr<PlayAtDayOfWeekFilter> Create(int dayOfWeek, float fromHour, float toHour);
    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override;
};

// Exactly `limitLane` distinct lanes pressed.
class LimitLaneFilter : public BaseAchievementFilter {
public:
    int limitLane = 0;
    static std::shared_ptr<LimitLaneFilter> Create(int limitLane);
    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override;
};

// An authored stage event with this id.
class ActionEventFilter : public BaseAchievementFilter {
public:
    std::string eventId;
    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override { return "Hit " + eventId; }
};

// English name of a day (Sunday 0 .. Saturday 6); "" out of range.
const char* DayOfWeekName(int day);
// A float as the game prints it (shortest form: 90, 90.5).
std::string FloatText(float v);

}  // namespace nf
