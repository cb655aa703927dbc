#pragma once
// A recording round for the tile-hopping tests: what the ball and the opponent step asked.
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "modes/pad_leaps/player.hpp"

namespace nf::padleaps::testing {

struct RecordingRound : IBallRound {
    bool playing = true, paused = false;
    std::vector<std::string> calls;  // "Sing 2 op", "LongStart 1 player", ...
    std::vector<float> scoredDistances;
    std::vector<int> missLanes;
    std::vector<float> musicTimes;
    float health = 0.0f;
    int passed = 0;

    static std::string Who(bool op) { return op ? " op" : " player"; }
    bool IsRoundPlaying() const override { return playing; }
    bool IsRoundPaused() const override { return paused; }
    void AddScore(float d) override { scoredDistances.push_back(d); }
    void PlayCharacterSing(int id, bool op) override { calls.push_back("Sing " + std::to_string(id) + Who(op)); }
    void PlayCharacterSingLongStart(int id, bool op) override {
        calls.push_back("LongStart " + std::to_string(id) + Who(op));
    }
    void PlayCharacterSingLongEnd(int id, bool op) override {
        calls.push_back("LongEnd " + std::to_string(id) + Who(op));
    }
    void PlayCharacterMiss(int id, bool op) override { calls.push_back("Miss " + std::to_string(id) + Who(op)); }
    void MissPressButton(int lane, bool) override { missLanes.push_back(lane); }
    void OnBoxTriggerPrefectLine(PadLeapsNoteData*) override {}
    void IncreaseHealth(float a) override { health += a; }
    void TruePressButton(bool) override {}
    void countBoxPass(bool) override { ++passed; }
    void SetMusicTime(float s) override { musicTimes.push_back(s); }
};

// A seeded random source in the engine's [min, max) form.
inline RandomRange Seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int lo, int hi) { return hi <= lo ? lo : std::uniform_int_distribution<int>(lo, hi - 1)(*engine); };
}

// Answers the given values in order, then the last one again and again.
inline RandomRange Scripted(std::vector<int> values) {
    auto q = std::make_shared<std::deque<int>>(values.begin(), values.end());
    return [q](int lo, int) {
        if (q->empty()) return lo;
        int v = q->front();
        if (q->size() > 1) q->pop_front();
        return v;
    };
}

}  // namespace nf::padleaps::testing
