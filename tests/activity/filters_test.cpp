// The filter contracts and the catalogue: comparisons, counting, breaking, texts, keywords
// and pictures, as one case table.
#include <functional>

#include "activity/round_filters.hpp"
#include "activity_fixture.hpp"
#include "engine/core/time.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/prefs_storage.hpp"

namespace nf::test {
namespace {

using Answers = std::vector<std::string>;

// Holds the record a case fills and the helpers that turn answers into text, so that booleans,
// numbers and messages can all be compared as one list of strings.
class FiltersTest : public ActivityTest {
public:
    std::shared_ptr<RoundResultRecord> rec = std::make_shared<RoundResultRecord>();

    // Wraps the record in a finished-round payload, which is the kind the round filters accept.
    // This form lets a case ask about a record of its own instead of the shared one.
    std::string Ask(BaseAchievementFilter& f, const std::shared_ptr<RoundResultRecord>& r) {
        RoundFinishedActivity payload(r);
        return f.Match(&payload) ? "true" : "false";
    }
    std::string Ask(BaseAchievementFilter& f) { return Ask(f, rec); }
    static std::string Yes(bool b) { return b ? "true" : "false"; }

    // A countable filter whose one target passes (or fails) every payload.
    template <class C>
    std::shared_ptr<C> Countable(CompareMode mode, int count, bool targetPasses = true) {
        auto c = std::make_shared<C>();
        c->name = "counter";
        // The id is part of the stored key (AchievementCounterKey_counting), and a counter with an
        // empty id counts nothing.
        c->achievementId = "counting";
        c->compareModes = mode;
        c->count = count;
        // The target is Miss < 100 or Miss < 0. A record with no misses passes the first and fails
        // the second, since 0 is not below 0.
        c->targets = {MissFilter::Create(targetPasses ? 100 : 0, CompareMode::LESS_THAN)};
        return c;
    }
    // Asks the same filter n times about the same record, so the answer at index i belongs to
    // count i + 1. The count goes up before it is compared: EQUALS 3 asked four times compares 1,
    // 2, 3, 4 and gives false, false, true, false.
    Answers Times(BaseAchievementFilter& f, int n) {
        Answers out;
        for (int i = 0; i < n; ++i) out.push_back(Ask(f));
        return out;
    }
    // A record filled at the engine's local time for this UTC moment (UTC offset 120 minutes).
    std::shared_ptr<RoundResultRecord> At(int day, int hour, int minute) {
        h->wallClock().SetUtcOffsetMinutes(120);
        // Subtracting 2 turns the local hour into UTC for the 120 minute offset: At(2, 8, 0) sets
        // 06:00 UTC on 2 March, which reads as 08:00 local time. An hour below 2 would fall on the
        // previous UTC day, which the time arithmetic handles.
        h->wallClock().Set(std::chrono::sys_days{std::chrono::year{2026} / 3 / day} + std::chrono::hours{hour - 2} +
                           std::chrono::minutes{minute});
        auto r = std::make_shared<RoundResultRecord>();
        // Read after the clock is set, so the record carries the local time that was asked for.
        r->Date = Clock::Now();
        return r;
    }
};

// A filter that records whether it was asked.
class Spy : public BaseAchievementFilter {
public:
    bool answer = true;
    int asked = 0;
    // Raises the counter first and then gives the preset answer, so a refusal is counted as well.
    bool Match(const ActivityPayload*) override { return ++asked, answer; }
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override { return "spy"; }
};

TEST_F(FiltersTest, TheFilterCatalogueAnswersEveryCase) {
    // One row: a name for the failure trace, a function that produces the answers, and the answers
    // expected. The fixture comes in as a parameter because the functions capture nothing.
    struct Case {
        const char* name;
        std::function<Answers(FiltersTest&)> run;
        Answers expected;
    };
    // The table is built before the loop resets the fixture. Filters, records and contexts
    // therefore belong inside run, where they are made against the fresh state.
    const Case cases[] = {
        // --- counting ----------------------------------------------------------------------
        {"EQUALS 3 passes on the third counted payload only",
         [](FiltersTest& t) { return t.Times(*t.Countable<VolatineCountableFilter>(CompareMode::EQUALS, 3), 4); },
         {"false", "false", "true", "false"}},
        {"MORE_THAN 3 passes from the fourth counted payload on",
         [](FiltersTest& t) { return t.Times(*t.Countable<VolatineCountableFilter>(CompareMode::MORE_THAN, 3), 5); },
         {"false", "false", "false", "true", "true"}},
        {"LESS_THAN 3 passes on the first two counted payloads",
         [](FiltersTest& t) { return t.Times(*t.Countable<VolatineCountableFilter>(CompareMode::LESS_THAN, 3), 4); },
         {"true", "true", "false", "false"}},
        {"a failing target counts nothing and stops the later targets",
         [](FiltersTest& t) {
             auto c = t.Countable<VolatineCountableFilter>(CompareMode::MORE_THAN, 0);
             // A count of 5 already beats MORE_THAN 0, so the false answer can only come from the
             // failing target and not from the comparison.
             c->currentCount = 5;
             auto fails = std::make_shared<Spy>();
             fails->answer = false;
             auto later = std::make_shared<Spy>();
             // Targets are asked in list order; the failing one is first, so the second spy must
             // stay at 0.
             c->targets = {fails, later};
             // The elements of a braced list are evaluated from left to right, so Ask runs before
             // the counters are read. Many cases below rely on this order, above all those that
             // search the log last.
             return Answers{t.Ask(*c), std::to_string(c->currentCount), std::to_string(later->asked)};
         },
         {"false", "5", "0"}},
        {"two persistent counters of one achievement share its counter",
         [](FiltersTest& t) {
             // The limit of 9 is out of reach and the answers are ignored; the case is about the
             // counter that both filters raise. Each adds 1 under the shared id, so a reports 2 of
             // 9 although it was asked once.
             auto a = t.Countable<NoneVolatineCountableFilter>(CompareMode::EQUALS, 9);
             auto b = t.Countable<NoneVolatineCountableFilter>(CompareMode::EQUALS, 9);
             t.Ask(*a);
             t.Ask(*b);
             return Answers{std::to_string(PlayerPrefs::GetInt("AchievementCounterKey_counting", 0)),
                            std::to_string(a->Progress().Current), std::to_string(a->Progress().Target)};
         },
         {"2", "2", "9"}},
        {"a counter asked before its owner wrote the id counts nothing",
         [](FiltersTest& t) {
             // LESS_THAN 3 would pass on the first counted payload, so a false answer with a count
             // of 0 shows that counting was refused.
             auto c = t.Countable<VolatineCountableFilter>(CompareMode::LESS_THAN, 3);
             c->achievementId.clear();
             return Answers{t.Ask(*c), std::to_string(c->currentCount),
                            t.Yes(t.h->log.contains("Achievement id is not assigned!"))};
         },
         {"false", "0", "true"}},
        {"a counter without targets never passes and never counts",
         [](FiltersTest& t) {
             auto c = t.Countable<VolatineCountableFilter>(CompareMode::LESS_THAN, 3);
             // A count of 0 is less than 3, so a bare comparison would pass; the empty target list
             // has to be turned down separately.
             c->targets.clear();
             return Answers{t.Ask(*c), std::to_string(c->currentCount)};
         },
         {"false", "0"}},
        {"a counter has no description of its own",
         [](FiltersTest& t) {
             auto c = t.Countable<VolatineCountableFilter>(CompareMode::LESS_THAN, 3);
             return Answers{c->Description(), t.Yes(t.h->log.contains("not implemented"))};
         },
         {"", "true"}},
        // --- round filters -----------------------------------------------------------------
        {"score LESS_THAN 100 breaks at 100, EQUALS 100 at 101, MORE_THAN never",
         [](FiltersTest& t) {
             Answers out;
             // Three answers per mode, for scores 99, 100 and 101. A filter breaks once a rising
             // score can no longer satisfy it: LESS_THAN 100 is lost at 100, EQUALS 100 can still
             // be reached from 99 and is lost at 101, and MORE_THAN stays reachable.
             for (CompareMode m : {CompareMode::LESS_THAN, CompareMode::EQUALS, CompareMode::MORE_THAN}) {
                 auto f = ScoreFilter::Create(100, m);
                 for (int score : {99, 100, 101}) {
                     t.rec->Score = score;
                     out.push_back(t.Yes(f->IsBroke(*t.rec)));
                 }
             }
             return out;
         },
         {"false", "true", "true", "false", "false", "true", "false", "false", "false"}},
        {"the live, result and description lines of a score filter",
         [](FiltersTest& t) {
             auto f = ScoreFilter::Create(100, CompareMode::LESS_THAN);
             t.rec->Score = 40;
             // Stored before the score changes, because the line shows the record's number at the
             // time of the call.
             std::string live40 = f->LiveUpdate(*t.rec);
             t.rec->Score = 100;
             // At 100 the filter fails, so the live and result lines turn red. The description
             // knows no round: it colours the sign alone and shows no current number.
             return Answers{live40, f->LiveUpdate(*t.rec), f->EndUpdate(RoundFinishedActivity(t.rec)), f->Description()};
         },
         {"<color=#00FF00>Score < 100: 40</color>", "<color=#FF0000>Score < 100: 100</color>",
          "<color=#FF0000>Score < 100: 100</color>", "Score <color=#FF0000><</color> 100"}},
        {"the other counting filters read their own numbers",
         [](FiltersTest& t) {
             // Three different numbers, so a filter that read a neighbour's count would show the
             // wrong one: 4 > 3, 5 = 5 and 6 < 7 hold for their own fields.
             t.rec->PerfectCount = 4;
             t.rec->GoodCount = 5;
             t.rec->CoolCount = 6;
             return Answers{PerfectFilter::Create(3, CompareMode::MORE_THAN)->LiveUpdate(*t.rec),
                            GoodFilter::Create(5, CompareMode::EQUALS)->LiveUpdate(*t.rec),
                            CoolFilter::Create(6, CompareMode::LESS_THAN)->Description(),
                            t.Ask(*CoolFilter::Create(7, CompareMode::LESS_THAN))};
         },
         {"<color=#00FF00>Perfect > 3: 4</color>", "<color=#00FF00>Good = 5: 5</color>",
          "Cool <color=#FF0000><</color> 6", "true"}},
        {"miss 0: no miss; EQUALS 0 passes a clean round and the first miss breaks it",
         [](FiltersTest& t) {
             // A limit of 0 is described as "No miss" instead of the usual sign and number. The
             // clean record passes and is unbroken; one miss can never return to 0, so it breaks.
             auto f = MissFilter::Create(0, CompareMode::EQUALS);
             Answers out{f->Description(), t.Ask(*f), t.Yes(f->IsBroke(*t.rec))};
             t.rec->MissCount = 1;
             out.push_back(t.Yes(f->IsBroke(*t.rec)));
             return out;
         },
         {"No miss", "true", "false", "true"}},
        {"miss LESS_THAN 0 passes no round and breaks every running one at once",
         [](FiltersTest& t) {
             // Zero misses are not less than 0, so the filter is already broken before anything is
             // missed. The second filter, with a limit of 3, shows the usual description form.
             auto f = MissFilter::Create(0, CompareMode::LESS_THAN);
             return Answers{t.Ask(*f), t.Yes(f->IsBroke(*t.rec)), MissFilter::Create(3, CompareMode::LESS_THAN)->Description()};
         },
         {"false", "true", "Miss <color=#FF0000><</color> 3"}},
        {"the unlimited miss filter passes any round",
         [](FiltersTest& t) {
             t.rec->MissCount = 1000000;
             return Answers{t.Ask(*MissFilter::UnlimitMissFilter())};
         },
         {"true"}},
        {"accuracy MORE_THAN 90: 90 fails, 90.5 passes; only the live line shows percent signs",
         [](FiltersTest& t) {
             // The comparison is strict: exactly 90 fails and 90.5 passes.
             auto f = AccuracyFilter::Create(90.0f, CompareMode::MORE_THAN);
             t.rec->Accuracy = 90.0f;
             Answers out{t.Ask(*f)};
             t.rec->Accuracy = 90.5f;
             // In the expected texts the live line and the description carry percent signs, while
             // the result line writes the bare numbers.
             out.insert(out.end(), {t.Ask(*f), f->LiveUpdate(*t.rec), f->EndUpdate(RoundFinishedActivity(t.rec)),
                                    f->Description(), t.Yes(f->IsBroke(*t.rec))});
             return out;
         },
         {"false", "true", "<color=#00FF00>Accuracy > 90%: 90.5%</color>", "<color=#00FF00>Accuracy > 90: 90.5</color>",
          "Accuracy <color=#FF0000>></color> 90%", "false"}},
        {"any other payload kind fails every round filter",
         [](FiltersTest& t) {
             // The limits of 10 would hold for the untouched record, so these answers depend on
             // the kind of payload alone. The live update even carries the same record, and a null
             // payload is answered with false too.
             ActionEventPayload action(std::make_shared<ActionEvent>(ActionEvent{"cheer"}));
             RoundLiveUpdateActivity live(t.rec);
             return Answers{t.Yes(ScoreFilter::Create(10, CompareMode::LESS_THAN)->Match(&action)),
                            t.Yes(MissFilter::Create(10, CompareMode::LESS_THAN)->Match(&live)),
                            t.Yes(AccuracyFilter::Create(10, CompareMode::LESS_THAN)->Match(nullptr))};
         },
         {"false", "false", "false"}},
        // --- catalogue ---------------------------------------------------------------------
        {"top percent 10: rating 9 passes, 10 fails, a two-player rating 1 fails",
         [](FiltersTest& t) {
             // The rating must be below the percentage: 9 passes and 10 itself fails.
             auto f = TopPercentFilter::Create(10.0f);
             t.rec->Rating = 9;
             Answers out{t.Ask(*f)};
             t.rec->Rating = 10;
             out.push_back(t.Ask(*f));
             // A rating of 1 would easily pass, so the refusal comes from the type of the record.
             auto two = std::make_shared<TwoVexlerRoundResultRecord>();
             two->Rating = 1;
             out.insert(out.end(), {t.Ask(*f, two), f->Description()});
             return out;
         },
         {"true", "false", "false", "Get into 10% of top players"}},
        {"max top percent: 1 passes, 2 fails, 0 passes",
         [](FiltersTest& t) {
             MaxTopPercentFilter f;
             Answers out;
             // Here the bound itself passes, unlike in the case above: 1 and 0 pass, and 2 is the
             // first to fail.
             for (int rating : {1, 2, 0}) {
                 t.rec->Rating = rating;
                 out.push_back(t.Ask(f));
             }
             out.push_back(f.Description());
             return out;
         },
         {"true", "false", "true", "Get into 1% of top players"}},
        {"Monday 8 to 10 by the engine's local clock",
         [](FiltersTest& t) {
             // Day 1 is Monday, and 2 March 2026 is one. The closing hour counts in full, so 10:59
             // passes and 11:00 fails. The fourth time, 9:00 on 3 March, lies within the hours but
             // falls on a Tuesday.
             auto f = PlayAtDayOfWeekFilter::Create(1, 8.0f, 10.0f);
             return Answers{t.Ask(*f, t.At(2, 8, 0)), t.Ask(*f, t.At(2, 10, 59)), t.Ask(*f, t.At(2, 11, 0)),
                            t.Ask(*f, t.At(3, 9, 0)), f->Description()};
         },
         {"true", "true", "false", "false", "Playing from 8 to 10 on Monday"}},
        {"lane limit 2: lanes 0, 3, 0, 3 pass; 0, 1, 3 fail",
         [](FiltersTest& t) {
             auto f = LimitLaneFilter::Create(2);
             // Different lanes are counted, not presses: four presses on lanes 0 and 3 make 2 and
             // stay within the limit.
             for (int lane : {0, 3, 0, 3}) t.rec->OnPressedLane(lane);
             // Presses add up in a record, so the failing sequence needs a new one; its lanes 0, 1
             // and 3 make 3.
             auto three = std::make_shared<RoundResultRecord>();
             for (int lane : {0, 1, 3}) three->OnPressedLane(lane);
             return Answers{t.Ask(*f), t.Ask(*f, three), f->Description()};
         },
         {"true", "false", "Only press on 2 lanes"}},
        {"game mode Story: description and keyword on one line",
         [](FiltersTest& t) {
             GameModeFilter f;
             // The filter holds a RoundGameMode while the record is given a GameMode, so the
             // passing answer also covers the match between the two types.
             f.gameMode = RoundGameMode::StoryMode;
             t.rec->SetGameMode(GameMode::StoryMode);
             return Answers{f.Description(), f.ReplaceKeywords("Clear ~mode~!"), t.Ask(f)};
         },
         {"Finish song in <color=#00FF00>Story</color> mode", "Clear <color=#00FF00>Story</color>!", "true"}},
        {"difficulty and action-event filters",
         [](FiltersTest& t) {
             t.rec->Difficulty = DifficultyMode::hard;
             // The filter passes on an action payload with the same event id. Another id fails,
             // and so does the finished round asked about last.
             ActionEventFilter hit;
             hit.eventId = "cheer";
             ActionEventPayload cheer(std::make_shared<ActionEvent>(ActionEvent{"cheer"}));
             ActionEventPayload other(std::make_shared<ActionEvent>(ActionEvent{"boo"}));
             return Answers{DifficultyModeFilter::Hard()->Description(), t.Ask(*DifficultyModeFilter::Hard()),
                            t.Ask(*DifficultyModeFilter::Easy()), hit.Description(), t.Yes(hit.Match(&cheer)),
                            t.Yes(hit.Match(&other)), t.Ask(hit)};
         },
         {"Play in hard mode", "true", "false", "Hit cheer", "true", "false", "false"}},
        {"week 3 beyond a list that ends at week 2 reads as week 2, described as the 3rd",
         [](FiltersTest& t) {
             t.Context({MakeSong("a", 0), MakeSong("b", 1), MakeSong("c", 2, "Brine")});
             // Week() is capped to the last week of the list, and the match, the keywords and the
             // icon follow it: week 2, Brine, icons/c. The description keeps the configured
             // number, hence 3rd.
             auto f = WeekFilter::Create(3);
             t.rec->Week = 2;
             return Answers{std::to_string(f->Week()), t.Ask(*f), f->Description(),
                            f->ReplaceKeywords("~singer~ of week ~week~"), f->Icon(),
                            t.Yes(f->IsAvatarAchievementFilter())};
         },
         {"2", "true", "Play at 3rd week", "Brine of week 2", "icons/c", "true"}},
        {"a week filter by id, and a week of 0 or less described as nothing",
         [](FiltersTest& t) {
             t.Context({MakeSong("a", 0)});
             auto byId = WeekFilter::Create(0);
             // With this flag set the filter goes by weekId: the text and the match use "week0"
             // and the number 0 is left aside. Without it, a number of 0 or less has no ordinal
             // and gives an empty description; 0 is also logged.
             byId->useWeekId = true;
             byId->weekId = "week0";
             t.rec->WeekId = "week0";
             return Answers{byId->Description(), t.Ask(*byId), WeekFilter::Create(0)->Description(),
                            WeekFilter::Create(-2)->Description(), t.Yes(t.h->log.contains("number 0 is invalid order"))};
         },
         {"Play at week0 week", "true", "", "", "true"}},
        {"a song filter: by index, beyond the list, and by id",
         [](FiltersTest& t) {
             t.Context({MakeSong("a", 0, "Ondine"), MakeSong("b", 1, "Brine")});
             auto first = SongFilter::Create(0);
             // Index 5 in a list of two falls back to the last song, b, and writes a message.
             auto beyond = SongFilter::Create(5);
             // The message quotes the filter's name, so the name is set to recognise it in the
             // log.
             beyond->name = "far";
             auto byId = SongFilter::CreateForSong("b");
             // The record is for song b: the filter for index 0 fails and the one made for "b"
             // passes.
             t.rec->SongId = "b";
             return Answers{first->Description(), t.Ask(*first), beyond->Description(),
                            t.Yes(t.h->log.contains("Song filter far has index is out of range5")), t.Ask(*byId),
                            byId->ReplaceKeywords("~songName~ by ~singer~, week ~week~"), byId->Icon()};
         },
         {"Play a tune song", "false", "Play b tune song", "true", "true", "b tune by Brine, week 1", "icons/b"}},
        {"a song filter aimed at a missing or doubled id finds no song",
         [](FiltersTest& t) {
             // Two songs share the id, so the filter settles on neither. Its description is empty
             // and the match fails although the record has that very id; an id that is not in the
             // list reads the same.
             t.Context({MakeSong("a", 0), MakeSong("a", 1)});
             t.rec->SongId = "a";
             return Answers{SongFilter::CreateForSong("a")->Description(), t.Ask(*SongFilter::CreateForSong("a")),
                            SongFilter::CreateForSong("zz")->Description()};
         },
         {"", "false", ""}},
        {"story week: a week of three songs clears on the third story round; a try week fails",
         [](FiltersTest& t) {
             LevelController& lc = t.Context({MakeSong("a", 1), MakeSong("b", 1), MakeSong("c", 1), MakeSong("d", 2)});
             (void)lc;
             auto f = std::make_shared<StoryModeWeekFilter>();
             // Three songs of the list are in week 1 and d lies outside it, so the week is
             // complete after a, b and c.
             f->weekFilter = WeekFilter::Create(1);
             f->missFilter = MissFilter::UnlimitMissFilter();
             f->achievementId = "week-1";
             Answers out;
             auto tryRound = std::make_shared<RoundResultRecord>();
             tryRound->SetGameMode(GameMode::StoryMode);
             tryRound->Week = 1;
             tryRound->SongId = "a";
             // The try flag is the reason for the refusal: song, week and mode are the same as in
             // the first round of the loop below.
             tryRound->TryWeek = true;
             out.push_back(t.Ask(*f, tryRound));
             // The default "-" tells a key that was never written from one holding an empty list,
             // so this shows that the try round stored nothing.
             out.push_back(PlayerPrefs::GetString("NoMissedSongsInWeekKey_1", "-"));
             // The stored list grows with each round: a, then a,b, then a,b,c. The filter answers
             // true on the third.
             for (const char* id : {"a", "b", "c"}) {
                 auto r = std::make_shared<RoundResultRecord>();
                 r->SetGameMode(GameMode::StoryMode);
                 r->Week = 1;
                 r->SongId = id;
                 // The last round alone is marked as clearing the week, and it is the same round
                 // that completes the list.
                 r->ClearWeek = std::string(id) == "c";
                 out.push_back(t.Ask(*f, r));
             }
             out.insert(out.end(), {PlayerPrefs::GetString("NoMissedSongsInWeekKey_1", ""), f->Description()});
             return out;
         },
         {"false", "-", "false", "false", "true", "a,b,c", "Play at 1st week and unlock it in the Story Mode"}},
        {"a missed story round takes its song off the week's list",
         [](FiltersTest& t) {
             t.Context({MakeSong("a", 1), MakeSong("b", 1)});
             auto f = std::make_shared<StoryModeWeekFilter>();
             f->weekFilter = WeekFilter::Create(1);
             // One miss is enough to fail this filter, so the round must be clean for its song to
             // be listed.
             f->missFilter = MissFilter::Create(1, CompareMode::LESS_THAN);
             f->achievementId = "week-1";
             auto r = std::make_shared<RoundResultRecord>();
             r->SetGameMode(GameMode::StoryMode);
             r->Week = 1;
             r->SongId = "a";
             // The clean round puts a on the list, but the answer is still false: b of the same
             // week has not been played.
             Answers out{t.Ask(*f, r), PlayerPrefs::GetString("NoMissedSongsInWeekKey_1", "")};
             // The same song played again with misses is removed, so the list goes from "a" back
             // to empty.
             r->MissCount = 2;
             out.insert(out.end(), {t.Ask(*f, r), PlayerPrefs::GetString("NoMissedSongsInWeekKey_1", "")});
             return out;
         },
         {"false", "a", "false", ""}},
        {"the ready-made unlock filters take the unlock week capped by the list",
         [](FiltersTest& t) {
             t.Context({MakeSong("a", 0), MakeSong("b", 1)});
             // Set before the filters are made. The list ends at week 1, so an unlock week of 1 is
             // kept and 9 is cut to 1; here the stored week field itself holds the capped number.
             GameConstants::CHALLENGE_UNLOCK_WEEK = 1;
             GameConstants::NOTE_UP_UNLOCK_WEEK = 9;
             return Answers{std::to_string(StoryModeWeekFilter::UnlockChallengeModeFilter()->weekFilter->week),
                            std::to_string(StoryModeWeekFilter::UnlockNoteUpModeFilter()->weekFilter->week),
                            std::to_string(StoryModeWeekFilter::UnlockShottingModeFilter()->weekFilter->week),
                            DifficultyName(DifficultyModeFilter::Normal()->difficultMode)};
         },
         {"1", "1", "0", "normal"}},
        {"a counter takes its picture and keywords from its targets",
         [](FiltersTest& t) {
             t.Context({MakeSong("a", 0, "Ondine")});
             auto c = t.Countable<VolatineCountableFilter>(CompareMode::EQUALS, 3);
             // The song filter is added behind the miss filter, which has no picture or keywords,
             // so the counter must look past its first target. The plain counter has the miss
             // filter alone and gives an empty icon and false.
             c->targets.push_back(SongFilter::Create(0));
             auto plain = t.Countable<VolatineCountableFilter>(CompareMode::EQUALS, 3);
             return Answers{c->Icon(), t.Yes(c->IsAvatarAchievementFilter()), c->ReplaceKeywords("~singer~"),
                            plain->Icon(), t.Yes(plain->IsAvatarAchievementFilter())};
         },
         {"icons/a", "true", "Ondine", "", "false"}},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since the rows share a single expectation
        // line.
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so that state is taken down before a new one
        // is built. The state of the last row is left to the framework's own TearDown.
        TearDown();
        SetUp();
        // The record is a member that SetUp does not touch, so it is replaced by hand; otherwise
        // the scores and misses of one row would leak into the next.
        rec = std::make_shared<RoundResultRecord>();
        // A non-fatal check, so one failing row does not hide the results of the rows after it.
        EXPECT_EQ(c.run(*this), c.expected);
    }
}

}  // namespace
}  // namespace nf::test
