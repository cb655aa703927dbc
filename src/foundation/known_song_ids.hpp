#pragma once
// Song ids the free-play list knows, kept where the player-data store can read them; the
// progression folder's ListSongController fills them (the store compares them in lower case).
#include <string>
#include <vector>

namespace nf {

struct KnownSongIds {
    static inline std::vector<std::string> ids;
};

}  // namespace nf
