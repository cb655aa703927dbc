#pragma once
// A song entry of the mode's simple list: its name and up to three earned stars, read from
// the stored int "<name>Stars". A stored count outside 0..3 is logged and clamped.
#include <array>
#include <string>

#include "engine/core/color.hpp"

namespace nf::padleaps {

struct SongPadLeaps {
    static constexpr int kMaxStars = 3;
    std::string name;
    int BPM = 0;
    int stars = 0;

    static std::string StarsKey(const std::string& name) { return name + "Stars"; }
    void LoadStars();
};

// One entry of the list: the star images' colours follow the song's stars.
class SongHolder {
public:
    Color activeStars{1.0f, 0.85f, 0.2f, 1.0f};
    Color inactiveStars{0.35f, 0.35f, 0.4f, 1.0f};
    std::array<Color, SongPadLeaps::kMaxStars> starColors{};
    std::string songName;

    void SetSong(const SongPadLeaps& song);
    void UpdateInfo();
    int ActiveCount() const;

private:
    SongPadLeaps song_;
};

}  // namespace nf::padleaps
