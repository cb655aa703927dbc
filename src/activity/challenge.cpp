/*
 * Judges rounds against challenge tasks and stores which tasks are done. StartPlaying sets a
 * static pair of node and task; Match and IsBroke then test that playing task, and a pass is
 * written to storage and reported. Completion is not held in the task object but in flags keyed by
 * node id and task id, so a task listed by two nodes is completed separately in each. Judged
 * outcomes sit in a static map by activity id, cleared together with the playing pair by the
 * registered reset.
 */
#include "activity/challenge.hpp"

#include "activity/activity_hub.hpp"
#include "engine/core/process_state.hpp"
#include "foundation/prefs_storage.hpp"

namespace nf {

namespace {
IChallengeStorage& Storage() { return StorageRegistry::Instance().GetChallengeStorage(); }

template <class T>
std::string Join(const std::vector<T>& items, const char* separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
    return out;
}
}  // namespace

// --- the task ----------------------------------------------------------------------------
std::string ChallengeAchievement::SongId() {
    if (!songFilter) return "";
    std::optional<Song> song = songFilter->GetTargetSong();
    return song ? song->id : "";
}

// The song filter has its own field outside filters, so it is added after what the base class
// collects. The pointers are borrowed and last only as long as the task's filters.
std::vector<IKeywordFilter*> ChallengeAchievement::KeyworkFilters() {
    std::vector<IKeywordFilter*> out = BaseAchievement::KeyworkFilters();
    if (songFilter) out.push_back(songFilter.get());
    return out;
}

std::string ChallengeAchievement::Description() {
    std::vector<std::string> lines;
    for (const FilterPtr& f : filters)
        if (f) lines.push_back(f->Description());
    return Join(lines, "\n");
}

bool ChallengeAchievement::Match(const IGameActivity* activity) {
    // A null activity stops here too, since dynamic_cast of null gives null.
    if (!dynamic_cast<const RoundCompletedActivity*>(activity)) return false;
    return MatchAllFilters(*activity);
}

// Empty entries and filters that cannot judge a round record drop out at the cast, so the list may
// be shorter than filters.
std::vector<IRoundResultFilter*> ChallengeAchievement::GetCheckerFilters() {
    std::vector<IRoundResultFilter*> out;
    for (const FilterPtr& f : filters)
        if (auto* r = dynamic_cast<IRoundResultFilter*>(f.get())) out.push_back(r);
    return out;
}

// One broken filter is enough, because Match needs them all to pass; a task without checker
// filters cannot break.
bool ChallengeAchievement::IsBroke(const RoundResultRecord& record) {
    for (IRoundResultFilter* f : GetCheckerFilters())
        if (f->IsBroke(record)) return true;
    return false;
}

std::string ChallengeAchievement::LiveUpdate(const RoundResultRecord& record) {
    std::vector<std::string> lines;
    for (IRoundResultFilter* f : GetCheckerFilters()) lines.push_back(f->LiveUpdate(record));
    return Join(lines, "\n");
}

std::string ChallengeAchievement::EndUpdate(const RoundFinishedActivity& context) {
    std::vector<std::string> lines;
    for (IRoundResultFilter* f : GetCheckerFilters()) lines.push_back("- " + f->EndUpdate(context));
    return Join(lines, "\n");
}

bool ChallengeAchievement::IsGetOver(const std::string& c) { return Storage().IsGetOver(c, id); }
bool ChallengeAchievement::IsGetOverByAds(const std::string& c) { return Storage().IsGetOverByAds(c, id); }

// A real completion replaces an earlier skip: the completed flag stays set and the skip flag is
// cleared.
void ChallengeAchievement::MarkGetOver(const std::string& c) {
    Storage().MarkGetOver(c, id);
    Storage().ClearGetOverByAds(c, id);
}

// Both flags are set, so IsGetOver is also true for a skipped task and IsGotOver needs to ask only
// that.
void ChallengeAchievement::MarkGetOverByAds(const std::string& c) {
    Storage().MarkGetOver(c, id);
    Storage().MarkGetOverByAds(c, id);
}

// --- the node ----------------------------------------------------------------------------
std::vector<ChallengePtr> BaseChallenge::NextChallenges() const {
    std::vector<ChallengePtr> out;
    for (const ChallengePtr& n : nextChallenges)
        if (n) out.push_back(n);
    return out;
}

bool BaseChallenge::IsGotOver() const {
    for (const ChallengeAchievementPtr& task : challengeAchievements)
        if (task && task->IsGetOver(id)) return true;
    return false;
}

// The task comes from the static pair, not from this node's list, while the pass is stored under
// this node's id; call it on the node being played.
bool BaseChallenge::Match(const IGameActivity* activity) {
    const ChallengeAchievementPtr& task = PlayingChallengeAchievement;
    if (!task || !task->Match(activity)) return false;
    task->MarkGetOver(id);
    const std::string node = PlayingChallenge ? PlayingChallenge->id : id;
    ActivityHub::Instance().ChallengeEvents().OnChallengeCollected(node, task->id);
    return true;
}

bool BaseChallenge::IsBroke(const RoundResultRecord& record) {
    return PlayingChallengeAchievement && PlayingChallengeAchievement->IsBroke(record);
}

// The node must already be owned by a shared_ptr, or shared_from_this throws. The statics share
// ownership, so the pair outlives the screen that started it.
void BaseChallenge::StartPlaying(ChallengeAchievementPtr achievement) {
    PlayingChallenge = shared_from_this();
    PlayingChallengeAchievement = std::move(achievement);
}

void BaseChallenge::RecordOutcome(const std::string& activityId, bool won) { outcomes_[activityId] = won; }

// An empty result means the round was not judged, which differs from false, a judged loss.
std::optional<bool> BaseChallenge::OutcomeOf(const std::string& activityId) {
    auto it = outcomes_.find(activityId);
    return it == outcomes_.end() ? std::nullopt : std::optional<bool>(it->second);
}

// A named struct because BaseChallenge makes it a friend, which gives it access to the private
// outcomes_.
struct ChallengeStateReset {
    static void Run() {
        BaseChallenge::PlayingChallenge.reset();
        BaseChallenge::PlayingChallengeAchievement.reset();
        BaseChallenge::outcomes_.clear();
    }
};
NF_REGISTER_RESET("activity.playing_challenge", [] { ChallengeStateReset::Run(); });

}  // namespace nf
