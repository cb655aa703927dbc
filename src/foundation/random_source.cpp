/*
 * Draws uniform integers from one generator shared by all callers and seeded on the first call.
 */
#include "foundation/random_source.hpp"

#include <chrono>
#include <random>

namespace nf {

int SharedRandomRange(int minInclusive, int maxExclusive) {
    static std::mt19937 engine(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends: 0 and 3 give 0 to 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine);
}

}  // namespace nf
