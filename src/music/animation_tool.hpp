#pragma once
// The animation tool: actions on the running round for stage animations and scene hooks,
// called by name (NamedOperations<Component>) with at most one argument:
//
//   LockFocusCharacter, UnlockFocusCharacter                 (none)
//   FocusCharacter                                           (int: 0 companion, 1 player, else opponent)
//   FocusSceneObject                                         (object)
//   UnFocusSceneObjectIn                                     (float seconds)
//   SetCameraZoom, SetMapZoom                                (text "zoom:duration")
//   ScreenShakePosition, ScreenShakeRotation, ScreenShakeScale (text "stage:camera")
//   ChangeMyPlayer, ChangeOpponentPlayer, ChangeCompanionPlayer (asset: animator controller)
//   ChangeMyPlayerInMap, ChangeOpPlayerInMap                 (object, or text: a path under the stage)
//   ChangeCompanionInMap                                     (object)
//   AddGameScore                                             (float factor, or int new score)
//   ChangeMainPlayerHealth                                   (int or float amount)
//   ChangeHeroHealth                                         (float amount)
//   ChangeTapArea                                            (object)
//   ChangePlayerHealth2, SetPlayerHealth2, ShowTextGameController (int)
//   PlaySound                                                (asset: audio clip)
//   FireActionEvent                                          (asset: action event)
//   MappingNote                                              (asset: note mapping JSON)
//   ChangeListSongWeekStoryMode                              (text "weekId:song,song")
//
// Round actions go to the current round (CurrentRound::GetAs<IAnimationToolRound>) and do
// nothing without one. A text argument without its ":" or with a part that is not a number
// is logged as an error and changes nothing. Neighbours outside the round (audio manager,
// activity bus, letter game, second health counter, week list) are reached through
// AnimationToolHooks, which their modules set.
#include <functional>
#include <string>

#include "engine/anim/animator_model.hpp"
#include "engine/core/engine.hpp"
#include "music/note_mapping.hpp"

namespace nf {

// The stage's character slots; the player role is OpPlayer while the characters are swapped.
enum class StageSlot { MyPlayer, OpPlayer, Companion };

class IAnimationToolRound {
public:
    virtual ~IAnimationToolRound() = default;
    virtual void LockFocusCharacter() = 0;
    virtual void UnlockFocusCharacter() = 0;
    virtual void FocusCharacter(StageSlot slot) = 0;
    virtual void FocusObject(SceneObject* target) = 0;
    virtual void SetFocusObjectTime(float seconds) = 0;  // the round's focusObjectTime
    virtual void SetCameraZoom(float zoom, float duration) = 0;
    virtual void SetMapZoom(float zoom, float duration) = 0;
    virtual void ScreenShakePosition(const std::string& stageValue, const std::string& cameraValue) = 0;
    virtual void ScreenShakeRotation(const std::string& stageValue, const std::string& cameraValue) = 0;
    virtual void ScreenShakeScale(const std::string& stageValue, const std::string& cameraValue) = 0;
    // The slot's character ChangeAnimator with the controller at that logical path.
    virtual void ChangeCharacterAnimator(StageSlot slot, const std::string& controllerPath) = 0;
    // The stage's ChangeMyPlayerInMap / ChangeOpPlayerInMap / ChangeCompanionInMap.
    virtual void ChangeCharacterInMap(StageSlot slot, SceneObject* character) = 0;
    virtual SceneObject* StageObject() = 0;  // the stage's root object, or nullptr
    virtual int GetScore() const = 0;
    virtual void updateScore(int score) = 0;
    virtual void DecreaseHP(float amount) = 0;
    virtual void ChangeTapArea(SceneObject* tapArea) = 0;
    virtual music::NoteMappingData* StageNoteMapping() = 0;  // nullptr: the stage has none
};

struct AnimationToolHooks {
    static inline std::function<void(const std::string& clipPath)> playSound;          // AudioManager2.PlaySFX
    static inline std::function<void(const std::string& actionEvent)> fireActionEvent;  // GameActivityCenter
    static inline std::function<bool(int)> changePlayerHealth2;  // false: no PlayerHealth2
    static inline std::function<bool(int)> setPlayerHealth2;
    static inline std::function<bool(int)> showTextGame;         // false: no letter game
    static inline std::function<void(const std::string&)> changeListSongWeek;  // none: the play context's own
};

class AnimationTool : public MonoBehaviour {
public:
    void LockFocusCharacter();
    void UnlockFocusCharacter();
    void FocusCharacter(int who);
    void FocusSceneObject(SceneObject* target);
    void UnFocusSceneObjectIn(float seconds);
    void SetCameraZoom(const std::string& zoomAndDuration);
    void SetMapZoom(const std::string& zoomAndDuration);
    void ScreenShakePosition(const std::string& stageAndCamera);
    void ScreenShakeRotation(const std::string& stageAndCamera);
    void ScreenShakeScale(const std::string& stageAndCamera);
    void ChangeMyPlayer(const std::string& controllerPath);
    void ChangeOpponentPlayer(const std::string& controllerPath);
    void ChangeCompanionPlayer(const std::string& controllerPath);
    void ChangeMyPlayerInMap(SceneObject* character);
    void ChangeMyPlayerInMap(const std::string& stagePath);
    void ChangeOpPlayerInMap(SceneObject* character);
    void ChangeOpPlayerInMap(const std::string& stagePath);
    void ChangeCompanionInMap(SceneObject* character);
    void AddGameScore(float factor);
    void AddGameScore(int score);
    void ChangeMainPlayerHealth(float amount);
    void ChangeHeroHealth(float amount);
    void ChangeTapArea(SceneObject* tapArea);
    void ChangePlayerHealth2(int amount);
    void SetPlayerHealth2(int hp);
    void PlaySound(const std::string& clipPath);
    void FireActionEvent(const std::string& actionEvent);
    void MappingNote(const music::NoteMappingData* source);
    void ShowTextGameController(int seconds);
    void ChangeListSongWeekStoryMode(const std::string& weekAndSongs);

    // Registers every operation with NamedOperations<Component> (once).
    static void RegisterOperations();

private:
    static bool SplitTwo(const std::string& text, const char* operation, std::string& a, std::string& b);
    static bool SplitTwoNumbers(const std::string& text, const char* operation, float& a, float& b);
};

}  // namespace nf
