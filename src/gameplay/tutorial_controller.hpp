#pragma once
// The first-play lesson: the round adds it on the first story song. Every player note that
// passes the line untouched holds the music until the player touches a box; the first
// opponent note, the first long note and the first miss or wrong tap each hold it once for
// a short dialogue (the texts are in content/Resources/maps/).
//
// Our choice: when a lesson's dialogue template is missing the lesson is skipped with a log,
// so the round is never held without a way on.
#include "engine/core/engine.hpp"
#include "gameplay/box_event.hpp"

namespace nf {

class BoxBase;
class Dialog;
class GameController;

class TutorialController : public MonoBehaviour {
public:
    static constexpr const char* kHandTemplate = "tutorial-hand";
    static constexpr const char* kWarningTemplate = "tutorial-warning";
    static constexpr const char* kDialogueTemplate = "tutorial-opponent-note";
    static constexpr const char* kLongNoteText = "tutorial-long-note";
    static constexpr const char* kWrongTapText = "tutorial-wrong-tap";
    static constexpr int kLessonSortingOrder = 200;

    Handle<SceneObject> currentHint;
    Handle<SceneObject> lessonBox;   // the dialogue of the lesson shown, gone when it closes
    bool isOpponentNoteShown = false;
    bool isLongNoteShown = false;
    bool isWrongTapShown = false;
    int touchedBoxes = 0;
    int missesOrWrongTaps = 0;

    void OnTouchBox(BoxBase* box);
    void OnMissOrWrongTap(BoxBase* box);

    static void VisitFields(FieldVisitor&, TutorialController&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool CheckShortNotes(GameController& gc);
    bool CheckLongNotes(GameController& gc);
    // Holds the round for a dialogue lesson; false (nothing held) without the template.
    bool StartDialogueLesson(GameController& gc, const char* textId, const char* hintTemplate, float hintX);
    void PlaceHint(const char* hintTemplate, float x, float y);
    void EndLesson();

    BoxEvent::Id touchId_ = 0, missId_ = 0;
};

}  // namespace nf
