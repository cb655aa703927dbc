#pragma once
// Achievements: authored assets, each with filters that all must accept an activity. The
// collected flag ("AchievementStorage_Collected_" + id) is the only state an achievement
// keeps; its countable filters keep their own counts. Five built-in achievements announce the
// extra modes that story progress unlocks; they are never listed.
//
// Safety: SecondaryIcon of an achievement without an avatar filter logs
// "Achievement <id> doesn't have any avatar achievement filter" and gives "".
#include <memory>
#include <string>
#include <vector>

#include "activity/achievement_filter.hpp"
#include "activity/game_activity.hpp"

namespace nf {

class IAchievement {
public:
    virtual ~IAchievement() = default;
    virtual std::string Id() = 0;
    virtual std::string Icon() = 0;
    virtual std::string SecondaryIcon() = 0;
    virtual std::string Title() = 0;
    virtual std::string Content() = 0;
    virtual bool Collected() = 0;
    virtual bool Match(const IGameActivity* activity) = 0;
    virtual FilterProgress Progress() = 0;
    virtual bool UseAvatarAchievementFilter() = 0;
};

class BaseAchievement : public IAchievement {
public:
    std::string id;
    std::string icon;  // sprite resource name
    bool usedSongOrWeekSprite = false;
    std::string title;
    std::string content;
    std::vector<FilterPtr> filters;

    std::string Id() override { return id; }
    std::string Icon() override { return icon; }
    std::string SecondaryIcon() override;
    std::string Title() override;
    std::string Content() override;
    bool Collected() override;
    bool UseAvatarAchievementFilter() override;
    // Whether the achievement list shows it.
    virtual bool Show() = 0;
    virtual std::vector<IKeywordFilter*> KeyworkFilters();
    FilterProgress Progress() override;
    const std::vector<FilterPtr>& Filters() const { return filters; }

protected:
    // Every filter is asked (countable filters count on every call), each with a fresh
    // payload and this achievement's id; true when all passed.
    bool MatchAllFilters(const IGameActivity& activity);
    // MatchAllFilters, then marks the achievement collected when it passed.
    bool CollectWhenAllPass(const IGameActivity& activity);
    std::string WithKeywords(std::string text);
};

using AchievementPtr = std::shared_ptr<BaseAchievement>;

// Finished rounds (not of the tutorial song) and action events.
class GeneralAchievement : public BaseAchievement {
public:
    bool show = true;
    bool Show() override { return show; }
    bool Match(const IGameActivity* activity) override;

    // The mode-unlock achievements: a new one on every call.
    static AchievementPtr ChallengeAchievement();
    static AchievementPtr TwoVexlerModeAchievement();
    static AchievementPtr NodeUpModeAchievement();
    static AchievementPtr ShottingModeAchievement();
    static AchievementPtr PadLeapsModeAchievement();
};

// Finished rounds (not of the tutorial song); listed only once collected.
class HiddenAchievement : public BaseAchievement {
public:
    bool Show() override { return Collected(); }
    bool Match(const IGameActivity* activity) override;
};

// Lost rounds, the tutorial song's included.
class LostGameAchievement : public BaseAchievement {
public:
    bool show = true;
    bool Show() override { return show; }
    bool Match(const IGameActivity* activity) override;
};

class AchievementCollection {
public:
    std::vector<AchievementPtr> allAchievements;

    // The five mode-unlock achievements, then the authored ones in asset order.
    std::vector<AchievementPtr> AllAchievements() const;
    std::vector<AchievementPtr> UncollectedAchievements() const;
    // Every uncollected achievement is tested; the ones that matched, in order.
    std::vector<AchievementPtr> MatchAchievements(const IGameActivity& activity) const;
};

inline constexpr const char* kUnlockModeIcon = "achievements/unlock_mode_icon";

}  // namespace nf
