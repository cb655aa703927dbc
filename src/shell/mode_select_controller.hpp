#pragma once
// The mode-select scene ("ModeSelect2"): story weeks (standard and note-up), free play of
// every mode, challenges, events, the character test and the way home; the difficulty
// selector; and the character-select scene ("CharacterSelect").
#include <string>
#include <vector>

#include "shell/shell_scene_controller.hpp"

namespace nf {

class SelectMode : public MonoBehaviour {
public:
    int currentDifficultMode = 1;
    std::vector<Handle<SceneObject>> listDifficultMode;

    static void VisitFields(FieldVisitor& v, SelectMode& self) { v.field("listDifficultMode", self.listDifficultMode); }
    void Start() override;
    void NextMode();
    void PreviousMode();
    void Refresh();
};

class ModeSelectController : public ShellSceneController {
public:
    Handle<SelectMode> selectMode;
    Handle<SceneObject> weekSelect;
    Handle<SceneObject> gCharacterButton;
    bool isLeaving = false;

    static void VisitFields(FieldVisitor& v, ModeSelectController& self) {
        v.field("selectMode", self.selectMode);
        v.field("weekSelect", self.weekSelect);
        v.field("gCharacterButton", self.gCharacterButton);
    }

    void Awake() override;
    void Start() override;

    void OnClickStoryMode();
    void OnClickStoryModeNoteUp();
    void OnClickFreePlay();
    void OnClickFreePlayPadLeaps();
    void OnClickFreePlayTwoVexler();
    void OnClickFreePlayShottingGame();
    void OnClickCharacterTestMode();
    void OnChallengeMenuClicked();
    void OnClickHome();
    void OnClickEvent(const std::string& scene);
    void OnClickStartStoryMode();
    void OnClickTryWeekWithAds();

private:
    // The guarded free-play buttons: the difficulty to the play context, then the scene.
    void LeaveForList(const std::string& scene);
    void OpenWeekPanel(GameMode mode, const std::string& eventId);
    void StartCurrentWeek(bool isTryWeek);
    int selectedDifficulty() const;
};

class SelectCharacterController : public ShellSceneController {
public:
    static void VisitFields(FieldVisitor&, SelectCharacterController&) {}
    void Start() override;
    void OnBackButtonClick();
};

// Registers the screen components and their button operations.
void RegisterModeSelectComponents();

}  // namespace nf
