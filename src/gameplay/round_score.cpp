/*
 * Holds the score arithmetic of a round as plain functions without state. The caller owns the
 * tallies, which are raised through references and later turned into percentages, a rank figure
 * and bonus points. Percentages are truncated, not rounded, so 99.999 shows as 99.99 and not as
 * 100.
 */
#include "gameplay/round_score.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nf::round_score {

namespace {
// Weight of each judgement in the accuracy (a miss weighs 0).
constexpr float PERFECT_WEIGHT = 1.0f, GOOD_WEIGHT = 0.75f, COOL_WEIGHT = 0.5f, BAD_WEIGHT = 0.25f;
// Percentages are cut to two decimals.
float CutPercent(float ratio) { return std::trunc(ratio * 10000.0f) / 100.0f; }
}  // namespace

void Count(TouchJudgement j, int& perfect, int& good, int& cool, int& bad) {
    switch (j) {
        case TouchJudgement::PERFECT: ++perfect; break;
        case TouchJudgement::GOOD: ++good; break;
        case TouchJudgement::COOL: ++cool; break;
        case TouchJudgement::BAD: ++bad; break;
    }
}

float Accuracy(const Counts& c) {
    // Misses enlarge the divisor but add no weight: 2 perfect and 1 miss give 2/3, cut to 66.66.
    const int n = c.perfect + c.good + c.cool + c.bad + c.miss;
    // Avoids dividing by zero; a round with nothing judged yet starts at full accuracy, while
    // PerfectPercent starts at 0.
    if (n == 0) return 100.0f;
    const float w = static_cast<float>(c.perfect) * PERFECT_WEIGHT + static_cast<float>(c.good) * GOOD_WEIGHT +
                    static_cast<float>(c.cool) * COOL_WEIGHT + static_cast<float>(c.bad) * BAD_WEIGHT;
    return CutPercent(w / static_cast<float>(n));
}

float PerfectPercent(int perfect, int passedNotes) {
    if (passedNotes == 0) return 0.0f;
    return CutPercent(static_cast<float>(perfect) / static_cast<float>(passedNotes));
}

int TopPercent(float accuracy, float perfectPercent) {
    // Accuracy 70 with 40 percent perfect gives 200 - 140 - 20 = 40. A flawless round comes to -50
    // and is raised to 1, and an all-zero one comes to 200 and is lowered to 99.
    const int r = static_cast<int>(200.0f - 2.0f * accuracy - perfectPercent * 0.5f);
    return std::clamp(r, 1, 99);
}

int TouchedBonus(TouchJudgement j, int combo, int perfectScore, int goodScore, int coolScore) {
    switch (j) {
        // At combo 1 this is just the perfect score; at combo 10 a perfect score of 100 yields
        // 109.
        case TouchJudgement::PERFECT: return combo + perfectScore - 1;
        case TouchJudgement::GOOD: return goodScore;
        case TouchJudgement::COOL: return coolScore;
        default: return 0;
    }
}

std::string TimingText(float offsetSeconds) {
    // Converts seconds to milliseconds and cuts to two decimals in one go: 0.0123456 s becomes
    // 1234, then 12.34.
    const float value = std::trunc(offsetSeconds * 100000.0f) / 100.0f;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    std::string s = buf;
    // A tiny negative offset such as -0.000004 s truncates to negative zero, which prints with its
    // sign.
    if (s == "-0") s = "0";
    return s + "ms";
}

}  // namespace nf::round_score
