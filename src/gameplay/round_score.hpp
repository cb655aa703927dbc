#pragma once
// The score arithmetic of the round and its result record, on plain counts: judgement tallies,
// accuracy, the perfect percent, the rating, the points of a touched box and the timing text.
#include <memory>
#include <string>

#include "gameplay/touch_judgement.hpp"

namespace nf {

struct RoundResultRecord;

namespace round_score {

struct Counts {
    int perfect = 0, good = 0, cool = 0, bad = 0, miss = 0;
};

// Adds one judgement to its tally.
void Count(TouchJudgement j, int& perfect, int& good, int& cool, int& bad);

// Weighted accuracy in percent (PERFECT 1, GOOD 0.75, COOL 0.5, BAD 0.25, miss 0), cut to two
// decimals; 100 before anything was judged.
float Accuracy(const Counts& c);
// Perfect hits over the notes passed with a judgement, in percent cut to two decimals.
float PerfectPercent(int perfect, int passedNotes);
// The rating: 200 - 2 x accuracy - perfect percent / 2, kept within 1 to 99.
int TopPercent(float accuracy, float perfectPercent);
// Points of a touched box: PERFECT combo + perfectScore - 1, GOOD and COOL their scores, BAD 0.
int TouchedBonus(TouchJudgement j, int combo, int perfectScore, int goodScore, int coolScore);
// "12.34ms" / "-5ms": the hit offset in milliseconds, cut to two decimals.
std::string TimingText(float offsetSeconds);

}  // namespace round_score
}  // namespace nf
