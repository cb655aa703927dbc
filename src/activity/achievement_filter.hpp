#pragma once
// Round filters: the small authored assets achievements and challenge tasks are built from.
// A filter answers whether a payload satisfies it (Match), how far along the player is
// (Progress) and how it reads to the player (Description); round filters also judge a
// running round (IsBroke) and print coloured lines for it (LiveUpdate, EndUpdate).
//
// Filter assets are shared by every achievement that lists them, so the owning achievement
// writes its id into `achievementId` right before each Match or Progress call.
//
// Safety: nothing here throws. A countable filter asked before its owner wrote the id logs
// "Achievement id is not assigned!" and answers false (nothing is counted); the Description
// of a countable filter logs "not implemented" and gives "".
#include <memory>
#include <string>
#include <vector>

#include "activity/game_activity.hpp"
#include "foundation/common_extensions.hpp"

namespace nf {

// The shared pair of result colours.
inline constexpr const char* kPassColour = "#00FF00";
inline constexpr const char* kFailColour = "#FF0000";

class FilterProgress {
public:
    FilterProgress(int current, int target) : Current(current), Target(target) {}
    static FilterProgress Empty() { return {0, 0}; }
    const int Current;
    const int Target;
};

class IAchievementFilter {
public:
    virtual ~IAchievementFilter() = default;
    // `condition` may be null: no filter passes it.
    virtual bool Match(const ActivityPayload* condition) = 0;
    virtual FilterProgress Progress() = 0;
};

class IRoundResultFilter {
public:
    virtual ~IRoundResultFilter() = default;
    virtual bool IsBroke(const RoundResultRecord& matchRecorder) = 0;
    virtual std::string LiveUpdate(const RoundResultRecord& matchRecorder) = 0;
    virtual std::string EndUpdate(const RoundFinishedActivity& context) = 0;
};

class IKeywordFilter {
public:
    virtual ~IKeywordFilter() = default;
    virtual std::string ReplaceKeywords(std::string text) = 0;
};

// The picture of the song or week the filter aims at (a sprite resource name).
class IAvatarFilter {
public:
    virtual ~IAvatarFilter() = default;
    virtual std::string Icon() = 0;
};

class BaseAchievementFilter : public IAchievementFilter {
public:
    std::string name;           // the asset's name, for logs
    std::string achievementId;  // written by the owner before every use

    virtual std::string Description() = 0;
    virtual bool IsAvatarAchievementFilter() { return dynamic_cast<IAvatarFilter*>(this) != nullptr; }
};

using FilterPtr = std::shared_ptr<BaseAchievementFilter>;

// The record of a finished-round payload, or nullptr for any other payload.
const RoundResultRecord* FinishedRecord(const ActivityPayload* condition);

// --- countable filters -------------------------------------------------------------------
class BaseCountableFilter : public BaseAchievementFilter, public IKeywordFilter {
public:
    int count = 0;
    CompareMode compareModes = CompareMode::EQUALS;
    std::vector<FilterPtr> targets;

    // Counts the payload when every target passes (stopping at the first that fails), then
    // compares the running count with `count`.
    bool Match(const ActivityPayload* condition) override;
    FilterProgress Progress() override { return {GetCount(), count}; }
    std::string Description() override;
    bool IsAvatarAchievementFilter() override;
    std::string ReplaceKeywords(std::string text) override;
    virtual void IncrementCount() = 0;
    virtual int GetCount() = 0;

    // The first avatar target's picture; "" when no target has one.
    std::string Icon();
    std::vector<IKeywordFilter*> KeyworkFilters();
};

// Counts for this run only, in the loaded asset.
class VolatineCountableFilter : public BaseCountableFilter {
public:
    int currentCount = 0;
    void IncrementCount() override { ++currentCount; }
    int GetCount() override { return currentCount; }
};

// Counts in the preferences under "AchievementCounterKey_" + the owner's id.
class NoneVolatineCountableFilter : public BaseCountableFilter {
public:
    void IncrementCount() override;
    int GetCount() override;
};

}  // namespace nf
