/*
 * Reads a song's stars from the preferences and paints them as colours. The holder keeps its own
 * copy of the song, so a newly stored count shows only after UpdateInfo runs again.
 */
#include "modes/pad_leaps/song_pad_leaps.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"

namespace nf::padleaps {

void SongPadLeaps::LoadStars() {
    const int stored = PlayerPrefs::GetInt(StarsKey(name), 0);
    stars = std::clamp(stored, 0, kMaxStars);
    if (stars != stored)
        Debug::LogWarning("PadLeaps: stored stars " + std::to_string(stored) + " of \"" + name +
                          "\" outside 0.." + std::to_string(kMaxStars) + ", using " + std::to_string(stars));
}

void SongHolder::SetSong(const SongPadLeaps& song) {
    song_ = song;
    UpdateInfo();
}

void SongHolder::UpdateInfo() {
    song_.LoadStars();
    for (int i = 0; i < SongPadLeaps::kMaxStars; ++i)
        starColors[static_cast<size_t>(i)] = i < song_.stars ? activeStars : inactiveStars;
    songName = song_.name;
}

int SongHolder::ActiveCount() const {
    // Counts by colour, so a changed activeStars takes effect only once UpdateInfo has repainted
    // the entry.
    return static_cast<int>(std::count(starColors.begin(), starColors.end(), activeStars));
}

}  // namespace nf::padleaps
