// Two-player tallies: judgement counts, percentages, the first side's share of the health
// bar (float maths, then two decimals with halves to even) and the winner.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/game_constants.hpp"
#include "modes/two_vexler/two_player_result.hpp"

namespace nf {
namespace {

using J = TouchJudgement;

// Plays hits and misses into per-side records and a round state, then compares the tallies, the
// share and the winner with values worked out by hand. In the table test a Play describes one
// side, Apply feeds it to the round state, and the verdict is read before and after DecideWinner.
// Later tests drive a single record directly. The scoring bases are mutable statics in
// GameConstants, shared by the tests of one process, so the fixture sets them before records are
// built.
std::shared_ptr<TwoVexlerPlayerResult> Side(int totalNotes, int noteRows, int n = 1) {
    return std::make_shared<TwoVexlerPlayerResult>("Player " + std::to_string(n),
                                                   "P" + std::to_string(n), totalNotes,
                                                   noteRows, "");
}

// What one side did in a round: hits (units and judgement) and misses.
struct Play {
    int totalNotes;
    int noteRows;
    int units = 0;        // one hit of this many units per entry of `judgements`
    std::vector<J> judgements;
    int misses = 0;
};

void Apply(ITwoVexlerRoundState& state, bool first, const Play& p) {
    for (J j : p.judgements) first ? state.AddHitPlayerOne(p.units, j) : state.AddHitPlayerTwo(p.units, j);
    for (int i = 0; i < p.misses; ++i) first ? state.AddMissPlayerOne() : state.AddMissPlayerTwo();
}

std::vector<J> Many(int n, J j) { return std::vector<J>(size_t(n), j); }

// Fills Play by position, so the parameters have to stay in the order of its fields; two swapped
// ints would still compile.
Play P(int totalNotes, int noteRows, int units = 0, std::vector<J> judgements = {}, int misses = 0) {
    return Play{totalNotes, noteRows, units, std::move(judgements), misses};
}

// The share is the first side's part after rounding to two decimals, and the winner follows from
// the rounded value: above 0.5 the first side wins, below it the second, and 0.5 is a draw.
struct ShareCase {
    const char* name;
    Play one;
    Play two;
    float share;
    GamePlayResult winner;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ShareCase; without it a failing case is printed as raw bytes.
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class TwoPlayerShare : public ::testing::TestWithParam<ShareCase> {
protected:
    // Runs before the test body, and so before the records are made. With 16 notes a side, one
    // unit is then worth 200 / 16 = 12.5 against a balance of 50.
    void SetUp() override {
        GameConstants::TWO_PLAYER_SCORE_BASE = 200;
        GameConstants::TWO_PLAYER_BALANCE_BASE = 50;
    }
};

TEST_P(TwoPlayerShare, ShareAndWinner) {
    const ShareCase& c = GetParam();
    TwoVexlerRoundState state(Side(c.one.totalNotes, c.one.noteRows, 1),
                              Side(c.two.totalNotes, c.two.noteRows, 2));
    Apply(state, true, c.one);
    Apply(state, false, c.two);
    EXPECT_EQ(state.GetWinner(), GamePlayResult::Draw) << "undecided until the song ends";
    EXPECT_FLOAT_EQ(state.GetPlayerOneShare(), c.share);
    // DecideWinner returns the verdict and also stores it, which is why GetWinner, a draw until
    // here, agrees on the next line.
    EXPECT_EQ(state.DecideWinner(), c.winner);
    EXPECT_EQ(state.GetWinner(), c.winner);
}

// Shares below are (X + Y) / (X + X' + Y + Y') with B = 50 and n = 200 / total notes.
// Hits judged BAD add units but no weight, which isolates the balance term.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoPlayerShare,
    ::testing::Values(
        ShareCase{"nothing_played", P(10, 10), P(10, 10), 0.5f, GamePlayResult::Draw},
        ShareCase{"first_side_has_no_notes", P(0, 0), P(10, 10, 1, Many(10, J::PERFECT)), 0.5f,
                  GamePlayResult::Draw},
        ShareCase{"second_side_has_no_notes", P(10, 10, 1, Many(10, J::PERFECT)), P(0, 0), 0.5f,
                  GamePlayResult::Draw},
        // X = 50 - 12.5 * 3 = 12.5, share 0.125 exactly: the even neighbour is 0.12.
        ShareCase{"half_rounds_down_to_even", P(16, 16), P(16, 16, 1, Many(3, J::BAD)), 0.12f,
                  GamePlayResult::SecondPlayerWin},
        // X = 50 - 12.5 = 37.5, share 0.375 exactly: the even neighbour is 0.38.
        ShareCase{"half_rounds_up_to_even", P(16, 16), P(16, 16, 1, Many(1, J::BAD)), 0.38f,
                  GamePlayResult::SecondPlayerWin},
        // X = 50 + 0.4 = 50.4: 0.504 rounds to 0.5, a draw although side one leads.
        ShareCase{"rounds_to_a_draw", P(500, 500, 1, Many(1, J::BAD)), P(500, 500), 0.5f,
                  GamePlayResult::Draw},
        // n = n' = 2, X = 250, X' = -150, Y = 0.5 * 300 = 150: 400 / 250 = 1.6, clamped.
        ShareCase{"all_perfect_against_nothing", P(100, 100, 1, Many(100, J::PERFECT)), P(100, 100),
                  1.0f, GamePlayResult::FirstPlayerWin},
        ShareCase{"nothing_against_all_perfect", P(100, 100), P(100, 100, 1, Many(100, J::PERFECT)),
                  0.0f, GamePlayResult::SecondPlayerWin},
        // Equal units, better judgements: X = X' = 50, Y = 0.5 * 30, Y' = 0.5 * 10:
        // 65 / 120 = 0.5417 -> 0.54.
        ShareCase{"judgements_break_a_tie", P(100, 100, 1, Many(10, J::PERFECT)),
                  P(100, 100, 1, Many(10, J::COOL)), 0.54f, GamePlayResult::FirstPlayerWin},
        // Misses lower hit below zero: h = -4, X = 50 - 8 = 42, X' = 58.
        ShareCase{"misses_only", P(100, 100, 0, {}, 4), P(100, 100), 0.42f,
                  GamePlayResult::SecondPlayerWin}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The third argument gives this state a balance base of 0. With no hits either, the balance and
// judgement terms are 0 on both sides, so the even share has to come from a check before the
// division.
TEST(TwoPlayerShareGuard, ZeroBalanceBaseBeforeAnyJudgementIsEven) {
    // 0 / 0 would be NaN, and NaN compares as neither below nor equal to 0.5.
    TwoVexlerRoundState state(Side(10, 10), Side(10, 10, 2), 0);
    EXPECT_FLOAT_EQ(state.GetPlayerOneShare(), 0.5f);
    EXPECT_EQ(state.DecideWinner(), GamePlayResult::Draw);
}

// One state answers twice with different shares, so the base must be read when the share is asked
// for and not copied in the constructor.
TEST(TwoPlayerShareGuard, BalanceBaseFollowsTheConstantsAtCallTime) {
    GameConstants::TWO_PLAYER_BALANCE_BASE = 50;
    TwoVexlerRoundState state(Side(16, 16), Side(16, 16, 2));
    state.AddHitPlayerTwo(1, J::BAD);   // n' h' = 12.5
    EXPECT_FLOAT_EQ(state.GetPlayerOneShare(), 0.38f);
    GameConstants::TWO_PLAYER_BALANCE_BASE = 100;   // a remote value arrived
    EXPECT_FLOAT_EQ(state.GetPlayerOneShare(), 0.44f);   // 87.5 / 200 = 0.4375 -> 0.44
    // Puts the static back, because the change would otherwise reach tests that run later in this
    // process.
    GameConstants::TWO_PLAYER_BALANCE_BASE = 50;
}

// ---- one side ----

TEST(TwoPlayerResult, ConstructorFactorsAndIdentity) {
    GameConstants::TWO_PLAYER_SCORE_BASE = 200;
    auto a = Side(100, 80, 1);
    auto b = Side(100, 80, 2);
    EXPECT_FLOAT_EQ(a->NoteScore(), 2.0f);
    // The weight divides by the 80 note rows, not by the 100 notes: 200 / 80 * 0.25 = 0.625.
    // Unequal counts tell the two divisors apart.
    EXPECT_FLOAT_EQ(a->JudgementWeight(), 200.f / 80.f * 0.25f);
    EXPECT_EQ(a->Name(), "Player 1");
    EXPECT_EQ(a->Tag(), "P1");
    EXPECT_EQ(a->ResultId().size(), 36u);
    EXPECT_NE(a->ResultId(), b->ResultId());
    EXPECT_EQ(a->Miss() + a->Hit() + a->Perfect() + a->Good() + a->Cool() + a->Bad(), 0);
}

// Three units in one call raise Hit by 3 but the matching judgement counter by 1. For the values 7
// and -1, which have no counter, the units still count and the four counters stay at 0.
TEST(TwoPlayerResult, AddHitCountsTheJudgementAndOnlyUnitsForOthers) {
    struct C { J j; int perfect, good, cool, bad; };
    for (C c : {C{J::PERFECT, 1, 0, 0, 0}, C{J::GOOD, 0, 1, 0, 0}, C{J::COOL, 0, 0, 1, 0},
                C{J::BAD, 0, 0, 0, 1}, C{static_cast<J>(7), 0, 0, 0, 0},
                C{static_cast<J>(-1), 0, 0, 0, 0}}) {
        auto r = Side(10, 10);
        r->AddHit(3, c.j);
        EXPECT_EQ(r->Hit(), 3);
        EXPECT_EQ(r->Perfect(), c.perfect);
        EXPECT_EQ(r->Good(), c.good);
        EXPECT_EQ(r->Cool(), c.cool);
        EXPECT_EQ(r->Bad(), c.bad);
    }
}

TEST(TwoPlayerResult, WeightedScoreIgnoresBad) {
    auto r = Side(10, 10);
    for (J j : {J::PERFECT, J::PERFECT, J::GOOD, J::COOL, J::BAD, J::BAD}) r->AddHit(1, j);
    // The weights are 3 for PERFECT, 2 for GOOD, 1 for COOL and 0 for BAD: 6 + 2 + 1 = 9.
    EXPECT_EQ(r->WeightedScore(), 2 * 3 + 2 + 1);
    EXPECT_EQ(r->GetJudgementPoints(), r->WeightedScore());
}

TEST(TwoPlayerResult, Percentages) {
    // acc is hit units over total notes and perfect is PERFECT judgements over rows, both held to
    // 0..100. In the last case 15 / 30 gives 50 while 10 / 10 gives 100; with no notes both are 0.
    struct C { const char* name; int total, rows, hitUnits, perfects, misses; float acc, perfect; };
    for (C c : {C{"no_notes", 0, 0, 0, 0, 0, 0.f, 0.f},
                C{"half", 40, 20, 20, 10, 0, 50.f, 50.f},
                C{"more_misses_than_hits", 10, 10, 2, 0, 5, 0.f, 0.f},   // hit = -3
                C{"over_full_clamped", 10, 5, 12, 6, 0, 100.f, 100.f},
                C{"long_notes_units_vs_rows", 30, 10, 15, 10, 0, 50.f, 100.f}}) {
        auto r = Side(c.total, c.rows);
        // Zero units with a real judgement move the perfect count alone, and judgement 9 below
        // moves the units alone, so the two percentages are set independently.
        for (int i = 0; i < c.perfects; ++i) r->AddHit(0, J::PERFECT);
        if (c.hitUnits) r->AddHit(c.hitUnits, static_cast<J>(9));
        for (int i = 0; i < c.misses; ++i) r->AddMiss();
        EXPECT_FLOAT_EQ(r->AccuracyPercent(), c.acc) << c.name;
        EXPECT_FLOAT_EQ(r->PerfectPercent(), c.perfect) << c.name;
        EXPECT_FLOAT_EQ(r->GetAccuracyPercent(), c.acc) << c.name;
    }
}

TEST(TwoPlayerResult, MissLowersHitBelowZero) {
    auto r = Side(10, 10);
    r->AddMiss();
    r->AddMiss();
    EXPECT_EQ(r->Miss(), 2);
    // Hit is a net figure: a miss takes one off, with no floor at zero. The floor belongs to the
    // percentage, which stays at 0.
    EXPECT_EQ(r->Hit(), -2);
    EXPECT_FLOAT_EQ(r->AccuracyPercent(), 0.f);
}

TEST(TwoPlayerResult, TextForm) {
    GameConstants::TWO_PLAYER_SCORE_BASE = 200;
    auto r = Side(3, 3);
    r->AddHit(2, J::PERFECT);
    r->AddMiss();
    // Hit prints the net value, 2 units less 1 miss. 200 / 3 as a float gives 66.666664, while the
    // whole value 2 below prints without decimals.
    EXPECT_EQ(r->ToString(), "miss: 1, hit: 1, perfect: 1, total notes: 3, note score: 66.666664");
    EXPECT_EQ(Side(100, 100)->ToString(), "miss: 0, hit: 0, perfect: 0, total notes: 100, note score: 2");
}

TEST(TwoPlayerRoundState, MissingRecordIsAnEmptySide) {
    TwoVexlerRoundState state(Side(10, 10), nullptr);
    state.AddHitPlayerOne(5, J::PERFECT);
    state.AddMissPlayerTwo();   // no crash on the stand-in side
    // The null record turns into a side with 0 notes, and a side without notes fixes the share at
    // 0.5 even after player one's 5 units.
    EXPECT_FLOAT_EQ(state.GetPlayerOneShare(), 0.5f);
    EXPECT_EQ(state.GetPlayerTwo().TotalNotes(), 0);
}

}  // namespace
}  // namespace nf
