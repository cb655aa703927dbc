#pragma once
// The tallies of the two-player mode: one result record per side, and the round state that
// turns both into the first side's share of the shared health bar and into the winner.
//
// The share starts at 0.5 and moves towards the side that touches more of its note units;
// well-judged touches (Perfect, then Good, then Cool) add to that side's weight on top.
// It is computed in float and rounded to two decimals in double, halves to the even
// neighbour (0.125 -> 0.12, 0.375 -> 0.38). A share of exactly 0.5 is a draw.
#include <memory>
#include <optional>
#include <string>

#include "gameplay/touch_judgement.hpp"

namespace nf {

enum class GamePlayResult : int { Draw = 0, FirstPlayerWin = 1, SecondPlayerWin = 2 };

// Points per judgement in the weighted score (the round's own score values).
inline constexpr int kTwoPlayerScorePerfect = 3;   // SCORE_TOUCHED_PERFECT
inline constexpr int kTwoPlayerScoreGood = 2;      // SCORE_TOUCHED_GOOD
inline constexpr int kTwoPlayerScoreCool = 1;      // SCORE_TOUCHED_COOL

class ITwoVexlerPlayerResult {
public:
    virtual ~ITwoVexlerPlayerResult() = default;

    virtual const std::string& ResultId() const = 0;
    virtual const std::string& Name() const = 0;
    virtual const std::string& Icon() const = 0;   // sprite resource name; empty when missing

    virtual int Miss() const = 0;
    virtual void SetMiss(int v) = 0;
    virtual int Hit() const = 0;
    virtual void SetHit(int v) = 0;
    virtual int Perfect() const = 0;
    virtual void SetPerfect(int v) = 0;
    virtual int Good() const = 0;
    virtual void SetGood(int v) = 0;
    virtual int Cool() const = 0;
    virtual void SetCool(int v) = 0;
    virtual int Bad() const = 0;
    virtual void SetBad(int v) = 0;

    virtual int TotalNotes() const = 0;
    virtual int NoteRows() const = 0;
    virtual int WeightedScore() const = 0;
    virtual float NoteScore() const = 0;
    virtual float JudgementWeight() const = 0;
    virtual float AccuracyPercent() const = 0;
    virtual float PerfectPercent() const = 0;
    virtual const std::string& Tag() const = 0;
    virtual void AddHit(int units, TouchJudgement judgement) = 0;
    virtual void AddMiss() = 0;

    // "miss: {0}, hit: {1}, perfect: {2}, total notes: {3}, note score: {4}"
    virtual std::string ToString() const = 0;

    // The names the two-player screens use for the same values.
    float GetAccuracyPercent() const { return AccuracyPercent(); }
    float GetPerfectPercent() const { return PerfectPercent(); }
    int GetJudgementPoints() const { return WeightedScore(); }
};

class TwoVexlerPlayerResult final : public ITwoVexlerPlayerResult {
public:
    // totalNotes: the side's box count (a hold note counts the boxes its length covers);
    // noteRows: the side's note count, each chart note group once. The two score factors
    // use GameConstants::TWO_PLAYER_SCORE_BASE unless scoreBase is given.
    TwoVexlerPlayerResult(std::string name, std::string tag, int totalNotes, int noteRows,
                          std::string icon, std::optional<int> scoreBase = std::nullopt);

    const std::string& ResultId() const override { return resultId_; }
    const std::string& Name() const override { return name_; }
    const std::string& Icon() const override { return icon_; }

    int Miss() const override { return miss_; }
    void SetMiss(int v) override { miss_ = v; }
    int Hit() const override { return hit_; }
    void SetHit(int v) override { hit_ = v; }
    int Perfect() const override { return perfect_; }
    void SetPerfect(int v) override { perfect_ = v; }
    int Good() const override { return good_; }
    void SetGood(int v) override { good_ = v; }
    int Cool() const override { return cool_; }
    void SetCool(int v) override { cool_ = v; }
    int Bad() const override { return bad_; }
    void SetBad(int v) override { bad_ = v; }

    int TotalNotes() const override { return totalNotes_; }
    int NoteRows() const override { return noteRows_; }
    int WeightedScore() const override;
    float NoteScore() const override { return noteScore_; }
    float JudgementWeight() const override { return judgementWeight_; }
    float AccuracyPercent() const override;
    float PerfectPercent() const override;
    const std::string& Tag() const override { return tag_; }
    void AddHit(int units, TouchJudgement judgement) override;
    void AddMiss() override;
    std::string ToString() const override;

private:
    std::string resultId_;
    std::string name_;
    std::string tag_;
    std::string icon_;
    int totalNotes_ = 0;
    int noteRows_ = 0;
    int miss_ = 0;
    int hit_ = 0;
    int perfect_ = 0;
    int good_ = 0;
    int cool_ = 0;
    int bad_ = 0;
    float noteScore_ = 0.f;
    float judgementWeight_ = 0.f;
};

using TwoVexlerPlayerResultPtr = std::shared_ptr<ITwoVexlerPlayerResult>;

class ITwoVexlerRoundState {
public:
    virtual ~ITwoVexlerRoundState() = default;
    virtual ITwoVexlerPlayerResult& FirstPlayer() const = 0;
    virtual ITwoVexlerPlayerResult& SecondPlayer() const = 0;
    virtual float GetPlayerOneShare() const = 0;
    virtual GamePlayResult DecideWinner() = 0;
    virtual GamePlayResult GetWinner() const = 0;
    virtual void AddHitPlayerOne(int units, TouchJudgement judgement) = 0;
    virtual void AddMissPlayerOne() = 0;
    virtual void AddHitPlayerTwo(int units, TouchJudgement judgement) = 0;
    virtual void AddMissPlayerTwo() = 0;

    ITwoVexlerPlayerResult& GetPlayerOne() const { return FirstPlayer(); }
    ITwoVexlerPlayerResult& GetPlayerTwo() const { return SecondPlayer(); }
};

class TwoVexlerRoundState final : public ITwoVexlerRoundState {
public:
    // A missing record is replaced by an empty side (no notes), which keeps the share at
    // 0.5. The balance uses GameConstants::TWO_PLAYER_BALANCE_BASE unless balanceBase is given.
    TwoVexlerRoundState(TwoVexlerPlayerResultPtr first, TwoVexlerPlayerResultPtr second,
                        std::optional<int> balanceBase = std::nullopt);

    ITwoVexlerPlayerResult& FirstPlayer() const override { return *first_; }
    ITwoVexlerPlayerResult& SecondPlayer() const override { return *second_; }
    float GetPlayerOneShare() const override;
    GamePlayResult DecideWinner() override;
    GamePlayResult GetWinner() const override { return winner_; }
    void AddHitPlayerOne(int units, TouchJudgement j) override { first_->AddHit(units, j); }
    void AddMissPlayerOne() override { first_->AddMiss(); }
    void AddHitPlayerTwo(int units, TouchJudgement j) override { second_->AddHit(units, j); }
    void AddMissPlayerTwo() override { second_->AddMiss(); }

private:
    TwoVexlerPlayerResultPtr first_;
    TwoVexlerPlayerResultPtr second_;
    std::optional<int> balanceBase_;
    GamePlayResult winner_ = GamePlayResult::Draw;
};

}  // namespace nf
