/*
 * Makes the ids of activities: two random 64-bit words, with the version and variant bits fixed,
 * written out as hex digits.
 */
#include "activity/game_activity.hpp"

#include <random>

namespace nf {

std::string NewActivityGuid() {
    static std::mt19937_64 source{(static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    uint64_t high = source(), low = source();
    high = (high & ~uint64_t{0xF000}) | 0x4000;                            // version 4
    low = (low & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60);          // variant 10
    std::string out(36, '-');
    int at = 0;
    for (int i = 0; i < 32; ++i) {
        // Steps over the hyphens already filled in, so digit 8 lands at position 9 and the last at
        // 35.
        if (at == 8 || at == 13 || at == 18 || at == 23) ++at;
        const uint64_t word = i < 16 ? high : low;
        out[static_cast<size_t>(at++)] = kHex[(word >> (4 * (15 - (i % 16)))) & 0xF];
    }
    return out;
}

GameActivity::GameActivity() : id_(NewActivityGuid()) {}

}  // namespace nf
