/*
 * The panel keeps no choice of its own: the select methods write it to the play context and
 * ShowSelection redraws markers and images from there.
 */
#include "modes/two_vexler/two_player_song_detail.hpp"

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "foundation/level_controller.hpp"

namespace nf {
namespace {

// Creates the context when none exists yet, so the panel can store a choice at any time.
LevelController& PlayContext() {
    if (LevelController* lc = LevelController::ins()) return *lc;
    return LevelController::Create();
}

void Upright(SceneObject* image, bool upright) {
    // Turned about the axis that faces the viewer, at once.
    if (image) image->transform()->SetLocalEulerAngles({0.f, 0.f, upright ? 0.f : 180.f});
}

}  // namespace

void TwoVexlerSongUIDetail::Awake() { CurrentSlot<TwoVexlerSongUIDetail>::Set(this); }

void TwoVexlerSongUIDetail::Show(TwoVexlerSongUI* cell) {
    currentSongUI = cell;
    // Without a cell the previous icons stay, but the stored song cell is cleared and PlaySong
    // only logs a warning.
    if (cell) {
        character1Sprite = cell->song.myCharacterIcon;
        character2Sprite = cell->song.opCharacterIcon;
    }
    // Drawn before the container is switched on, so the panel appears with the stored choice.
    ShowSelection();
    if (SceneObject* c = container.get()) c->SetActive(true);
}

void TwoVexlerSongUIDetail::Hide() {
    if (SceneObject* c = container.get()) c->SetActive(false);
}

void TwoVexlerSongUIDetail::SelectCharacter1() {
    PlayContext().isSelectPlayer1 = true;
    ShowSelection();
}

void TwoVexlerSongUIDetail::SelectCharacter2() {
    PlayContext().isSelectPlayer1 = false;
    ShowSelection();
}

void TwoVexlerSongUIDetail::ShowSelection() {
    const bool first = PlayContext().isSelectPlayer1;
    if (SceneObject* m = selectCharacter1.get()) m->SetActive(first);
    if (SceneObject* m = selectCharacter2.get()) m->SetActive(!first);
    Upright(character1.get(), first);
    Upright(character2.get(), !first);
}

void TwoVexlerSongUIDetail::PlaySong() {
    if (TwoVexlerSongUI* cell = currentSongUI.get()) cell->StartPlaySong();
    else Debug::LogWarning("Two-player panel: no song cell to play");
}

}  // namespace nf
