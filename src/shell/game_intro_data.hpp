#pragma once
// One game intro clip: only the field the intro storage keys on so far.
#include <string>

namespace nf {

struct GameIntroData {
    std::string url;
};

}  // namespace nf
