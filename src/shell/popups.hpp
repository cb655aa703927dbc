/*
 * Keeps the state behind the dialogs: one message popup reached through a static handle, and a
 * movable panel that the rating prompt extends. A caller fills CommonPopup through a Show
 * overload, and the stored actions run when its buttons are clicked. Popup tracks its own shown
 * flag next to the rect it moves, and RatePopup builds its questions on top of that.
 */
#pragma once
// Dialogs: the scene's generic message popup (title, message, up to four buttons), a panel
// that slides between a hidden and a shown place, and the two-step rating prompt.
//
//   if (CommonPopup* p = CommonPopup::ins.get())
//       p->Show("Error", "Could not load the song", "OK", [p] { p->Hide(); }, true);
#include <functional>
#include <string>

#include "engine/core/engine.hpp"

namespace nf {

class Button;
class Text;

class CommonPopup : public MonoBehaviour {
public:
    using Action = std::function<void()>;
    // Set by Awake, so the popup that woke last is the one callers reach. It is empty before that
    // and must be tested before use.
    static inline Handle<CommonPopup> ins;

    Handle<SceneObject> container;
    Handle<Text> titleText, messageText;
    Handle<Button> button1, button2, button3, button4;
    Handle<Text> button1Text, button2Text, button3Text, button4Text;
    Action button1Action, button2Action, button3Action, button4Action;
    Handle<Button> buttonClose;
    // Overwritten by every Show with its closeOut argument; it governs both the outside touch and
    // buttonClose.
    bool closeWhenTouchOut = false;

    static void VisitFields(FieldVisitor& v, CommonPopup& self);

    void Show(const std::string& title, const std::string& message, const std::string& t1, Action a1,
              const std::string& t2, Action a2, const std::string& t3, Action a3, const std::string& t4, Action a4,
              bool closeOut);
    void Show(const std::string& title, const std::string& message, const std::string& t1, Action a1,
              const std::string& t2, Action a2, const std::string& t3, Action a3, bool closeOut);
    void Show(const std::string& title, const std::string& message, const std::string& t1, Action a1,
              const std::string& t2, Action a2, bool closeOut);
    void Show(const std::string& title, const std::string& message, const std::string& t1, Action a1, bool closeOut);
    // Title and message only: the buttons keep what the previous Show gave them.
    void Show(const std::string& title, const std::string& message, bool closeOut);
    void Hide();
    // Reads the container itself, so there is no separate flag to keep in step. Without a
    // container the popup counts as closed.
    bool isOpen() const { return container && container->activeSelf(); }

    void OnClickButton1() { Run(button1Action); }
    void OnClickButton2() { Run(button2Action); }
    void OnClickButton3() { Run(button3Action); }
    void OnClickButton4() { Run(button4Action); }
    void OnClickOutContainer();

    void Awake() override { ins = this; }

protected:
    void Start() override;

private:
    // Pointers into the popup's own members, built on demand by SlotAt; they must not be kept
    // longer than the popup.
    struct Slot {
        Handle<Button>* button;
        Handle<Text>* label;
        Action* action;
    };
    Slot SlotAt(int i);
    void SetTexts(const std::string& title, const std::string& message, bool closeOut);
    void SetButton(int i, const std::string& text, Action action);
    void HideButtonsFrom(int first);
    // An empty action is allowed and does nothing. A click does not close the popup by itself, so
    // an action that should close it has to call Hide.
    static void Run(const Action& a) {
        if (a) a();
    }
};

class Popup : public MonoBehaviour {
public:
    static constexpr float kReShowSeconds = 0.2f;
    Handle<RectTransform> hidePos, showPos;
    Handle<SceneObject> popup;

    static void VisitFields(FieldVisitor& v, Popup& self);

    // Must run before the panel can move, because rect_ is empty until then and the moving methods
    // skip an empty rect.
    void init();
    void showPopup();
    void hidePopup();
    Coroutine ReShow();
    // Tells which of showPopup and hidePopup ran last, not whether the object is active.
    bool isShow() const { return shown_; }
    void MoveGuiElement(glm::vec2 position);

protected:
    void Start() override;
    Handle<RectTransform> rect_;
    bool shown_ = false;
};

class RatePopup : public Popup {
public:
    // Integer preference, 1 once RateNow has run. Renaming the key would make players who have
    // already answered be asked again.
    static constexpr const char* kRatedKey = "Rated";
    static inline const std::string enjoy = "Bạn yêu quí có thích trò chơi này hay cần thêm bài hát không?";
    static inline const std::string like = "Hãy bình luận trên trang ứng dụng giúp mình nhé?";
    static inline const std::string dont_like = "Méo thích thì thôi :))";

    Handle<Text> status;
    Handle<Button> btnYes, btnNo;

    static void VisitFields(FieldVisitor& v, RatePopup& self);

    void RandomShow();
    void ShowLikeQuestion();
    void ShowLike();
    void showUnlike();
    void RateNow();
    void NotRate() { hidePopup(); }
    // Hides the prompt; never quits the game here.
    void RemindLater() { hidePopup(); }

protected:
    // Replaces Popup::Start, so it has to call init itself.
    void Start() override;

private:
    void Ask(const std::string& yes, void (RatePopup::*onYes)(), const std::string& no, void (RatePopup::*onNo)(),
             const std::string& question);
};

}  // namespace nf
