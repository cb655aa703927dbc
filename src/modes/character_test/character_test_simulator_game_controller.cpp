/*
 * Plays a song that waits for the player and sings each hit with the chosen character's voices.
 * Start sets up character and instruments before the base round begins, and LoadMapData exchanges
 * the stage figure once the map is there. HandleTouch then matches touches or the mouse to active
 * player boxes, and ends with PauseAtLine, which holds the round at an unhit note. PressBox lifts
 * that hold. Began writes the tapped lane's pitch into the box before pressing it, because
 * OnTouchedBox sings the box's own midi value.
 */
#include "modes/character_test/character_test_simulator_game_controller.hpp"

#include <algorithm>

#include "foundation/game_constants.hpp"
#include "foundation/level_controller.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/setting_controller.hpp"
#include "modes/round_exit.hpp"
#include "music/piano_sound.hpp"
#include "platform/analytics.hpp"
#include "progression/character.hpp"

namespace nf {

namespace {
// Start and completion are both reported under this key, so the two events can be paired.
std::string PlainSongKey() { return round_exit::SongIndexKey("song_index_"); }
}  // namespace

void CharacterTestSimulatorGameController::Start() {
    // The character has to be set first, since ApplyCharacterInstruments returns at once without
    // one.
    if (LevelController* lc = LevelController::ins()) currentCharacter = lc->GetCurrentCharacter();
    if (LevelController* lc = LevelController::ins()) ApplyCharacterInstruments(lc->GetCurrentSong());
    GameController::Start();
}

void CharacterTestSimulatorGameController::ReportSongStarted() {
    analytics::Analytics::Progression(analytics::ProgressionStatus::Start, PlainSongKey());
}

void CharacterTestSimulatorGameController::ApplyCharacterInstruments(const Song& song) {
    PianoSoundController* piano = PianoSoundController::Instance();
    if (!piano || !currentCharacter) return;
    const auto& voices = currentCharacter->voices;
    // Slots grow but never shrink: 6 voices for 4 slots resize to 6, while 4 voices for 6 slots
    // leave slots 4 and 5 as they were.
    if (piano->customInstruments.size() < voices.size()) {
        Debug::LogWarning("CharacterTest: " + std::to_string(voices.size()) + " voices for " +
                          std::to_string(piano->customInstruments.size()) + " instrument slots; the slots grow");
        piano->customInstruments.resize(voices.size());
    }
    for (size_t i = 0; i < voices.size(); ++i) {
        AssetRef<AudioClip> clip{voices[i]};
        // An empty name is an accepted way to ask for the fallback and stays silent; only a name
        // that yields no clip is logged.
        if (voices[i].empty() || !clip) {
            if (!voices[i].empty())
                Debug::LogWarning("CharacterTest: voice clip \"" + voices[i] + "\" of lane " + std::to_string(i) +
                                  " is missing; the lane sings with the fallback instrument");
            piano->customInstruments[i] = piano->Instrument1;
        } else {
            piano->customInstruments[i] = clip;
        }
    }
    piano->SetInstOffsets(currentCharacter->GetInstOffsets(song.id));
}

Coroutine CharacterTestSimulatorGameController::LoadMapData(Song song) {
    // The base load must finish first, because the swap needs mapData and its player.
    co_yield GameController::LoadMapData(song);
    // After a failed load the swap flag and the preload stay untouched.
    if (HasRoundError()) co_return;
    SwapInCharacter();
    if (LevelController* lc = LevelController::ins()) {
        // Cleared after the swap, so that a later round does not take this round's preload or swap
        // request for its own.
        lc->isSwapCharacter = false;
        lc->mapPreload = {};
        lc->mapPreloadId.clear();
    }
}

void CharacterTestSimulatorGameController::SwapInCharacter() {
    if (!currentCharacter || currentCharacter->characterPrefab.empty() || !mapData) return;
    SceneObject* tmpl = Resources::Load<SceneObject>(currentCharacter->characterPrefab);
    // Checked on the template before anything is instantiated, so a bad prefab leaves no stray
    // copy on the stage.
    if (!tmpl || !tmpl->GetComponent<Character>()) {
        Debug::LogWarning("CharacterTest: \"" + currentCharacter->characterPrefab +
                          "\" is not a character template; the stage's player stays");
        return;
    }
    Character* old = mapData->myPlayer.get();
    // The copy takes the old figure's place in the hierarchy; without an old figure, or when it
    // has no parent, it goes under the map object.
    SceneObject* parent = old && old->transform()->parent() ? old->transform()->parent()->gameObject()
                                                            : mapData->gameObject();
    SceneObject* copy = Instantiate(tmpl, parent);
    if (!copy) return;
    Character* fresh = copy->GetComponent<Character>();
    if (old) {
        // SwapCharacter is given both figures, so the old one may be destroyed only afterwards.
        // With no old figure the new one is simply assigned below.
        mapData->SwapCharacter(fresh, old, true);
        Destroy(old->gameObject());
    }
    mapData->myPlayer = fresh;
    copy->SetActive(true);
}

void CharacterTestSimulatorGameController::AddTick(MapData* stage) {
    // The stage and its tick objects get the beats as in the base round; of the figures only
    // the player idles on them.
    GameController::AddTick(stage);
    if (!stage) return;
    Character* me = stage->myPlayer.get();
    // Must stand between the base call and ListenToBeat: any earlier and the base would add its
    // listeners again, any later and the player would lose the beat too.
    stage->StopListeningAll();
    if (me) stage->ListenToBeat(me);
}

// Only the state and the music change; the base PauseGame is not called.
void CharacterTestSimulatorGameController::PauseGame() {
    gameState = GameState::PAUSE;
    if (musicController) musicController->PauseMusic();
}

// Both arguments are ignored and the base is not called, so the damage is never applied; a miss
// costs the combo and holds the round.
void CharacterTestSimulatorGameController::MissNote(int, float) {
    combo = 0;
    PauseTutorial();
}

void CharacterTestSimulatorGameController::PressBox(BoxBase& box, int finger, glm::vec3 containerPoint,
                                                    glm::vec3 worldPoint) {
    GameController::PressBox(box, finger, containerPoint, worldPoint);
    // Resumes whether or not the press took the box. If a note is still waiting, PauseAtLine holds
    // the round again at the end of the same HandleTouch.
    if (gameState == GameState::PAUSE_TUTORIAL) ResumeTutorial();
}

// Each lane to the right of the box's own adds one LANE_PITCH_STEP and each to the left takes one
// off: for midi 60 in lane 1, a tap in lane 3 gives 60 plus two steps and a tap in lane 0 gives 60
// minus one.
int CharacterTestSimulatorGameController::PitchForLane(int lane, const BoxBase& box) {
    if (lane == box.lane) return box.midi;
    return box.midi + (lane - box.lane) * GameConstants::LANE_PITCH_STEP;
}

void CharacterTestSimulatorGameController::OnTouchedBox(BoxBase& box) {
    GameController::OnTouchedBox(box);
    if (box.isOpponent) return;
    lastSungMidi = box.midi;
    lastSungLane = box.lane;
    PianoSoundController* piano = PianoSoundController::Instance();
    if (!piano) return;
    AudioClipPtr sample;
    // The voice follows the box's lane, not the tapped one, which affects only the midi value. A
    // lane outside the slots, or a slot without a clip, falls back to Instrument1.
    if (box.lane >= 0 && box.lane < static_cast<int>(piano->customInstruments.size()))
        sample = piano->customInstruments[static_cast<size_t>(box.lane)].shared();
    if (!sample) sample = piano->Instrument1.shared();
    piano->PlaySound(box.midi, box.midiLengthNote, 1.0f, sample, box.lane);
}

std::vector<BoxBase*> CharacterTestSimulatorGameController::getBoxTouched(glm::vec3, bool onlyLong, bool ending,
                                                                          int touchIndex) {
    std::vector<BoxBase*> found;
    // A touchIndex of -1 means no touch has claimed the box yet; a claimed box answers only to its
    // own touch.
    auto ownTouch = [touchIndex](const BoxBase* b) { return b->touchIndex == -1 || b->touchIndex == touchIndex; };
    if (!onlyLong)
        ForEachActiveBox(
            [&](BoxBase* b) {
                if (!b->isOpponent && b->isTouched == ending && ownTouch(b)) found.push_back(b);
            },
            true, false);
    ForEachActiveBox(
        [&](BoxBase* b) {
            // With ending false a long box that is already held still matches, which HoldLongBox
            // depends on. With ending true only touched ones do, and an ended one never matches.
            if (b->isOpponent || (ending && !b->isTouched) || b->isTouchEnded || !ownTouch(b)) return;
            found.push_back(b);
        },
        false, true);
    // The container moves down as time passes, so the lowest box is the next one due. The stable
    // sort keeps boxes of equal height in the order they were collected.
    std::stable_sort(found.begin(), found.end(), [](const BoxBase* a, const BoxBase* b) {
        return a->transform()->localPosition().y < b->transform()->localPosition().y;
    });
    return found;
}

void CharacterTestSimulatorGameController::JumpToNote(const BoxBase& box) {
    // The clock only moves forward: a note at 12.0 s hit at 11.8 s jumps to 12.0, while one hit at
    // 12.1 s changes nothing.
    if (!musicController || musicController->GetPlayTime() >= box.noteStartTime) return;
    musicController->SetTimePlayMusic(box.noteStartTime);
    // The clock is read again after being set, and timeNoteDelay is in milliseconds, so 50 takes
    // off 0.05 s.
    const float t = musicController->GetPlayTime() + timeMoving - GameConstants::MUSIC_DELAY_TIME -
                    GameConstants::NOTE_DELAY_TIME - static_cast<float>(SettingController::timeNoteDelay) / 1000.0f;
    // Time and position are set together so the boxes match the new music time: at boxSpeed 5 and
    // t = 2 the container sits at y = -10.
    containerTime = t;
    if (boxsContainer) boxsContainer->transform()->SetLocalPosition({0.0f, -boxSpeed * t, 0.0f});
}

void CharacterTestSimulatorGameController::Began(int touchIndex, glm::vec3 w) {
    auto list = getBoxTouched(w, false, false, touchIndex);
    if (list.empty()) return;
    // The lowest box is taken whatever lane was tapped; the lane matters only for the pitch.
    BoxBase* b = list.front();
    const int lane = GetLanePress(w.x);
    b->midi = PitchForLane(lane, *b);
    // Read before the press, which can set the music going again.
    const bool wasEarly = musicController && musicController->GetPlayTime() < b->noteStartTime;
    PressBox(*b, 0, w, w);
    if (!b->isTouched) return;   // outside the press line
    heldBoxes.emplace_back(b->gameObject());
    b->touchIndex = touchIndex;
    if (wasEarly) JumpToNote(*b);
}

void CharacterTestSimulatorGameController::HandleTouch() {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    auto toWorld = [cam](glm::vec2 s) {
        if (!cam) return glm::vec3(s, 0.0f);
        const glm::vec3 w = cam->ScreenToWorldPoint(glm::vec3(s, 0.0f));
        // The depth is dropped so that touches and mouse both work in the z = 0 plane.
        return glm::vec3(w.x, w.y, 0.0f);
    };
    const int n = Input::touchCount();
    // The mouse is read only when there are no touches, so one press is not handled twice.
    if (n > 0) {
        for (int i = 0; i < n; ++i) {
            const Touch t = Input::GetTouch(i);
            const glm::vec3 w = toWorld(t.position);
            if (t.phase == TouchPhase::Began) Began(i, w);
            else if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary)
                for (BoxBase* b : getBoxTouched(w, true, false, i)) HoldLongBox(*b, i, w);
            else
                for (BoxBase* b : getBoxTouched(w, false, true, i)) ReleaseTouchedBox(b, i);
        }
    } else if (Input::GetMouseButtonDown(0)) {
        Began(0, toWorld(Input::mousePosition()));
    } else if (Input::GetMouseButton(0)) {
        const glm::vec3 w = toWorld(Input::mousePosition());
        for (BoxBase* b : getBoxTouched(w, true, false, 0)) HoldLongBox(*b, 0, w);
    } else if (Input::GetMouseButtonUp(0)) {
        // A mouse release goes to the first held box wherever the pointer is now, without a new
        // search.
        if (!heldBoxes.empty())
            if (SceneObject* o = heldBoxes.front().get())
                if (auto* b = o->GetComponent<BoxBase>()) ReleaseTouchedBox(b, 0);
    } else {
        // Reached only with no touch and no mouse button active, so the list still holds the box
        // when the release branch above needs it.
        heldBoxes.clear();
    }
    // Runs after the input, so a note taken in this call no longer counts as waiting.
    PauseAtLine();
}

