#pragma once
// The story week order: the catalogue's songs in the order the configured digits name their
// weeks, then every other week in stored order, with the weeks renumbered 0, 1, 2, ... (one
// number per run of equal stored weeks). Always computed from the stored weeks, so the same
// order applied twice gives the same list.
#include <vector>

#include "foundation/song.hpp"

namespace nf {

// `order`: the weeks to list first (WeekOrderFromDigits). Returns copies with `week`
// renumbered.
std::vector<Song> OrderSongsByWeek(const std::vector<Song>& stored, const std::vector<int>& order);

}  // namespace nf
