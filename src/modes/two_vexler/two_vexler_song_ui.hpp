#pragma once
// A song cell of the two-player song list. So far: the song it shows and starting its
// round; the cell's look and the list belong to the two-player mode.
#include "engine/core/component.hpp"
#include "foundation/song.hpp"

namespace nf {

class TwoVexlerSongUI : public MonoBehaviour {
public:
    Song song;
    // Starts the two-player round of this cell's song: the play context's mode becomes
    // TwoVexler with this song, and the mode's game scene loads.
    virtual void StartPlaySong();
};

}  // namespace nf
