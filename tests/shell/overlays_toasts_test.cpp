// The loading overlays (creeping percentage, custom text, hide and discard) and the toasts
// (pooled objects, timing, draw order, no holder), reached as the lower folders reach them.
#include <gtest/gtest.h>

#include "engine/ui/graphic.hpp"
#include "foundation/shell_port.hpp"
#include "shell/loading_overlays.hpp"
#include "shell/shell_registration.hpp"
#include "shell/toasts.hpp"
#include "shell_widget_fixture.hpp"

namespace {

using nf::SceneObject;
namespace sh = nf::shell;

// Drives the overlays through ShellPort and reads their state from the overlay objects.
// Registering the shell components in SetUp comes before any overlay is asked for.
class OverlayTest : public nf::test::ShellWidgetTest {
protected:
    void SetUp() override {
        ShellWidgetTest::SetUp();
        nf::RegisterShellComponents();
    }
    // Valid while a scene overlay exists, since Current is used without a null check.
    std::string SceneText() const { return sh::SceneLoading::Current()->loadingText->text; }
};

TEST_F(OverlayTest, NoOverlayShowsMoreThan99BeforeEndLoading) {
    // The percentage creeps by random steps, and a fixed seed makes each run take the same ones.
    nf::Random::Seed(15);
    nf::ShellPort::StartSceneLoading();
    nf::ShellPort::StartLoading(0.5f);
    sh::SceneLoading* scene = sh::SceneLoading::Current();
    sh::AlphaLoading* alpha = sh::AlphaLoading::Current();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(alpha, nullptr);
    EXPECT_TRUE(scene->isShown());
    int lastScene = 0, maxSeen = 0;
    bool reached = false;
    // About 167 seconds of frames, far longer than a normal load. In each frame the scene
    // percentage must not fall, neither overlay may pass 99, and the label must match the number.
    for (int i = 0; i < 10000; ++i) {
        h->Step(1, 1.0f / 60.0f);
        ASSERT_GE(scene->progress, lastScene);
        lastScene = scene->progress;
        maxSeen = std::max({maxSeen, scene->progress, alpha->progress});
        ASSERT_LE(maxSeen, 99) << "frame " << i;
        ASSERT_EQ(SceneText(), std::to_string(scene->progress) + "%");
        reached = reached || scene->progress == 99;
    }
    EXPECT_TRUE(reached);
    nf::ShellPort::EndSceneLoading();
    EXPECT_EQ(SceneText(), "100%");
    EXPECT_TRUE(h->log.contains("On hide sceneloading"));
    h->Step(6, 1.0f / 60.0f);   // 0.1 s: still shown
    EXPECT_TRUE(scene->isShown());
    // 18 frames in all, 0.3 seconds after the end call, by which time the hide is over.
    h->Step(12, 1.0f / 60.0f);
    EXPECT_FALSE(scene->isShown());
    EXPECT_EQ(sh::SceneLoading::Instance(), scene);   // kept for the next use
}

TEST_F(OverlayTest, CustomTextStaysUntilTheNextLoading) {
    nf::ShellPort::StartSceneLoading();
    nf::ShellPort::ShowSceneLoadingText("Downloading data...10%");
    // Half a second in which the creeping percentage could overwrite the label if custom text did
    // not suspend it.
    h->Step(30);
    EXPECT_EQ(SceneText(), "Downloading data...10%");
    nf::ShellPort::EndSceneLoading();
    // Ending a load normally writes "100%", but custom text takes precedence there too. The next
    // start is what clears it.
    EXPECT_EQ(SceneText(), "Downloading data...10%");
    h->Step(30);
    nf::ShellPort::StartSceneLoading();
    EXPECT_EQ(SceneText(), "0%");
}

TEST_F(OverlayTest, AlphaOverlayIsDiscardedAfterItsFadeAndANewUseGetsAFreshOne) {
    nf::ShellPort::StartLoading(0.5f);
    sh::AlphaLoading* first = sh::AlphaLoading::Current();
    h->Step(60);
    EXPECT_GT(first->progress, 0);
    // A fade of zero still needs frames to finish, so the overlay is looked for two steps later.
    // The first pointer is not used after this.
    nf::ShellPort::EndLoading(0.0f);
    h->Step(2);
    EXPECT_EQ(sh::AlphaLoading::Current(), nullptr);
    nf::ShellPort::StartLoading(0.5f);
    sh::AlphaLoading* second = sh::AlphaLoading::Current();
    ASSERT_NE(second, nullptr);
    h->Step(1);
    // A new overlay begins near zero. A higher number would mean that progress was carried over
    // from the discarded one.
    EXPECT_EQ(second->progress <= 5, true);
    EXPECT_FALSE(second->isCustomText);
    // A show during a fade-out gets its own overlay; the old one still goes.
    nf::ShellPort::EndLoading(0.5f);
    nf::ShellPort::StartLoading(0.2f);
    sh::AlphaLoading* third = sh::AlphaLoading::Current();
    EXPECT_NE(third, second);
    // Long enough for the second overlay's half-second fade to end. Its removal must not clear
    // Current, which by now points to the third.
    h->Step(60);
    EXPECT_EQ(sh::AlphaLoading::Current(), third);
}

TEST_F(OverlayTest, AlphaOverlayEndsItselfAfterItsLongestTime) {
    nf::ShellPort::StartLoading(0.1f);
    // The limit is in seconds: the overlay is still there after 60 frames and gone after 120,
    // without any EndLoading call. This keeps a forgotten end call from covering the screen for
    // good.
    sh::AlphaLoading::Current()->maxTimeDestroy = 1;
    h->Step(60);
    EXPECT_NE(sh::AlphaLoading::Current(), nullptr);
    h->Step(60);
    EXPECT_EQ(sh::AlphaLoading::Current(), nullptr);
}

// The holder is made on request rather than in SetUp, so that a test can also run without one.
class ToastTest : public OverlayTest {
protected:
    SceneObject* holder = nullptr;
    void MakeHolder() {
        holder = SceneObject::CreateUI("ToastHolder");
        holder->AddComponent<sh::ToastHolder>();
    }
};

TEST_F(ToastTest, TwoToastsInOneFrameRiseTogetherAndComeBackToThePool) {
    MakeHolder();
    const float dt = 1.0f / 60.0f;
    std::vector<float> doneAt;
    const float start = nf::Time::time;
    sh::ToastManager& m = sh::ToastManager::Instance();
    m.showToast("First", false, [&] { doneAt.push_back(nf::Time::time - start); });
    m.showToast("Second", false, [&] { doneAt.push_back(nf::Time::time - start); });
    ASSERT_EQ(holder->children().size(), 2u);
    SceneObject* first = holder->children()[0].get();
    SceneObject* second = holder->children()[1].get();
    EXPECT_EQ(first->GetComponentInChildren<nf::Text>()->text, "First");
    EXPECT_EQ(second->GetComponentInChildren<nf::Text>()->text, "Second");
    EXPECT_FLOAT_EQ(first->rectTransform()->anchoredPosition.y, -400.0f);
    h->Step(30, dt);
    EXPECT_FLOAT_EQ(first->rectTransform()->anchoredPosition.y, second->rectTransform()->anchoredPosition.y);
    EXPECT_GT(first->rectTransform()->anchoredPosition.y, -400.0f);
    // The background fits the label (plus 10) shortly after the toast shows.
    EXPECT_FLOAT_EQ(first->rectTransform()->sizeDelta.x, 770.0f);
    h->Step(150, dt);
    ASSERT_EQ(doneAt.size(), 2u);
    // A toast lasts 2.5 seconds. Its callback can run up to one frame late, hence the tolerance of
    // dt plus a little for rounding.
    for (float t : doneAt) EXPECT_NEAR(t, 2.5f, dt + 1e-4f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(m.pool.freeObjects().size(), 2u);
    EXPECT_TRUE(m.pool.activeObjects().empty());
    // A third reuses one of them; the newest is drawn last.
    nf::ShellPort::ShowToast("Third");
    // Two children still means that a pooled object was reused. Siblings are drawn in order, so
    // the reused one has to move to the end of the list to appear on top.
    EXPECT_EQ(holder->children().size(), 2u);
    EXPECT_EQ(holder->children().back()->GetComponentInChildren<nf::Text>()->text, "Third");
}

TEST_F(ToastTest, WithoutAHolderOnlyTheErrorIsLogged) {
    int done = 0;
    sh::ToastManager::Instance().showToast("Lost", false, [&] { ++done; });
    h->Step(200);
    EXPECT_TRUE(h->log.contains("Can not find toast holder. Please add one"));
    // Without a holder the toast is dropped and its callback does not run, so a caller must not
    // rely on the callback to continue.
    EXPECT_EQ(done, 0);
    MakeHolder();
    // A holder that existed and was destroyed must count as no holder. The frame lets the
    // destruction finish, and the toast must then take nothing from the pool.
    nf::Destroy(holder);
    h->Step(1);
    sh::ToastManager::Instance().showToast("Lost again");
    EXPECT_TRUE(sh::ToastManager::Instance().pool.activeObjects().empty());
}

}  // namespace
