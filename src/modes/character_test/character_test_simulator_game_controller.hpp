#pragma once
// The character-test round: the chosen character stands on the stage and sings each note
// with its own voices. It plays like a practice simulator: the song stops whenever a note
// reaches the line unhit and goes on when the player taps; a tap in any lane takes the next
// note, and the lane tapped changes the pitch sung (OMNIW semitones per lane step). Health
// never changes, the round cannot be lost, and the camera stays still.
//
// Sound: every touched player box sings through the piano sound controller with the voice of
// its lane (the fallback instrument for an empty or missing voice), at the pitch of the lane
// tapped. The scene's music clock is the silent simulator clock, so the stops are exact.
#include <optional>
#include <string>
#include <vector>

#include "foundation/character_config.hpp"
#include "gameplay/game_controller.hpp"

namespace nf {

class CharacterTestSimulatorGameController : public GameController {
public:
    static constexpr float kWaitLineOffset = -0.2f;

    std::optional<CharacterData> currentCharacter;
    float waitLineOffset = kWaitLineOffset;
    // The note sung last (-1 before the first), what the voice played.
    int lastSungMidi = -1;
    int lastSungLane = -1;

    static void VisitFields(FieldVisitor& v, CharacterTestSimulatorGameController& s) {
        GameController::VisitFields(v, s);
    }

    using GameController::FocusCharacter;
    using GameController::getBoxTouched;

    Coroutine GoToHomeCor() override;
    void PauseGame() override;
    void OnTouchedBox(BoxBase& box) override;
    void FocusCharacter(Character*) override {}
    void NextLevel() override;
    void AddTick(MapData* stage) override;
    void HandleTouch() override;
    Coroutine LoadMapData(Song song) override;
    void HandleTouchSuccessNote(BoxBase&) override {}
    void MissNote(int lane, float damage) override;
    void PressBox(BoxBase& box, int finger, glm::vec3 containerPoint, glm::vec3 worldPoint) override;
    void ReportSongStarted() override;

    void ApplyCharacterInstruments(const Song& song);
    static int PitchForLane(int lane, const BoxBase& box);
    void PauseAtLine();
    // This round's search: every untouched (or, when ending, touched) player box of the
    // touch, lowest first; the point's position is not used.
    std::vector<BoxBase*> getBoxTouched(glm::vec3 point, bool onlyLong, bool ending, int touchIndex);

protected:
    void Start() override;

private:
    void SwapInCharacter();
    void Began(int touchIndex, glm::vec3 world);
    void JumpToNote(const BoxBase& box);
};

}  // namespace nf