void CharacterTestSimulatorGameController::PauseAtLine() {
    // A round being prepared or already held must not be paused a second time.
    if (gameState == GameState::PREPARING || gameState == GameState::PAUSE || gameState == GameState::PAUSE_TUTORIAL)
        return;
    bool wait = false;
    ForEachActiveBox([&](BoxBase* b) {
        // The walk over the boxes is not cut short, so the flag is tested first to skip the line
        // check once a waiting note is found. Opponent boxes never hold the round.
        if (!wait && !b->isOpponent && !b->isTouched && IsBoxOverLine(*b, waitLineOffset)) wait = true;
    });
    if (wait) PauseTutorial();
}

void CharacterTestSimulatorGameController::NextLevel() {
    // Set before leaving; the round then goes home instead of on to another song.
    gameState = GameState::PRE_GAME_OVER;
    analytics::Analytics::Progression(analytics::ProgressionStatus::Complete, PlainSongKey(), score);
    GoToHome();
}

Coroutine CharacterTestSimulatorGameController::GoToHomeCor() {
    co_yield WaitForSeconds{round_exit::kLeaveDelay};
    // A leftover event id could later be taken for a scene name, as the challenge round does when
    // it leaves for the mode select.
    if (LevelController* lc = LevelController::ins()) lc->eventId.clear();
    round_exit::LeaveAfterInterstitial(*this, "CharacterSelect");
}

}  // namespace nf
