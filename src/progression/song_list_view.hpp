#pragma once
// The free-play song list built in code: a masked vertical scroll view with a recycling list,
// the song cell and notice row templates, the play sequence and the list controller. The
// free-play scene, the benchmark and the window tests build their list with it.
#include <glm/vec2.hpp>

#include "engine/core/color.hpp"

namespace nf {

class SceneObject;
class ListSongController;
class RecyclingList;
class ScrollRect;
class SongPlaySequence;

struct SongListColors {
    static constexpr Color kLockedCell{0x1C / 255.0f, 0x2A / 255.0f, 0x38 / 255.0f};     // slate
    static constexpr Color kUnlockedCell{0x16 / 255.0f, 0x22 / 255.0f, 0x2E / 255.0f};   // deep
    static constexpr Color kNotice{0xFB / 255.0f, 0xEF / 255.0f, 0x73 / 255.0f};         // gold
    static constexpr Color kView{0x0A / 255.0f, 0x0F / 255.0f, 0x14 / 255.0f};           // night
};

struct SongListView {
    SceneObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RecyclingList* list = nullptr;
    ListSongController* controller = nullptr;
    SongPlaySequence* sequence = nullptr;
};

// Under `canvas`, centred at `position` with `size` (canvas units). The controller loads its
// first tab when it starts (currentTab is set by the caller, or a tab is loaded later).
SongListView BuildSongListView(SceneObject* canvas, glm::vec2 position, glm::vec2 size);

}  // namespace nf
