#pragma once
// One game intro clip: the video page, and where playing starts and stops (seconds).
#include <string>
#include <vector>

namespace nf {

struct GameIntroData {
    std::string url;
    int startTime = 0;
    int endTime = 0;
};

// The clips a home screen offers, in order of preference.
struct GameIntroDataConfig {
    std::vector<GameIntroData> listGameIntroData;
};

}  // namespace nf
