/*
 * Judges a finished round, or an action event, against one configured condition and words that
 * condition for the player. Match takes a payload, gets the round record through FinishedRecord
 * and answers false when there is none; the text methods build descriptions, progress lines and
 * keyword replacements. Counting filters share one base that compares Value with Setting. Week and
 * song filters look into LevelController's song list at call time, so their answers follow the
 * list loaded then. StoryModeWeekFilter joins a week and a miss filter, and its Match also saves
 * progress across rounds in the achievement storage.
 */
#include "activity/round_filters.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/core/log.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/prefs_storage.hpp"

namespace nf {

namespace {

// Marks are numbered by position. The search resumes behind the inserted value, so a value holding
// its own mark does not loop; a value holding a later mark, such as "{1}" given for {0}, has that
// mark filled by the next value. A mark without a value stays in the text.
std::string Fill(std::string format, std::initializer_list<std::string> values) {
    int i = 0;
    for (const std::string& v : values) {
        const std::string mark = "{" + std::to_string(i++) + "}";
        for (size_t at = format.find(mark); at != std::string::npos; at = format.find(mark, at + v.size()))
            format.replace(at, mark.size(), v);
    }
    return format;
}

std::string ReplaceAll(std::string text, const std::string& mark, const std::string& by) {
    // find with an empty mark matches at every position, so without this check the loop would
    // never end.
    if (mark.empty()) return text;
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

std::string Sign(CompareMode mode) { return CommonExtensions::FormatCompareOperator(mode, ""); }
std::string Colour(bool pass) { return pass ? kPassColour : kFailColour; }

bool IsTwoPlayer(const RoundResultRecord& r) { return dynamic_cast<const TwoVexlerRoundResultRecord*>(&r) != nullptr; }

// Caps the week at the last one in the list so that the unlock can still be reached: unlock week 5
// with a highest week of 3 gives 3. The cap is taken once, at creation, and is skipped while no
// songs are loaded.
std::shared_ptr<WeekFilter> UnlockWeekFilter(int unlockWeek) {
    int week = unlockWeek;
    if (LevelController* lc = LevelController::ins(); lc && !lc->listSong.empty()) week = std::min(week, lc->GetMaxWeek());
    return WeekFilter::Create(week);
}

// The miss limit is INT_MAX with LESS_THAN, so misses do not in practice disqualify a song, and
// playing through the week is what counts.
std::shared_ptr<StoryModeWeekFilter> UnlockFilter(std::shared_ptr<WeekFilter> week) {
    auto f = std::make_shared<StoryModeWeekFilter>();
    f->weekFilter = std::move(week);
    f->missFilter = MissFilter::UnlimitMissFilter();
    return f;
}

}  // namespace

const char* DayOfWeekName(int day) {
    static constexpr const char* kNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Day 0 is Sunday; anything outside 0..6 gives an empty name.
    return day >= 0 && day < 7 ? kNames[day] : "";
}

std::string FloatText(float v) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros: 95.0 prints as "95", 97.5 as
    // "97.5" and 1234567 as "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// --- counting round filters --------------------------------------------------------------
bool CountRoundFilter::Match(const ActivityPayload* condition) {
    const RoundResultRecord* r = FinishedRecord(condition);
    // The round's value stands on the left and the setting on the right: a limit of 5 with
    // LESS_THAN passes at 4 and fails at 5.
    return r && CommonExtensions::CompareByOperator(compareModes, Value(*r), Setting());
}

std::string CountRoundFilter::Description() {
    return std::string(Word()) + " " + CommonExtensions::FormatCompareOperator(compareModes, kFailColour) + " " +
           std::to_string(Setting());
}

// Tells during a round whether the condition is already lost, which holds for a value that can
// only grow. LESS_THAN 5 is broken at 5; EQUALS 3 is still open at 3 and broken at 4. For the
// other modes the answer is false.
bool CountRoundFilter::IsBroke(const RoundResultRecord& r) {
    switch (compareModes) {
        case CompareMode::LESS_THAN: return Value(r) >= Setting();
        case CompareMode::EQUALS: return Value(r) > Setting();
        default: return false;
    }
}

std::string CountRoundFilter::Line(const std::string& colour, int value) const {
    return Fill("<color={0}>{4} {1} {2}: {3}</color>",
                {colour, Sign(compareModes), std::to_string(Setting()), std::to_string(value), Word()});
}

std::string CountRoundFilter::LiveUpdate(const RoundResultRecord& r) {
    return Line(Colour(CommonExtensions::CompareByOperator(compareModes, Value(r), Setting())), Value(r));
}

// The colour comes from Match, so the final line agrees with the verdict on the round; LiveUpdate
// compares the running record directly, having no payload to hand to Match.
std::string CountRoundFilter::EndUpdate(const RoundFinishedActivity& context) {
    return Line(Colour(Match(&context)), Value(context.Record()));
}

#define NF_COUNT_FILTER_CREATE(Class, field)                                      \
    std::shared_ptr<Class> Class::Create(int value, CompareMode mode) {          \
        auto f = std::make_shared<Class>();                                       \
        f->field = value;                                                         \
        f->compareModes = mode;                                                   \
        return f;                                                                 \
    }
NF_COUNT_FILTER_CREATE(ScoreFilter, score)
NF_COUNT_FILTER_CREATE(MissFilter, totalMiss)
NF_COUNT_FILTER_CREATE(PerfectFilter, perfect)
NF_COUNT_FILTER_CREATE(GoodFilter, good)
NF_COUNT_FILTER_CREATE(CoolFilter, cool)
#undef NF_COUNT_FILTER_CREATE

std::shared_ptr<MissFilter> MissFilter::UnlimitMissFilter() { return Create(INT_MAX, CompareMode::LESS_THAN); }

// A setting below 1 reads as "No miss" whatever the operator; a limit of 1 with LESS_THAN gets the
// base text.
std::string MissFilter::Description() { return totalMiss < 1 ? "No miss" : CountRoundFilter::Description(); }

// --- accuracy ----------------------------------------------------------------------------
std::shared_ptr<AccuracyFilter> AccuracyFilter::Create(float accuracy, CompareMode mode) {
    auto f = std::make_shared<AccuracyFilter>();
    f->accuracy = accuracy;
    f->compareModes = mode;
    return f;
}

bool AccuracyFilter::Match(const ActivityPayload* condition) {
    const RoundResultRecord* r = FinishedRecord(condition);
    // Both sides are percentages, as the texts print them: ninety percent is 90, not 0.9.
    return r && CommonExtensions::CompareByOperator(compareModes, r->Accuracy, accuracy);
}

std::string AccuracyFilter::Description() {
    return "Accuracy " + CommonExtensions::FormatCompareOperator(compareModes, kFailColour) + " " +
           FloatText(accuracy) + "%";
}

std::string AccuracyFilter::LiveUpdate(const RoundResultRecord& r) {
    const bool pass = CommonExtensions::CompareByOperator(compareModes, r.Accuracy, accuracy);
    return Fill("<color={0}>Accuracy {1} {2}%: {3}%</color>",
                {Colour(pass), Sign(compareModes), FloatText(accuracy), FloatText(r.Accuracy)});
}

std::string AccuracyFilter::EndUpdate(const RoundFinishedActivity& context) {
    return Fill("<color={0}>Accuracy {1} {2}: {3}</color>",
                {Colour(Match(&context)), Sign(compareModes), FloatText(accuracy), FloatText(context.Record().Accuracy)});
}

// --- top percent -------------------------------------------------------------------------
std::shared_ptr<TopPercentFilter> TopPercentFilter::Create(float rating) {
    auto f = std::make_shared<TopPercentFilter>();
    f->rating = rating;
    return f;
}

bool TopPercentFilter::Match(const ActivityPayload* condition) {
    const RoundResultRecord* r = FinishedRecord(condition);
    // A lower Rating is better and the bound is excluded: with rating 10, a round rated 9 passes
    // and one rated 10 does not. Two-player records never pass.
    return r && !IsTwoPlayer(*r) && rating > static_cast<float>(r->Rating);
}

std::string TopPercentFilter::Description() { return "Get into " + FloatText(rating) + "% of top players"; }

bool MaxTopPercentFilter::Match(const ActivityPayload* condition) {
    const RoundResultRecord* r = FinishedRecord(condition);
    // Here the bound is included, so a Rating of 1 passes, which a TopPercentFilter created with 1
    // would turn down.
    return r && !IsTwoPlayer(*r) && r->Rating <= 1;
}

// --- week --------------------------------------------------------------------------------
std::shared_ptr<WeekFilter> WeekFilter::Create(int week) {
    auto f = std::make_shared<WeekFilter>();
    f->week = week;
    return f;
}

std::shared_ptr<WeekFilter> WeekFilter::ChallengeWeekFilter() { return UnlockWeekFilter(GameConstants::CHALLENGE_UNLOCK_WEEK); }
std::shared_ptr<WeekFilter> WeekFilter::TwoVexlerWeekFilter() { return UnlockWeekFilter(GameConstants::TWO_PLAYER_UNLOCK_WEEK); }
std::shared_ptr<WeekFilter> WeekFilter::ShootingWeekFilter() { return UnlockWeekFilter(GameConstants::SHOOTING_UNLOCK_WEEK); }
std::shared_ptr<WeekFilter> WeekFilter::PadLeapsWeekFilter() { return UnlockWeekFilter(GameConstants::PAD_LEAPS_UNLOCK_WEEK); }
std::shared_ptr<WeekFilter> WeekFilter::NoteUpWeekFilter() { return UnlockWeekFilter(GameConstants::NOTE_UP_UNLOCK_WEEK); }

// Capped at every call, so the result follows the song list loaded at the moment: week 6 with a
// last local week of 4 gives 4. Without a list the configured week is returned as it is.
int WeekFilter::Week() const {
    LevelController* lc = LevelController::ins();
    if (!lc || lc->listSong.empty()) return week;
    return std::min(week, lc->GetMaxWeekLocal());
}

bool WeekFilter::Match(const ActivityPayload* condition) {
    const RoundResultRecord* r = FinishedRecord(condition);
    if (!r) return false;
    return useWeekId ? r->WeekId == weekId : r->Week == Week();
}

std::string WeekFilter::Description() {
    if (useWeekId) return "Play at " + weekId + " week";
    // ToOrdinal can give nothing; the empty text then makes StoryModeWeekFilter::Description empty
    // too.
    std::optional<std::string> ordinal = CommonExtensions::ToOrdinal(week);
    return ordinal ? "Play at " + *ordinal + " week" : "";
}

// The first song stands in for the week: Icon and ReplaceKeywords take its picture, singer and
// week number. Without a song the gap is logged, Icon is empty and the text keeps its marks.
std::optional<Song> WeekFilter::GetFirstWeekSong() const {
    LevelController* lc = LevelController::ins();
    std::vector<Song> songs;
    if (lc) songs = useWeekId ? lc->GetWeekSong(weekId) : lc->GetWeekSong(Week());
    if (songs.empty()) {
        Debug::LogError("Week filter " + name + " has no song in week " + (useWeekId ? weekId : std::to_string(Week())));
        return std::nullopt;
    }
    return songs.front();
}

std::string WeekFilter::Icon() {
    std::optional<Song> first = GetFirstWeekSong();
    return first ? first->opCharacterIcon : "";
}

std::string WeekFilter::ReplaceKeywords(std::string text) {
    std::optional<Song> first = GetFirstWeekSong();
    if (!first) return text;
    text = ReplaceAll(std::move(text), "~singer~", first->singer);
    return ReplaceAll(std::move(text), "~week~", std::to_string(first->week));
}

// --- story week --------------------------------------------------------------------------
std::shared_ptr<StoryModeWeekFilter> StoryModeWeekFilter::UnlockChallengeModeFilter() {
    return UnlockFilter(WeekFilter::ChallengeWeekFilter());
}
std::shared_ptr<StoryModeWeekFilter> StoryModeWeekFilter::UnlockTwoVexlerFilter() {
    return UnlockFilter(WeekFilter::TwoVexlerWeekFilter());
}
std::shared_ptr<StoryModeWeekFilter> StoryModeWeekFilter::UnlockShottingModeFilter() {
    return UnlockFilter(WeekFilter::ShootingWeekFilter());
}
std::shared_ptr<StoryModeWeekFilter> StoryModeWeekFilter::UnlockPadLeapsModeFilter() {
    return UnlockFilter(WeekFilter::PadLeapsWeekFilter());
}
std::shared_ptr<StoryModeWeekFilter> StoryModeWeekFilter::UnlockNoteUpModeFilter() {
    return UnlockFilter(WeekFilter::NoteUpWeekFilter());
}

// Also records progress, so it has to see each finished round, including those that end in false.
// A story round in the right week adds its song to the list saved under achievementId, or removes
// it when the miss filter fails. True comes on a round that clears the week with the list
// complete. In a week of three songs, starting from an empty list, three passes give sizes 1, 2
// and 3 and the third matches; failing the second leaves 2 at the end and no match.
bool StoryModeWeekFilter::Match(const ActivityPayload* condition) {
    const RoundResultRecord* r = FinishedRecord(condition);
    if (!r || !weekFilter || !missFilter) return false;
    // Other modes, rounds with TryWeek set and other weeks return before the storage is touched,
    // so they neither add nor remove a song.
    if (r->GetGameMode() != RoundGameMode::StoryMode || r->TryWeek || !weekFilter->Match(condition)) return false;
    IAchievementStorage& storage = StorageRegistry::Instance().GetAchievementStorage();
    if (!missFilter->Match(condition)) {
        storage.RemoveMissedStoryModeSong(achievementId, r->Week, r->SongId);
        return false;
    }
    const std::vector<std::string> played = storage.SaveNoMissedStoryModeSong(achievementId, r->Week, r->SongId);
    // The song is saved before this check; otherwise rounds that do not clear the week would leave
    // no progress behind.
    if (!r->ClearWeek) return false;
    LevelController* lc = LevelController::ins();
    // Sizes are compared, not ids, so the count relies on the storage holding each song once.
    return lc && played.size() == lc->GetWeekSong(r->Week).size();
}

std::string StoryModeWeekFilter::Description() {
    const std::string week = weekFilter ? weekFilter->Description() : "";
    return week.empty() ? "" : week + " and unlock it in the Story Mode";
}

std::string StoryModeWeekFilter::ReplaceKeywords(std::string text) {
    return weekFilter ? weekFilter->ReplaceKeywords(std::move(text)) : text;
}

// --- song --------------------------------------------------------------------------------
std::shared_ptr<SongFilter> SongFilter::Create(int songIndex) {
    auto f = std::make_shared<SongFilter>();
    f->songIndex = songIndex;
    return f;
}

std::shared_ptr<SongFilter> SongFilter::CreateForSong(std::string songId) {
    auto f = std::make_shared<SongFilter>();
    f->targetSpecificSong = true;
    f->songId = std::move(songId);
    return f;
}

// An id must match exactly one song; none or duplicates are logged and give no target. By index, a
// number outside the list is logged and falls back to the last song: with ten songs, index 12 and
// index -1 both give the tenth. back() is valid because an empty list has already returned.
std::optional<Song> SongFilter::GetTargetSong() const {
    LevelController* lc = LevelController::ins();
    if (!lc || lc->listSong.empty()) {
        Debug::LogError("Song filter " + name + " has no song list");
        return std::nullopt;
    }
    const std::vector<Song>& list = lc->listSong;
    if (targetSpecificSong) {
        const auto n = std::count_if(list.begin(), list.end(), [&](const Song& s) { return s.id == songId; });
        if (n != 1) {
            Debug::LogError("Song filter " + name + " finds " + std::to_string(n) + " songs of id " + songId);
            return std::nullopt;
        }
        return *std::find_if(list.begin(), list.end(), [&](const Song& s) { return s.id == songId; });
    }
    if (songIndex < 0 || static_cast<size_t>(songIndex) >= list.size()) {
        Debug::LogError("Song filter " + name + " has index is out of range" + std::to_string(songIndex));
        return list.back();
    }
    return list[static_cast<size_t>(songIndex)];
}

bool SongFilter::Match(const ActivityPayload* condition) {
    const RoundResultRecord* r = FinishedRecord(condition);
    if (!r) return false;
    std::optional<Song> target = GetTargetSong();
    // Ids are compared, so an index target is first turned into the song now at that position;
    // reordering the list moves the target.
    return target && r->SongId == target->id;
}

std::string SongFilter::Description() {
    std::optional<Song> target = GetTargetSong();
    return target ? "Play " + target->songName + " song" : "";
}

std::string SongFilter::Icon() {
    std::optional<Song> target = GetTargetSong();
    return target ? target->opCharacterIcon : "";
}

std::string SongFilter::ReplaceKeywords(std::string text) {
    std::optional<Song> target = GetTargetSong();
    if (!target) return text;
    text = ReplaceAll(std::move(text), "~songName~", target->songName);
    text = ReplaceAll(std::move(text), "~singer~", target->singer);
    return ReplaceAll(std::move(text), "~week~", std::to_string(target->week));
}

// --- mode, difficulty, day, lanes, action events ----------------------------------------
bool GameModeFilter::Match(const ActivityPayload* condition) {
    const RoundResultRecord* r = FinishedRecord(condition);
    return r && r->GetGameMode() == gameMode;
}

std::string GameModeFilter::Description() {
    return "Finish song in <color=" + std::string(kPassColour) + ">" + CommonExtensions::GetEnumDescription(gameMode) +
           "</color> mode";
}

std::string GameModeFilter::ReplaceKeywords(std::string text) {
    return ReplaceAll(std::move(text), "~mode~",
                      "<color=" + std::string(kPassColour) + ">" + CommonExtensions::GetEnumDescription(gameMode) +
                          "</color>");
}

std::shared_ptr<DifficultyModeFilter> DifficultyModeFilter::Easy() {
    auto f = std::make_shared<DifficultyModeFilter>();
    f->difficultMode = DifficultyMode::easy;
    return f;
}
std::shared_ptr<DifficultyModeFilter> DifficultyModeFilter::Normal() {
    // Each call to Easy makes a new filter, so changing the mode here affects no other holder.
    auto f = Easy();
    f->difficultMode = DifficultyMode::normal;
    return f;
}
std::shared_ptr<DifficultyModeFilter> DifficultyModeFilter::Hard() {
    auto f = Easy();
    f->difficultMode = DifficultyMode::hard;
    return f;
}

bool DifficultyModeFilter::Match(const ActivityPayload* condition) {
    const RoundResultRecord* r = FinishedRecord(condition);
    return r && r->Difficulty == difficultMode;
}

std::string DifficultyModeFilter::Description() { return Fill("Play in {0} mode", {DifficultyName(difficultMode)}); }

std::shared_ptr<PlayAtDayOfWeekFilter> PlayAtDayOfWeekFilter::Create(int dayOfWeek, float fromHour, float toHour) {
    auto f = std::make_shared<PlayAtDayOfWeekFilter>();
    f->dayOfWeek = dayOfWeek;
    f->fromHour = fromHour;
    f->toHour = toHour;
    return f;
}

bool PlayAtDayOfWeekFilter::Match(const ActivityPayload* condition) {
    const RoundResultRecord* r = FinishedRecord(condition);
    if (!r || r->Date.DayOfWeek() != dayOfWeek) return false;
    // Hour() carries no minutes and both ends are included: 20 to 22 accepts a round at 22:59,
    // while a start of 20.5 turns down 20:45. fromHour must not be above toHour; a span over
    // midnight, such as 22 to 2, matches no hour.
    const auto hour = static_cast<float>(r->Date.Hour());
    return fromHour <= hour && hour <= toHour;
}

std::string PlayAtDayOfWeekFilter::Description() {
    return Fill("Playing from {0} to {1} on {2}", {FloatText(fromHour), FloatText(toHour), DayOfWeekName(dayOfWeek)});
}

std::shared_ptr<LimitLaneFilter> LimitLaneFilter::Create(int limitLane) {
    auto f = std::make_shared<LimitLaneFilter>();
    f->limitLane = limitLane;
    return f;
}

bool LimitLaneFilter::Match(const ActivityPayload* condition) {
    const RoundResultRecord* r = FinishedRecord(condition);
    // The count must be exact: with a limit of 2, using one lane or three fails.
    return r && r->PressedLaneCount() == limitLane;
}

std::string LimitLaneFilter::Description() { return Fill("Only press on {0} lanes", {std::to_string(limitLane)}); }

bool ActionEventFilter::Match(const ActivityPayload* condition) {
    // dynamic_cast gives null for a null condition and for another kind of payload, so both end in
    // false.
    const auto* action = dynamic_cast<const ActionEventPayload*>(condition);
    return action && action->Event().eventId == eventId;
}

}  // namespace nf
