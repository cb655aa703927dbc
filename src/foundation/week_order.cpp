/*
 * Builds the list in two passes over the stored songs, then overwrites each copied week with its
 * run number.
 */
#include "foundation/week_order.hpp"

#include <algorithm>

namespace nf {
namespace {

void Renumber(std::vector<Song>& songs) {
    if (songs.empty()) return;
    int previous = songs.front().week;
    int counter = 0;
    for (Song& s : songs) {
        // Compares the stored week before the assignment below replaces it: weeks 5, 5, 2, 5
        // become 0, 0, 1, 2.
        if (s.week != previous) ++counter;
        previous = s.week;
        s.week = counter;
    }
}

}  // namespace

std::vector<Song> OrderSongsByWeek(const std::vector<Song>& stored, const std::vector<int>& order) {
    std::vector<Song> out;
    out.reserve(stored.size());
    for (int week : order)
        for (const Song& s : stored)
            if (s.week == week) out.push_back(s);
    for (const Song& s : stored)
        if (std::find(order.begin(), order.end(), s.week) == order.end()) out.push_back(s);
    Renumber(out);
    return out;
}

}  // namespace nf
