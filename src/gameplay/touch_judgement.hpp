#pragma once
// How a tap was judged, by the box's distance from the centre of the perfect area.
// The judgement texts (TextScoreBonusEffect) and every tally of judgements use it.
namespace nf {

enum class TouchJudgement : int { PERFECT = 0, GOOD = 1, COOL = 2, BAD = 3 };

}  // namespace nf
