#pragma once
// Challenges: a road map of authored nodes, each with a few tasks (a song at a difficulty
// and a set of round filters) and the nodes that follow it. A task completed for a node
// opens the following nodes. Completion is stored per (node, task):
//   "ChallengeStorage_GetOver_" + node + "_" + task        1 = completed
//   "ChallengeStorage_GetOverByAds_" + node + "_" + task   1 = completed by a rewarded skip
//
// The playing pair (node and task of the round being played) is set when a task starts and
// kept until the next start. A finished round is judged once, by the challenge event
// handler; the result screen shows that outcome instead of testing again (countable filters
// would count twice).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activity/achievements.hpp"
#include "activity/round_filters.hpp"

namespace nf {

class ChallengeAchievement : public BaseAchievement {
public:
    std::shared_ptr<SongFilter> songFilter;
    DifficultyMode difficultMode = DifficultyMode::normal;

    // The aimed song's id; "" when the song filter finds none.
    std::string SongId();
    DifficultyMode DifficultMode() const { return difficultMode; }
    bool Show() override { return true; }
    std::vector<IKeywordFilter*> KeyworkFilters() override;
    // Every filter's Description, joined by "\n".
    std::string Description();
    // Finished rounds whose record passes every filter; stores nothing.
    bool Match(const IGameActivity* activity) override;

    std::vector<IRoundResultFilter*> GetCheckerFilters();
    bool IsBroke(const RoundResultRecord& matchRecorder);
    std::string LiveUpdate(const RoundResultRecord& matchRecorder);
    std::string EndUpdate(const RoundFinishedActivity& context);

    bool IsGetOver(const std::string& c);
    bool IsGetOverByAds(const std::string& c);
    void MarkGetOver(const std::string& c);
    void MarkGetOverByAds(const std::string& c);
};

using ChallengeAchievementPtr = std::shared_ptr<ChallengeAchievement>;

class IChallenge {
public:
    virtual ~IChallenge() = default;
    virtual bool IsBroke(const RoundResultRecord& matchRecorder) = 0;
    virtual bool Match(const IGameActivity* activity) = 0;
};

class BaseChallenge : public IChallenge, public std::enable_shared_from_this<BaseChallenge> {
public:
    std::string id;
    std::vector<ChallengeAchievementPtr> challengeAchievements;
    std::vector<std::shared_ptr<BaseChallenge>> nextChallenges;  // entries may be empty
    bool CanPlay = false;                                         // set by the road map

    static inline std::shared_ptr<BaseChallenge> PlayingChallenge;
    static inline ChallengeAchievementPtr PlayingChallengeAchievement;

    const std::string& Id() const { return id; }
    const std::vector<ChallengeAchievementPtr>& ChallengeAchievements() const { return challengeAchievements; }
    std::vector<std::shared_ptr<BaseChallenge>> NextChallenges() const;
    bool HasNextChallenge() const { return !NextChallenges().empty(); }
    // At least one task completed for this node.
    bool IsGotOver() const;
    bool Locked() const { return !CanPlay && !IsGotOver(); }

    // The playing task's test; on a pass the task is marked completed for this node and
    // OnChallengeCollected is reported.
    bool Match(const IGameActivity* activity) override;
    bool IsBroke(const RoundResultRecord& matchRecorder) override;
    virtual void StartPlaying(ChallengeAchievementPtr achievement);

    // The outcome the event handler judged for a finished round, by activity id.
    static void RecordOutcome(const std::string& activityId, bool won);
    static std::optional<bool> OutcomeOf(const std::string& activityId);

private:
    static inline std::map<std::string, bool> outcomes_;
    friend struct ChallengeStateReset;
};

using ChallengePtr = std::shared_ptr<BaseChallenge>;

class GeneralChallenge : public BaseChallenge {};

// A node whose round never completes a task: only a rewarded skip opens its followers.
class EmptyChallenge : public BaseChallenge {
public:
    bool Match(const IGameActivity*) override { return false; }
};

class ChallengeRoadMap {
public:
    ChallengePtr start;
    const ChallengePtr& StartChallenge() const { return start; }
};

}  // namespace nf
