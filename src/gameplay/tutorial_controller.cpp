/*
 * Teaches by pausing the round at the moment a note needs explaining. Update watches the active
 * boxes and starts either a hand hint, which a touch ends, or a dialogue lesson, which ends when
 * the dialogue calls back into EndLesson. The round's touch and miss events arrive through
 * subscriptions held between OnEnable and OnDisable. Hint and dialogue box are kept in currentHint
 * and lessonBox so that whichever path resumes the round can remove them.
 */
#include "gameplay/tutorial_controller.hpp"

#include "foundation/game_constants.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/dialog.hpp"
#include "gameplay/game_controller.hpp"

namespace nf {
namespace {

using GS = GameController::GameState;

// Gives null for an object that is gone, inactive or without a box, so callers need a single
// check.
BoxBase* BoxOf(const Handle<SceneObject>& h) {
    SceneObject* o = h.get();
    return o && o->activeInHierarchy() ? o->GetComponent<BoxBase>() : nullptr;
}

}  // namespace

void TutorialController::OnEnable() {
    // The opponent lesson stays locked until a touch that resumes the round sets this to 1.
    GameConstants::ISOPNINTU = 0;
    GameController* gc = GameController::THIS.get();
    if (!gc) return;
    // The callbacks hold a handle rather than this, so an event that arrives after the controller
    // is gone does nothing.
    Handle<TutorialController> self(this);
    touchId_ = gc->onTouchBox.Subscribe([self](BoxBase* b) {
        if (TutorialController* t = self.get()) t->OnTouchBox(b);
    });
    missId_ = gc->onMissOrWrongTapBox.Subscribe([self](BoxBase* b) {
        if (TutorialController* t = self.get()) t->OnMissOrWrongTap(b);
    });
}

void TutorialController::OnDisable() {
    GameController* gc = GameController::THIS.get();
    if (!gc) return;
    gc->onTouchBox.Unsubscribe(touchId_);
    gc->onMissOrWrongTapBox.Unsubscribe(missId_);
}

void TutorialController::OnTouchBox(BoxBase*) {
    ++touchedBoxes;
    GameController* gc = GameController::THIS.get();
    // Touches are counted in any state, but only one made during a tutorial pause resumes the
    // round.
    if (!gc || gc->gameState != GS::PAUSE_TUTORIAL) return;
    gc->ResumeTutorial();
    if (SceneObject* hint = currentHint.get()) Destroy(hint);
    currentHint = {};
    GameConstants::ISOPNINTU = 1;
}

void TutorialController::OnMissOrWrongTap(BoxBase*) {
    ++missesOrWrongTaps;
    GameController* gc = GameController::THIS.get();
    // Misses outside PLAYING are counted without opening the lesson, which is shown once.
    if (!gc || gc->gameState != GS::PLAYING || isWrongTapShown) return;
    isWrongTapShown = true;
    StartDialogueLesson(*gc, kWrongTapText, kWarningTemplate, 0.0f);
}

void TutorialController::Update() {
    GameController* gc = GameController::THIS.get();
    // Leaving during PAUSE_TUTORIAL keeps a second lesson from starting on top of the current one.
    if (!gc || gc->gameState == GS::PREPARING || gc->gameState == GS::PAUSE || gc->gameState == GS::PAUSE_TUTORIAL)
        return;
    if (CheckShortNotes(*gc)) return;
    CheckLongNotes(*gc);
}

bool TutorialController::CheckShortNotes(GameController& gc) {
    const float half = 0.5f * GameConstants::OBOXT;
    for (const Handle<SceneObject>& h : gc.boxSquarePool.activeObjects()) {
        BoxBase* box = BoxOf(h);
        if (!box) continue;
        // This hint has no shown flag, so each untouched player box that gets this far over the
        // line pauses the round again.
        if (!box->isTouched && !box->isOpponent && gc.IsBoxOverLine(*box, half)) {
            gc.PauseTutorial();
            PlaceHint(kHandTemplate, box->transform()->position().x, gc.tapAreaY);
            return true;
        }
        if (!isOpponentNoteShown && GameConstants::ISOPNINTU >= 1 && box->isOpponent && gc.IsBoxTouchLine(*box)) {
            // Set before the lesson starts: if the dialogue template is missing, the lesson is
            // dropped for good instead of being tried again on every update.
            isOpponentNoteShown = true;
            StartDialogueLesson(gc, "", kWarningTemplate, box->transform()->position().x);
            return true;
        }
    }
    return false;
}

bool TutorialController::CheckLongNotes(GameController& gc) {
    if (isLongNoteShown) return false;
    for (const Handle<SceneObject>& h : gc.boxSquareLongPool.activeObjects()) {
        BoxBase* box = BoxOf(h);
        // Only a long note that the player still has to hit, and that has reached the line, starts
        // the lesson.
        if (!box || box->isTouched || box->isOpponent || !gc.IsBoxTouchLine(*box)) continue;
        isLongNoteShown = true;
        StartDialogueLesson(gc, kLongNoteText, kHandTemplate, box->transform()->position().x);
        return true;
    }
    return false;
}

bool TutorialController::StartDialogueLesson(GameController& gc, const char* textId, const char* hintTemplate,
                                             float hintX) {
    auto tmpl = Resources::Load<SceneObject>(kDialogueTemplate);
    SceneObject* box = tmpl ? Instantiate(tmpl) : nullptr;
    Dialog* dialog = box ? box->GetComponentInChildren<Dialog>(true) : nullptr;   // the box may sit on a canvas
    // This check comes before PauseTutorial, so a missing dialogue cannot leave the round paused
    // with nothing to close it.
    if (!dialog) {
        Debug::LogWarning(std::string("Tutorial: no dialogue template \"") + kDialogueTemplate + "\", lesson skipped");
        if (box) Destroy(box);
        return false;
    }
    lessonBox = Handle<SceneObject>(box);
    gc.PauseTutorial();
    PlaceHint(hintTemplate, hintX, gc.tapAreaY);
    // An empty textId keeps the id that the template already carries.
    if (*textId) dialog->dialogTextId = textId;
    Handle<TutorialController> self(this);
    dialog->Load(dialog->dialogTextId.empty() ? "" : "maps/" + dialog->dialogTextId, [self] {
        if (TutorialController* t = self.get()) t->EndLesson();
    });
    return true;
}

void TutorialController::PlaceHint(const char* hintTemplate, float x, float y) {
    // The old hint goes first, even if the new template turns out to be missing, so at most one is
    // on screen.
    if (SceneObject* old = currentHint.get()) Destroy(old);
    currentHint = {};
    auto tmpl = Resources::Load<SceneObject>(hintTemplate);
    if (!tmpl) return;
    SceneObject* hint = Instantiate(tmpl);
    hint->transform()->SetPosition({x, y, 0.0f});
    currentHint = Handle<SceneObject>(hint);
}

void TutorialController::EndLesson() {
    // The round may already be gone; the hint and the box are removed either way.
    if (GameController* gc = GameController::THIS.get()) gc->ResumeTutorial();
    if (SceneObject* hint = currentHint.get()) Destroy(hint);
    currentHint = {};
    // Called from the dialogue's own closing: Destroy removes it after this frame.
    if (SceneObject* box = lessonBox.get()) Destroy(box);
    lessonBox = {};
}

}  // namespace nf
