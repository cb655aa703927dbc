/*
 * Counts payloads for countable filters: one that passes the whole target list raises the count,
 * and the new count is then compared with the wanted one. Where the count is kept is left to
 * IncrementCount and GetCount; the stored kind here uses the achievement storage, keyed by
 * achievementId, so the owner must write that id before each use. Questions about icons and
 * keywords are passed on to the targets that support them, found by dynamic_cast.
 */
#include "activity/achievement_filter.hpp"

#include "engine/core/log.hpp"
#include "foundation/prefs_storage.hpp"

namespace nf {

// A null condition also gives nullptr, since dynamic_cast of a null pointer yields null.
const RoundResultRecord* FinishedRecord(const ActivityPayload* condition) {
    const auto* finished = dynamic_cast<const RoundFinishedActivity*>(condition);
    return finished ? &finished->Record() : nullptr;
}

bool BaseCountableFilter::Match(const ActivityPayload* condition) {
    if (achievementId.empty()) {
        Debug::LogError("Achievement id is not assigned!");
        return false;
    }
    // Without this an empty list would pass the loop below and count every payload.
    if (targets.empty()) return false;
    for (const FilterPtr& target : targets)
        if (!target || !target->Match(condition)) return false;
    // Counting comes before comparing, so with count 3 the third passing payload is compared as 3,
    // not 2. The increment stays even when the comparison fails.
    IncrementCount();
    return CommonExtensions::CompareByOperator(compareModes, GetCount(), count);
}

std::string BaseCountableFilter::Description() {
    Debug::LogError("not implemented");
    return "";
}

bool BaseCountableFilter::IsAvatarAchievementFilter() {
    for (const FilterPtr& target : targets)
        if (target && target->IsAvatarAchievementFilter()) return true;
    return false;
}

std::string BaseCountableFilter::Icon() {
    for (const FilterPtr& target : targets)
        if (auto* avatar = dynamic_cast<IAvatarFilter*>(target.get())) return avatar->Icon();
    return "";
}

std::vector<IKeywordFilter*> BaseCountableFilter::KeyworkFilters() {
    std::vector<IKeywordFilter*> out;
    for (const FilterPtr& target : targets)
        if (auto* k = dynamic_cast<IKeywordFilter*>(target.get())) out.push_back(k);
    return out;
}

std::string BaseCountableFilter::ReplaceKeywords(std::string text) {
    // Each target works on the text the previous one returned, so the order of targets can matter.
    for (IKeywordFilter* k : KeyworkFilters()) text = k->ReplaceKeywords(std::move(text));
    return text;
}

void NoneVolatineCountableFilter::IncrementCount() {
    StorageRegistry::Instance().GetAchievementStorage().IncrementAchievementCount(achievementId);
}

int NoneVolatineCountableFilter::GetCount() {
    return StorageRegistry::Instance().GetAchievementStorage().GetAchievementCount(achievementId);
}

}  // namespace nf
