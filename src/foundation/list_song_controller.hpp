#pragma once
// The song ids the free-play list knows (the player-data store compares them in lower case).
// The list itself (ListSongController, progression/list_song_controller.hpp) derives from
// this, so its ids are read as ListSongController::listSongIds above this folder.
#include <string>
#include <vector>

namespace nf {

struct ListSongIdsStore {
    static inline std::vector<std::string> listSongIds;
};

}  // namespace nf
