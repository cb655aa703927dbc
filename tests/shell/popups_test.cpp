// The message popup's button forms and outside touches, the sliding panel and the rating
// prompt's two steps and its stored answer.
#include <gtest/gtest.h>

#include "engine/store/prefs.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/game_constants.hpp"
#include "platform/links.hpp"
#include "shell/popups.hpp"
#include "shell_widget_fixture.hpp"

namespace {

using nf::SceneObject;

// Builds each popup's object tree by hand and wires its handles directly, so a test needs no scene
// file and presses a button by invoking its onClick.
class PopupTest : public nf::test::ShellWidgetTest {
protected:
    nf::CommonPopup* MakeCommon() {
        SceneObject* root = SceneObject::CreateUI("Popup");
        auto* p = root->AddComponent<nf::CommonPopup>();
        p->container = SceneObject::CreateUI("Container", root);
        p->container->SetActive(false);
        p->titleText = SceneObject::CreateUI("Title", p->container.get())->AddComponent<nf::Text>();
        p->messageText = SceneObject::CreateUI("Message", p->container.get())->AddComponent<nf::Text>();
        // The arrays hold the addresses of the popup's separate handle fields, so the loop can
        // fill them by index: with i = 0 it creates "Button1", stores it in button1 and stores the
        // text of its "Label" child in button1Text.
        nf::Handle<nf::Button>* buttons[] = {&p->button1, &p->button2, &p->button3, &p->button4};
        nf::Handle<nf::Text>* labels[] = {&p->button1Text, &p->button2Text, &p->button3Text, &p->button4Text};
        for (int i = 0; i < 4; ++i) {
            SceneObject* b = SceneObject::CreateUI("Button" + std::to_string(i + 1), p->container.get());
            *buttons[i] = b->AddComponent<nf::Button>();
            *labels[i] = SceneObject::CreateUI("Label", b)->AddComponent<nf::Text>();
        }
        // The outside button hangs on the root beside the container, not in it, because it stands
        // for the area around the popup's content.
        p->buttonClose = SceneObject::CreateUI("Outside", root)->AddComponent<nf::Button>();
        // The first frame runs only after every handle is set, so start-up work in the popup finds
        // its texts and buttons in place.
        h->Step(1);
        return p;
    }
};

TEST_F(PopupTest, ButtonFormsHideTheRestAndTheShortFormKeepsThePreviousButtons) {
    nf::CommonPopup* p = MakeCommon();
    EXPECT_EQ(nf::CommonPopup::ins.get(), p);
    int ran[4] = {};
    // The longest form comes first so that the shorter ones have something to hide: buttons 2 to 4
    // are filled and on screen before the one-button call. The last argument says whether a touch
    // outside closes the popup.
    p->Show("T", "M", "a", [&] { ++ran[0]; }, "b", [&] { ++ran[1]; }, "c", [&] { ++ran[2]; }, "d", [&] { ++ran[3]; },
            false);
    EXPECT_TRUE(p->isOpen());
    EXPECT_TRUE(p->button4->gameObject()->activeSelf());
    p->Show("T1", "M1", "ok", [&] { ++ran[0]; }, false);
    EXPECT_TRUE(p->button1->gameObject()->activeSelf());
    for (auto* b : {&p->button2, &p->button3, &p->button4}) EXPECT_FALSE((*b)->gameObject()->activeSelf());
    // The form without buttons replaces the title and message alone. Button1 keeps the "ok" label
    // and the action of the call before, which a caller has to expect when reusing the shared
    // popup.
    p->Show("T2", "M2", false);
    EXPECT_EQ(p->titleText->text, "T2");
    EXPECT_EQ(p->button1Text->text, "ok");
    EXPECT_TRUE(p->button1->gameObject()->activeSelf());
    EXPECT_FALSE(p->button2->gameObject()->activeSelf());
    p->button1->onClick.Invoke();
    // Two earlier calls each gave button1 an action that adds to ran[0]. A count of 1 shows that a
    // new Show replaces the listener; if they piled up, one press would make it 2.
    EXPECT_EQ(ran[0], 1);
    EXPECT_TRUE(p->isOpen());   // an action that should close calls Hide
    p->Show("T", "M", "one", {}, "two", [&] { ++ran[1]; }, false);
    p->button1->onClick.Invoke();   // no action: nothing
    p->button2->onClick.Invoke();
    EXPECT_EQ(ran[1], 1);
    EXPECT_FALSE(p->button3->gameObject()->activeSelf());
}

// Both halves press the same button with the same content and differ only in the last argument.
// The second Show is made while the popup is still open, so the flag has to be replaced on an open
// popup too.
TEST_F(PopupTest, ATouchOutsideClosesOnlyWhenAsked) {
    nf::CommonPopup* p = MakeCommon();
    p->Show("T", "M", "ok", {}, false);
    p->buttonClose->onClick.Invoke();
    EXPECT_TRUE(p->isOpen());
    p->Show("T", "M", "ok", {}, true);
    p->buttonClose->onClick.Invoke();
    EXPECT_FALSE(p->isOpen());
}

class RateTest : public PopupTest {
protected:
    // Hidden and shown places are marker objects beside the panel, and the panel moves between
    // them. Hidden lies at y = -3000, a value the tests can read back. The closing step lets the
    // prompt put up its first question before a test looks at it.
    nf::RatePopup* MakeRate() {
        SceneObject* canvas = SceneObject::CreateUI("Canvas");
        SceneObject* panel = SceneObject::CreateUI("Rate", canvas);
        auto* r = panel->AddComponent<nf::RatePopup>();
        r->popup = panel;
        r->hidePos = SceneObject::CreateUI("Hidden", canvas)->rectTransform();
        r->hidePos->anchoredPosition = {0.0f, -3000.0f};
        r->showPos = SceneObject::CreateUI("Shown", canvas)->rectTransform();
        r->status = SceneObject::CreateUI("Status", panel)->AddComponent<nf::Text>();
        for (auto* b : {&r->btnYes, &r->btnNo}) {
            // The loop variable is the address of a handle field, so comparing it with &r->btnYes
            // tells which of the two buttons is being built.
            SceneObject* o = SceneObject::CreateUI(b == &r->btnYes ? "Yes" : "No", panel);
            *b = o->AddComponent<nf::Button>();
            SceneObject::CreateUI("Label", o)->AddComponent<nf::Text>();
        }
        h->Step(1);
        return r;
    }
    static std::string Label(const nf::Handle<nf::Button>& b) {
        return b->gameObject()->GetComponentInChildren<nf::Text>(true)->text;
    }
};

TEST_F(RateTest, LikeThenRateOpensTheStoreOnceAndRemembersIt) {
    nf::RatePopup* r = MakeRate();
    EXPECT_EQ(r->status->text, nf::RatePopup::enjoy);
    EXPECT_EQ(Label(r->btnYes), "Có chứ <3");
    r->showPopup();
    r->btnYes->onClick.Invoke();   // like
    EXPECT_EQ(r->status->text, nf::RatePopup::like);
    EXPECT_FALSE(r->isShow());
    // At 60 steps a second, 20 steps are about 0.33 s, enough to pass the 0.2 s pause between the
    // two questions.
    h->Step(20);
    EXPECT_TRUE(r->isShow());   // shown again after 0.2 s
    r->btnYes->onClick.Invoke();   // rate now
    EXPECT_FALSE(r->isShow());
    EXPECT_EQ(r->gameObject()->rectTransform()->anchoredPosition.y, -3000.0f);
    ASSERT_EQ(fakes.links->opened.size(), 1u);
    EXPECT_EQ(fakes.links->opened[0], nf::GameConstants::STORE_PAGE_URL);
    EXPECT_EQ(nf::PlayerPrefs::GetInt("Rated", 0), 1);
    // If the stored answer were ignored, each call would show the prompt about one time in three.
    // Sixty misses in a row would then have a chance of (2/3)^60, about 3 in 10^11, so luck can't
    // pass this check.
    for (int i = 0; i < 60; ++i) r->RandomShow();
    EXPECT_FALSE(r->isShow());
    EXPECT_TRUE(h->log.contains(" Is rate True"));
}

TEST_F(RateTest, NoAtTheFirstQuestionOnlyHidesAndRandomShowAsksAboutOneTimeInThree) {
    // A fixed seed gives the same draws on each run, so the count below can't change from one run
    // to the next.
    nf::Random::Seed(7);
    nf::RatePopup* r = MakeRate();
    r->showPopup();
    r->btnNo->onClick.Invoke();
    EXPECT_FALSE(r->isShow());
    // Not even a zero is stored, so declining the first question leaves the player open to being
    // asked again.
    EXPECT_FALSE(nf::PlayerPrefs::HasKey("Rated"));
    int shown = 0;
    for (int i = 0; i < 300; ++i) {
        // Hiding first makes each pass count its own draw; a prompt left open by an earlier pass
        // would be counted again.
        r->hidePopup();
        r->RandomShow();
        shown += r->isShow() ? 1 : 0;
    }
    // One in three of 300 draws is 100, with a standard deviation of about 8, so the bounds of 70
    // and 130 lie more than three deviations away on both sides.
    EXPECT_GT(shown, 70);
    EXPECT_LT(shown, 130);
    r->RemindLater();   // hides; the game goes on
    EXPECT_FALSE(r->isShow());
    EXPECT_TRUE(h->log.contains(" Is rate False"));
}

}  // namespace
