/*
 * Checks scene switching, async activation, reloads, bad scene files and repeatable runs. Fixture
 * tests write small scenes into a scratch content folder, and Marker components record waking and
 * destruction in the shared Events() list, which shows the order in which old and new scenes
 * change over. A switch asked of SceneManager takes effect only as the harness steps frames. The
 * last two tests do without the fixture: one builds a scene from inline JSON, the other replays
 * the demo scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core_test_util.hpp"
#include "engine/store/files.hpp"

namespace nf::test {
namespace {

class Marker : public MonoBehaviour {
public:
    std::string note;
    static void VisitFields(FieldVisitor& v, Marker& self) { v.field("note", self.note); }

protected:
    // Relies on fields being filled from the JSON before Awake; otherwise the events would lack
    // the note.
    void Awake() override { Events().push_back("awake " + note); }
    void OnDestroy() override { Events().push_back("destroy " + note); }
};
NF_REGISTER_COMPONENT(Marker);

// Each test gets its own content folder.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("NF_TEST_TMP");
        dir_ = std::filesystem::path(base ? base : "/tmp") /
               ("core_scene_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Scenes");
        // Saved before being replaced, so that TearDown can put it back for later tests.
        oldContent_ = files::ContentPath();
        files::SetContentPath(dir_);
        write("Scenes/Alpha.json", R"({"objects": [{"name": "A", "components": [{"type": "Marker", "note": "A"}]}]})");
        write("Scenes/Beta.json", R"({"objects": [{"name": "B", "components": [{"type": "Marker", "note": "B"}]}]})");
        // The list is shared between tests, and these compare it whole.
        Events().clear();
    }
    void TearDown() override {
        files::SetContentPath(oldContent_);
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir_ / rel) << text;
    }
    std::filesystem::path dir_, oldContent_;
};

TEST_F(SceneTest, LoadSceneSwitchesAtEndOfFrameAndPersistentObjectsSurvive) {
    HeadlessHarness h;
    ASSERT_TRUE(h.LoadScene("Alpha"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Alpha");
    SceneObject* keep = SceneObject::Create("Keep");
    DontDestroyOnLoad(keep);
    // True means the request was accepted; the switch itself waits for the end of the frame.
    EXPECT_TRUE(SceneManager::LoadScene("Beta"));
    EXPECT_TRUE(h.Exists("A"));          // not before the frame ends
    h.Step(1);
    EXPECT_FALSE(h.Exists("A"));
    EXPECT_TRUE(h.Exists("B"));
    EXPECT_TRUE(h.Exists("Keep"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Beta");
    // The old scene is destroyed before the new one wakes. Keep has no Marker and so adds nothing
    // here.
    EXPECT_EQ(Events(), (std::vector<std::string>{"awake A", "destroy A", "awake B"}));
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndCurrentStays) {
    HeadlessHarness h;
    ASSERT_TRUE(h.LoadScene("Alpha"));
    EXPECT_FALSE(SceneManager::LoadScene("Gamma"));
    EXPECT_TRUE(h.log.contains("Scene \"Gamma\" cannot be loaded: there is no scene of that name"));
    // A refused async load still returns an operation, already done and failed, so a routine
    // looping on isDone() ends instead of waiting forever.
    auto op = SceneManager::LoadSceneAsync("../Alpha");
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    h.Step(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Alpha");
    EXPECT_TRUE(h.Exists("A"));
}

TEST_F(SceneTest, AsyncLoadHeldAtNinetyPercentUntilActivationAllowed) {
    HeadlessHarness h;
    ASSERT_TRUE(h.LoadScene("Alpha"));
    auto op = SceneManager::LoadSceneAsync("Beta");
    // Loading goes on but the switch is held back: progress stops at 0.9, isDone() stays false and
    // the old scene remains, however many frames pass.
    op->allowSceneActivation = false;
    EXPECT_FALSE(op->isDone());
    h.Step(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(h.Exists("A"));
    op->allowSceneActivation = true;
    h.Step(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(h.Exists("B"));
    EXPECT_FALSE(h.Exists("A"));
}

TEST_F(SceneTest, RoutineWaitsForSceneLoad) {
    HeadlessHarness h;
    ASSERT_TRUE(h.LoadScene("Alpha"));
    SceneObject* loader = SceneObject::Create("Loader");
    // The loader has to outlive Alpha, or its routine would stop with it at the switch and never
    // set done.
    DontDestroyOnLoad(loader);
    std::vector<float> seen;
    bool done = false;
    loader->AddComponent<MonoBehaviour>()->StartCoroutine([](std::vector<float>& s, bool& d) -> Coroutine {
        auto op = SceneManager::LoadSceneAsync("Beta");
        while (!op->isDone()) {
            // The first sample is taken inside StartCoroutine, before any frame has run, hence 0.0
            // at the front.
            s.push_back(op->progress());
            co_yield nullptr;
        }
        d = true;
    }(seen, done));
    h.Step(4);
    EXPECT_TRUE(done);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen.front(), 0.0f);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);   // activation follows a frame after loading
    EXPECT_TRUE(h.Exists("B"));
}

TEST_F(SceneTest, MalformedSceneFileLogsAndLoadsNothing) {
    write("Scenes/Broken.json", "{ not json");
    HeadlessHarness h;
    // The load is accepted although the file cannot be parsed; the failure shows only in the log.
    // The step after it checks that a frame still runs.
    EXPECT_TRUE(h.LoadScene("Broken"));
    EXPECT_TRUE(h.log.contains("Scenes/Broken.json: malformed JSON"));
    h.Step(1);
}

TEST_F(SceneTest, ReloadRebuildsTheActiveScene) {
    HeadlessHarness h;
    ASSERT_TRUE(h.LoadScene("Alpha"));
    SceneManager::ReloadActiveScene();
    h.Step(1);
    // Reloading destroys the old A and builds a new one within a single step.
    EXPECT_EQ(Events(), (std::vector<std::string>{"awake A", "destroy A", "awake A"}));
}

TEST(CoreScene, FixtureSceneFromJsonResolvesReferencesAcrossRoots) {
    HeadlessHarness h;
    // No fixture clears the list here, so entries from earlier tests must be dropped by hand.
    Events().clear();
    h.LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Canvas", "ui": true, "components": [{"type": "Canvas", "sortingOrder": 3}],
         "children": [{"name": "Panel", "ui": true,
                       "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]},
        {"name": "Logic", "components": [{"type": "Marker", "note": "logic"}, {"type": "Marker", "note": "off", "enabled": false}]}
    ]})"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Fixture");
    EXPECT_EQ(h.FieldText("Canvas", "Canvas", "sortingOrder"), "3");
    SceneObject* panel = h.Find("Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    // Anchors from 0 to 1 with a zero sizeDelta stretch the panel over its parent, so its width is
    // the canvas's 1080.
    EXPECT_NEAR(panel->rectTransform()->rect().width, 1080.0f, 1e-3f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"awake logic", "awake off"}));   // disabled still wakes
    auto markers = h.Find("Logic")->GetComponents<Marker>();
    ASSERT_EQ(markers.size(), 2u);
    // Components come back in JSON order, so index 1 is the one marked "off".
    EXPECT_FALSE(markers[1]->enabled());
}

// The demo scene from the real content folder, stepped twice with the same settings.
std::vector<std::string> runDemo(int frames) {
    // Each call builds its own harness with the same argument, so the second run does not continue
    // the first.
    HeadlessHarness h(7);
    // EXPECT and not ASSERT, because ASSERT needs a function returning void.
    EXPECT_TRUE(h.LoadScene("Demo"));
    for (int i = 0; i < frames; ++i) {
        // Over 10000 frames this draws 104 times, at 0, 97 and so on up to 9991. The value is
        // thrown away; what matters is that the draw advances the source.
        if (i % 97 == 0) Random::Range(0, 10);   // the shared source is part of the run
        h.Step(1, 1.0f / 60.0f);
    }
    return h.log.texts();
}

TEST(CoreDeterminism, TenThousandFramesGiveIdenticalLogs) {
    auto old = files::ContentPath();
    files::SetContentPath(NF_SOURCE_CONTENT_DIR);
    auto a = runDemo(10000);
    auto b = runDemo(10000);
    // Restored before the ASSERT below, which would leave the function on failure.
    files::SetContentPath(old);
    // Two empty logs would also be equal, so the comparison means something only if the demo
    // logged enough. It also makes front() valid.
    ASSERT_GT(a.size(), 100u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.front(), "DemoSpinner: start on \"Spinner\" with marker \"Marker\"");
}

}  // namespace
}  // namespace nf::test
