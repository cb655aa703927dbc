#pragma once
// A uniform integer source the foundation helpers draw from. Callers may pass their
// own (tests script it); without one the shared, clock-seeded source is used.
#include <functional>

namespace nf {

// Returns an integer in [minInclusive, maxExclusive); maxExclusive <= minInclusive gives min.
using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;

int SharedRandomRange(int minInclusive, int maxExclusive);

}  // namespace nf
