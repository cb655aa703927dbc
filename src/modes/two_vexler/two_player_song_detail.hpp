#pragma once
// The small panel of the two-player song list on which the player picks a side before the
// song starts: the two characters, a marker on the chosen one (the other stands upside
// down), and the play button. The choice is kept in the play context (isSelectPlayer1),
// so it holds for the next two-player round until changed.
#include <string>

#include "engine/core/current_slot.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "modes/two_vexler/two_vexler_song_ui.hpp"

namespace nf {

class TwoVexlerSongUIDetail : public MonoBehaviour {
public:
    Handle<SceneObject> container;
    Handle<SceneObject> character1;   // the two character images
    Handle<SceneObject> character2;
    Handle<SceneObject> selectCharacter1;
    Handle<SceneObject> selectCharacter2;
    Handle<TwoVexlerSongUI> currentSongUI;
    // The sprites the two images show (the song's character icons).
    std::string character1Sprite;
    std::string character2Sprite;

    static void VisitFields(FieldVisitor& v, TwoVexlerSongUIDetail& s) {
        v.field("container", s.container);
        v.field("character1", s.character1);
        v.field("character2", s.character2);
        v.field("selectCharacter1", s.selectCharacter1);
        v.field("selectCharacter2", s.selectCharacter2);
    }

    static TwoVexlerSongUIDetail* ins() { return CurrentSlot<TwoVexlerSongUIDetail>::Get(); }

    void Show(TwoVexlerSongUI* cell);
    void Hide();
    void SelectCharacter1();
    void SelectCharacter2();
    void PlaySong();

    void Awake() override;

private:
    void ShowSelection();
};

}  // namespace nf
