#pragma once
// The free-play song list: only what the player-data store uses of it so far.
#include <string>
#include <vector>

#include "foundation/known_song_ids.hpp"

namespace nf {

class ListSongController {
public:
    // Song ids the free-play list knows (the store compares them in lower case); the list
    // itself is kept where the store can read it.
    static inline std::vector<std::string>& listSongIds = KnownSongIds::ids;
};

}  // namespace nf
