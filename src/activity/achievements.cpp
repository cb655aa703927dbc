/*
 * Decides when an achievement is collected and supplies the texts, icon and progress shown for it.
 * An activity enters at MatchAchievements, which hands it to the Match of the uncollected
 * achievements; Match checks the activity's type, then CollectWhenAllPass asks the filters and
 * writes the collected flag to the storage. The flag is read back by id, so the mode-unlock
 * achievements can be built anew on every call without losing their state. Filter objects can be
 * shared between achievements, so they are given the achievement's id just before they are asked.
 */
#include "activity/achievements.hpp"

#include "activity/round_filters.hpp"
#include "engine/core/log.hpp"
#include "foundation/prefs_storage.hpp"
#include "foundation/song.hpp"

namespace nf {

namespace {

IAchievementStorage& Storage() { return StorageRegistry::Instance().GetAchievementStorage(); }

// Only a finished round can give true; one without a record counts as not being the tutorial.
bool IsTutorialRound(const IGameActivity& activity) {
    const auto* done = dynamic_cast<const RoundCompletedActivity*>(&activity);
    return done && done->record && done->record->SongId == Song::TutorialId;
}

// The id is also the storage key of the collected flag: changing it would make an unlock that was
// already announced count as uncollected.
AchievementPtr ModeUnlock(const char* id, const char* title, const char* content,
                          std::shared_ptr<StoryModeWeekFilter> filter) {
    auto a = std::make_shared<GeneralAchievement>();
    a->id = id;
    a->title = title;
    a->content = content;
    a->show = false;
    a->usedSongOrWeekSprite = false;
    a->icon = kUnlockModeIcon;
    a->filters = {std::move(filter)};
    return a;
}

}  // namespace

std::string BaseAchievement::SecondaryIcon() {
    if (!UseAvatarAchievementFilter()) {
        Debug::LogError("Achievement " + id + " doesn't have any avatar achievement filter");
        return "";
    }
    // The first avatar filter decides alone: if it gives no icon, later ones are not tried.
    for (const FilterPtr& f : filters) {
        if (!f || !f->IsAvatarAchievementFilter()) continue;
        if (auto* avatar = dynamic_cast<IAvatarFilter*>(f.get())) return avatar->Icon();
        if (auto* countable = dynamic_cast<BaseCountableFilter*>(f.get())) return countable->Icon();
        return "";
    }
    return "";
}

// The pointers are borrowed from filters and last only as long as its entries do. Empty entries
// drop out, because dynamic_cast of a null pointer gives null.
std::vector<IKeywordFilter*> BaseAchievement::KeyworkFilters() {
    std::vector<IKeywordFilter*> out;
    for (const FilterPtr& f : filters)
        if (auto* k = dynamic_cast<IKeywordFilter*>(f.get())) out.push_back(k);
    return out;
}

// Each filter works on the text the previous one returned, so the order of the filters can affect
// the result.
std::string BaseAchievement::WithKeywords(std::string text) {
    for (IKeywordFilter* k : KeyworkFilters()) text = k->ReplaceKeywords(std::move(text));
    return text;
}

std::string BaseAchievement::Title() { return WithKeywords(title); }
std::string BaseAchievement::Content() { return WithKeywords(content); }
bool BaseAchievement::Collected() { return Storage().IsAchievementCollected(id); }

bool BaseAchievement::UseAvatarAchievementFilter() {
    if (!usedSongOrWeekSprite) return false;
    for (const FilterPtr& f : filters)
        if (f && f->IsAvatarAchievementFilter()) return true;
    return false;
}

// Sums over the filters: progress of 3 of 10 and 1 of 5 gives 4 of 15. Without filters it is 0 of
// 0, which a caller that divides must allow for.
FilterProgress BaseAchievement::Progress() {
    int current = 0, target = 0;
    for (const FilterPtr& f : filters) {
        if (!f) continue;
        f->achievementId = id;
        const FilterProgress p = f->Progress();
        current += p.Current;
        target += p.Target;
    }
    return {current, target};
}

bool BaseAchievement::MatchAllFilters(const IGameActivity& activity) {
    bool all = true;
    for (const FilterPtr& f : filters) {
        if (!f) {
            all = false;
            continue;
        }
        f->achievementId = id;
        const std::shared_ptr<ActivityPayload> payload = activity.GetPayload();
        // Match stands left of && so that it runs even after another filter has failed; swapped,
        // the short circuit would skip it and countable filters would miss the activity. With no
        // filters at all the result stays true.
        all = f->Match(payload.get()) && all;
    }
    return all;
}

bool BaseAchievement::CollectWhenAllPass(const IGameActivity& activity) {
    if (!MatchAllFilters(activity)) return false;
    Storage().MarkAchievementCollected(id);
    return true;
}

// The type and tutorial checks come before the filters, so a rejected activity does not advance
// any countable filter.
bool GeneralAchievement::Match(const IGameActivity* activity) {
    if (!activity) return false;
    const bool accepted = dynamic_cast<const ActionEventActivity*>(activity) ||
                          dynamic_cast<const RoundCompletedActivity*>(activity);
    if (!accepted || IsTutorialRound(*activity)) return false;
    return CollectWhenAllPass(*activity);
}

// A null activity fails the cast, so it is never dereferenced.
bool HiddenAchievement::Match(const IGameActivity* activity) {
    if (!dynamic_cast<const RoundCompletedActivity*>(activity) || IsTutorialRound(*activity)) return false;
    return CollectWhenAllPass(*activity);
}

bool LostGameAchievement::Match(const IGameActivity* activity) {
    if (!dynamic_cast<const RoundLostActivity*>(activity)) return false;
    return CollectWhenAllPass(*activity);
}

AchievementPtr GeneralAchievement::ChallengeAchievement() {
    return ModeUnlock("ChallengeAchievement", "Challenge mode is unlocked", "You unlock Challenge mode! Let's enjoy!",
                      StoryModeWeekFilter::UnlockChallengeModeFilter());
}
AchievementPtr GeneralAchievement::TwoVexlerModeAchievement() {
    return ModeUnlock("TwoVexlerModeAchievement", "Two Vexler mode is unlocked",
                      "You unlock Two Vexler mode! Let's enjoy!", StoryModeWeekFilter::UnlockTwoVexlerFilter());
}
AchievementPtr GeneralAchievement::NodeUpModeAchievement() {
    return ModeUnlock("NodeUpModeAchievement", "Note Up mode is unlocked", "You unlock Note Up mode! Let's enjoy!",
                      StoryModeWeekFilter::UnlockNoteUpModeFilter());
}
AchievementPtr GeneralAchievement::ShottingModeAchievement() {
    return ModeUnlock("ShottingModeAchievement", "Shooting mode is unlocked", "You unlock Shooting mode! Let's enjoy!",
                      StoryModeWeekFilter::UnlockShottingModeFilter());
}
AchievementPtr GeneralAchievement::PadLeapsModeAchievement() {
    return ModeUnlock("PadLeapsModeAchievement", "Pad Leaps mode is unlocked",
                      "You unlock Pad Leaps mode! Let's enjoy!", StoryModeWeekFilter::UnlockPadLeapsModeFilter());
}

// The mode-unlock objects differ from call to call, so compare achievements by id, not by pointer.
// Empty authored entries are dropped here, which lets the methods below dereference without a
// check.
std::vector<AchievementPtr> AchievementCollection::AllAchievements() const {
    std::vector<AchievementPtr> all = {GeneralAchievement::TwoVexlerModeAchievement(),
                                       GeneralAchievement::ShottingModeAchievement(),
                                       GeneralAchievement::PadLeapsModeAchievement(),
                                       GeneralAchievement::ChallengeAchievement(),
                                       GeneralAchievement::NodeUpModeAchievement()};
    for (const AchievementPtr& a : allAchievements)
        if (a) all.push_back(a);
    return all;
}

std::vector<AchievementPtr> AchievementCollection::UncollectedAchievements() const {
    std::vector<AchievementPtr> out;
    for (const AchievementPtr& a : AllAchievements())
        if (!a->Collected()) out.push_back(a);
    return out;
}

// The uncollected list is complete before the first Match, so collecting one achievement does not
// disturb the loop. Once collected, an achievement is no longer tested and its filters are not
// asked on its behalf.
std::vector<AchievementPtr> AchievementCollection::MatchAchievements(const IGameActivity& activity) const {
    std::vector<AchievementPtr> out;
    for (const AchievementPtr& a : UncollectedAchievements())
        if (a->Match(&activity)) out.push_back(a);
    return out;
}

}  // namespace nf
