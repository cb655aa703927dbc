/*
 * Each side's record collects hits, misses and judgements, and the round state weighs the two
 * records against each other. The factors fixed in the constructor scale the counts by the side's
 * own note totals, so sides with different charts stay comparable. DecideWinner works from the
 * rounded share and stores its answer; until it is called, GetWinner reports a draw.
 */
#include "modes/two_vexler/two_player_result.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/text/text_format.hpp"
#include "foundation/game_constants.hpp"

namespace nf {

// ---- one side ----

TwoVexlerPlayerResult::TwoVexlerPlayerResult(std::string name, std::string tag, int totalNotes,
                                             int noteRows, std::string icon,
                                             std::optional<int> scoreBase)
    : resultId_(NewGuid()),
      name_(std::move(name)),
      tag_(std::move(tag)),
      icon_(std::move(icon)),
      totalNotes_(totalNotes),
      noteRows_(noteRows) {
    const float base = float(scoreBase.value_or(GameConstants::TWO_PLAYER_SCORE_BASE));
    // Float divisions of the int counts; a side without notes gets infinite factors, which
    // the share never reads (it answers 0.5 for such a side).
    noteScore_ = base / float(totalNotes_);
    // Hitting all notes is worth one base. A Perfect gives 3 points, so a Perfect on every row
    // adds 3 x 0.25 = 0.75 of the base.
    judgementWeight_ = base / float(noteRows_) * 0.25f;
}

int TwoVexlerPlayerResult::WeightedScore() const {
    return perfect_ * kTwoPlayerScorePerfect + good_ * kTwoPlayerScoreGood +
           cool_ * kTwoPlayerScoreCool;
}

float TwoVexlerPlayerResult::AccuracyPercent() const {
    if (totalNotes_ == 0) return 0.f;
    // The clamp matters because AddMiss lowers the hit count, which can take it below zero.
    return std::clamp(float(hit_) / float(totalNotes_), 0.f, 1.f) * 100.f;
}

float TwoVexlerPlayerResult::PerfectPercent() const {
    if (totalNotes_ == 0 || noteRows_ <= 0) return 0.f;
    return std::clamp(float(perfect_) / float(noteRows_), 0.f, 1.f) * 100.f;
}

void TwoVexlerPlayerResult::AddHit(int units, TouchJudgement judgement) {
    hit_ += units;
    switch (judgement) {
        case TouchJudgement::PERFECT: ++perfect_; break;
        case TouchJudgement::GOOD: ++good_; break;
        case TouchJudgement::COOL: ++cool_; break;
        case TouchJudgement::BAD: ++bad_; break;
        default: break;   // a value outside the four judgements only adds the units
    }
}

void TwoVexlerPlayerResult::AddMiss() {
    ++miss_;
    --hit_;
}

std::string TwoVexlerPlayerResult::ToString() const {
    return "miss: " + std::to_string(miss_) + ", hit: " + std::to_string(hit_) +
           ", perfect: " + std::to_string(perfect_) + ", total notes: " +
           std::to_string(totalNotes_) + ", note score: " + text::ToText(noteScore_);
}

// ---- the round ----

TwoVexlerRoundState::TwoVexlerRoundState(TwoVexlerPlayerResultPtr first,
                                         TwoVexlerPlayerResultPtr second,
                                         std::optional<int> balanceBase)
    : first_(std::move(first)), second_(std::move(second)), balanceBase_(balanceBase) {
    // Both pointers are non-null from here on; the accessors and the share dereference them
    // unchecked.
    if (!first_) first_ = std::make_shared<TwoVexlerPlayerResult>("Player 1", "P1", 0, 0, "");
    if (!second_) second_ = std::make_shared<TwoVexlerPlayerResult>("Player 2", "P2", 0, 0, "");
}

float TwoVexlerRoundState::GetPlayerOneShare() const {
    const ITwoVexlerPlayerResult& a = *first_;
    const ITwoVexlerPlayerResult& b = *second_;
    if (a.TotalNotes() == 0 || b.TotalNotes() == 0) return 0.5f;

    const float base = float(balanceBase_.value_or(GameConstants::TWO_PLAYER_BALANCE_BASE));
    const float n1 = a.NoteScore(), n2 = b.NoteScore();
    const float h1 = float(a.Hit()), h2 = float(b.Hit());
    // The hit lead is added to one side and taken from the other, so x1 + x2 stays at twice the
    // base. With base 100, factors of 10 and hits 6 to 2, x1 = 140 and x2 = 60: a share of 0.7.
    // Judgement weights of 30 and 10 make it 170 / 240, rounded to 0.71.
    const float x1 = base + n1 * h1 - n2 * h2;
    const float x2 = base + n2 * h2 - n1 * h1;
    const float y1 = a.JudgementWeight() * float(a.WeightedScore());
    const float y2 = b.JudgementWeight() * float(b.WeightedScore());
    const float den = x1 + x2 + y1 + y2;
    float share = (x1 + y1) / den;
    // A zero balance base with no judgements yet (0 / 0), or a side whose note rows are 0
    // while it has boxes (an infinite weight): no side leads.
    if (!std::isfinite(share)) return 0.5f;
    // A hit lead larger than the base makes the other side's x negative: 250 / 200 = 1.25 becomes
    // 1.
    share = std::clamp(share, 0.f, 1.f);
    // Two decimals in double, halves to the even neighbour (0.125 -> 0.12, 0.375 -> 0.38).
    return float(text::RoundHalfEven(double(share), 2));
}

GamePlayResult TwoVexlerRoundState::DecideWinner() {
    const float share = GetPlayerOneShare();
    // The exact comparison works because the share is already rounded and 0.5 is exact in float;
    // 0.504 counts as a draw.
    if (share == 0.5f) winner_ = GamePlayResult::Draw;
    else if (share < 0.5f) winner_ = GamePlayResult::SecondPlayerWin;
    else winner_ = GamePlayResult::FirstPlayerWin;
    return winner_;
}

}  // namespace nf
