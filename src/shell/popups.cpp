/*
 * Fills and shows the shared message popup, moves panels between two places, and runs the rating
 * prompt. A CommonPopup click reaches a listener bound once in Start, which runs the action stored
 * by the latest Show. RatePopup instead rebinds its two buttons for each question through Ask,
 * then uses the movement inherited from Popup. The answer that opens the store page is remembered
 * in PlayerPrefs, which keeps RandomShow quiet from then on.
 */
#include "shell/popups.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/store/prefs.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/game_constants.hpp"
#include "platform/links.hpp"
#include "platform/services.hpp"

namespace nf {

// The static handle outlives a scene, so a reset has to empty it explicitly.
NF_REGISTER_RESET("shell.common_popup", [] { CommonPopup::ins = {}; });

// ---- CommonPopup --------------------------------------------------------------------------

void CommonPopup::VisitFields(FieldVisitor& v, CommonPopup& self) {
    v.field("container", self.container);
    v.field("titleText", self.titleText);
    v.field("messageText", self.messageText);
    v.field("button1", self.button1);
    v.field("button2", self.button2);
    v.field("button3", self.button3);
    v.field("button4", self.button4);
    v.field("button1Text", self.button1Text);
    v.field("button2Text", self.button2Text);
    v.field("button3Text", self.button3Text);
    v.field("button4Text", self.button4Text);
    v.field("buttonClose", self.buttonClose);
}

// Maps a button number from 1 to 4 to its three members, so the Show overloads can share one code
// path. Any number other than 1, 2 or 3 gives the fourth slot.
CommonPopup::Slot CommonPopup::SlotAt(int i) {
    switch (i) {
        case 1: return {&button1, &button1Text, &button1Action};
        case 2: return {&button2, &button2Text, &button2Action};
        case 3: return {&button3, &button3Text, &button3Action};
        default: return {&button4, &button4Text, &button4Action};
    }
}

void CommonPopup::Start() {
    // The listeners hold a handle and a member function, not the action itself. Show can therefore
    // replace an action at any time without binding again, and a click after the popup is gone
    // does nothing.
    Handle<CommonPopup> self(this);
    auto bind = [self](Handle<Button>& b, void (CommonPopup::*fn)()) {
        if (b) b->onClick.AddListener([self, fn] { if (self) ((*self).*fn)(); });
    };
    bind(button1, &CommonPopup::OnClickButton1);
    bind(button2, &CommonPopup::OnClickButton2);
    bind(button3, &CommonPopup::OnClickButton3);
    bind(button4, &CommonPopup::OnClickButton4);
    // The close button takes the same route as a touch outside, so it also does nothing while
    // closeWhenTouchOut is false.
    bind(buttonClose, &CommonPopup::OnClickOutContainer);
}

void CommonPopup::SetTexts(const std::string& title, const std::string& message, bool closeOut) {
    if (titleText) titleText->SetText(title);
    if (messageText) messageText->SetText(message);
    closeWhenTouchOut = closeOut;
}

void CommonPopup::SetButton(int i, const std::string& text, Action action) {
    Slot s = SlotAt(i);
    if (*s.label) (*s.label)->SetText(text);
    *s.action = std::move(action);
    // An earlier Show with fewer buttons may have switched this one off, so it must be switched on
    // again.
    if (*s.button) (*s.button)->gameObject()->SetActive(true);
}

// Switches off buttons from first up to 4 and leaves their labels and actions in place. The
// two-button Show passes 3, which hides buttons 3 and 4.
void CommonPopup::HideButtonsFrom(int first) {
    for (int i = first; i <= 4; ++i) {
        Slot s = SlotAt(i);
        if (*s.button) (*s.button)->gameObject()->SetActive(false);
    }
}

// Texts and buttons are filled before the container is activated, so the popup never appears with
// the previous message. A Show while the popup is open overwrites its content; nothing is queued.
void CommonPopup::Show(const std::string& title, const std::string& message, const std::string& t1, Action a1,
                       const std::string& t2, Action a2, const std::string& t3, Action a3, const std::string& t4,
                       Action a4, bool closeOut) {
    SetTexts(title, message, closeOut);
    SetButton(1, t1, std::move(a1));
    SetButton(2, t2, std::move(a2));
    SetButton(3, t3, std::move(a3));
    SetButton(4, t4, std::move(a4));
    if (container) container->SetActive(true);
}

void CommonPopup::Show(const std::string& title, const std::string& message, const std::string& t1, Action a1,
                       const std::string& t2, Action a2, const std::string& t3, Action a3, bool closeOut) {
    SetTexts(title, message, closeOut);
    SetButton(1, t1, std::move(a1));
    SetButton(2, t2, std::move(a2));
    SetButton(3, t3, std::move(a3));
    HideButtonsFrom(4);
    if (container) container->SetActive(true);
}

void CommonPopup::Show(const std::string& title, const std::string& message, const std::string& t1, Action a1,
                       const std::string& t2, Action a2, bool closeOut) {
    SetTexts(title, message, closeOut);
    SetButton(1, t1, std::move(a1));
    SetButton(2, t2, std::move(a2));
    HideButtonsFrom(3);
    if (container) container->SetActive(true);
}

void CommonPopup::Show(const std::string& title, const std::string& message, const std::string& t1, Action a1,
                       bool closeOut) {
    SetTexts(title, message, closeOut);
    SetButton(1, t1, std::move(a1));
    HideButtonsFrom(2);
    if (container) container->SetActive(true);
}

void CommonPopup::Show(const std::string& title, const std::string& message, bool closeOut) {
    SetTexts(title, message, closeOut);
    if (container) container->SetActive(true);
}

void CommonPopup::Hide() {
    if (container) container->SetActive(false);
}

void CommonPopup::OnClickOutContainer() {
    if (closeWhenTouchOut) Hide();
}

// ---- Popup --------------------------------------------------------------------------------

void Popup::VisitFields(FieldVisitor& v, Popup& self) {
    v.field("hidePos", self.hidePos);
    v.field("showPos", self.showPos);
    v.field("popup", self.popup);
}

void Popup::Start() {
    init();
    // Without an assigned object the panel shows itself.
    if (!popup) popup = gameObject();
}

// Marks the panel as not shown but does not move it; it stays where the scene placed it until
// showPopup or hidePopup runs.
void Popup::init() {
    rect_ = gameObject()->rectTransform();
    shown_ = false;
}

void Popup::showPopup() {
    // Only showing touches the active state. hidePopup just moves the panel away and leaves its
    // object active.
    if (popup && !popup->activeSelf()) popup->SetActive(true);
    if (rect_ && showPos) rect_->anchoredPosition = showPos->anchoredPosition;
    shown_ = true;
}

void Popup::hidePopup() {
    if (rect_ && hidePos) rect_->anchoredPosition = hidePos->anchoredPosition;
    shown_ = false;
}

// Sends the panel to its hidden place for kReShowSeconds and brings it back, which marks the
// change from one question to the next.
Coroutine Popup::ReShow() {
    hidePopup();
    co_yield WaitForSeconds{kReShowSeconds};
    showPopup();
}

void Popup::MoveGuiElement(glm::vec2 position) {
    if (rect_) rect_->anchoredPosition = position;
}

// ---- RatePopup ----------------------------------------------------------------------------

void RatePopup::VisitFields(FieldVisitor& v, RatePopup& self) {
    // The positions and the panel object belong to the base class and must be visited here too, or
    // they would stay unset.
    Popup::VisitFields(v, self);
    v.field("status", self.status);
    v.field("btnYes", self.btnYes);
    v.field("btnNo", self.btnNo);
}

void RatePopup::Start() {
    init();
    ShowLikeQuestion();
}

void RatePopup::RandomShow() {
    const bool rated = PlayerPrefs::GetInt(kRatedKey, 0) == 1;
    Debug::Log(std::string(" Is rate ") + (rated ? "True" : "False"));
    // The rated test comes first, so no number is drawn once the flag is set. Otherwise the prompt
    // goes on only when the draw is 0.
    if (rated || Random::Range(0, 3) != 0) return;
    ShowLikeQuestion();
    showPopup();
}

// Turns the same two buttons and status text into a new question, with one handler for each
// answer.
void RatePopup::Ask(const std::string& yes, void (RatePopup::*onYes)(), const std::string& no,
                    void (RatePopup::*onNo)(), const std::string& question) {
    Handle<RatePopup> self(this);
    auto bind = [self](Handle<Button>& b, const std::string& text, void (RatePopup::*fn)()) {
        if (!b) return;
        if (Text* label = b->gameObject()->GetComponentInChildren<Text>(true)) label->SetText(text);
        // The buttons are reused from question to question. Without this, the handlers of the
        // previous question would run along with the new one.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self, fn] { if (self) ((*self).*fn)(); });
    };
    bind(btnYes, yes, onYes);
    bind(btnNo, no, onNo);
    if (status) status->SetText(question);
}

// First step of the prompt: yes leads on to ShowLike, no just hides the panel.
void RatePopup::ShowLikeQuestion() { Ask("Có chứ <3", &RatePopup::ShowLike, "Ghét vãi", &RatePopup::NotRate, enjoy); }

void RatePopup::ShowLike() {
    Ask("Ngay và luôn", &RatePopup::RateNow, "Biến !!!", &RatePopup::RemindLater, like);
    StartCoroutine(ReShow());
}

void RatePopup::showUnlike() {
    Ask("Ok, sure", &RatePopup::RateNow, "No, thanks", &RatePopup::RemindLater, dont_like);
    StartCoroutine(ReShow());
}

void RatePopup::RateNow() {
    hidePopup();
    platform::Services::Links().Open(GameConstants::STORE_PAGE_URL);
    // The flag records that the store page was requested, not that a rating was left. The other
    // answers do not set it, so RandomShow may ask again later.
    PlayerPrefs::SetInt(kRatedKey, 1);
}

}  // namespace nf
