#pragma once
// The free-play song list: only what the player-data store uses of it so far.
#include <string>
#include <vector>

namespace nf {

class ListSongController {
public:
    // Song ids the free-play list knows (the store compares them in lower case).
    static inline std::vector<std::string> listSongIds;
};

}  // namespace nf
