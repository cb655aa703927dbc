#pragma once
// The play context: only what the foundation stores read of it so far (the current
// mode's song list and the event id that prefixes week-unlock keys). The progression
// code grows this into the full play context.
#include <memory>
#include <string>
#include <vector>

#include "music/song.hpp"

namespace nf {

class LevelController {
public:
    std::vector<Song> listSong;  // the current mode's songs, in display order
    std::string eventId;         // empty in the standard modes

    // The process-wide play context, or nullptr before one was created.
    static LevelController* ins() { return instance().get(); }
    static LevelController& Create() {
        instance() = std::make_unique<LevelController>();
        return *instance();
    }
    static void Destroy() { instance().reset(); }

private:
    static std::unique_ptr<LevelController>& instance() {
        static std::unique_ptr<LevelController> p;
        return p;
    }
};

}  // namespace nf
