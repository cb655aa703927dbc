// How the engine's modules meet: animators drive world sprites and UI graphics, UI images
// find their sprites through the sprite assets, and pointers go to the UI first, then to the
// 2D collider under them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/test_dirs.hpp"
#include "engine/core/harness.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/active_backend.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/store/files.hpp"
#include "engine/ui/ui.hpp"

namespace nf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Counts the clicks that reach a world object. Scene JSON creates it by its TypeName, so it has to
// be registered before such a scene is loaded, and it has no fields to read from there.
class ClickCounter : public MonoBehaviour, public IPointerClickHandler {
public:
    static constexpr const char* TypeName = "WiringClickCounter";
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    static void VisitFields(FieldVisitor&, ClickCounter&) {}
};

// Width and height differ so that a texture size with the two swapped would not pass as 40 by 20.
const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#ffffff"/></svg>)";

// Gives the tests a content folder of their own with two sprites and one animator, plus helpers
// that build scene JSON. SetUp redirects the content path and TearDown puts the old one back, so
// later tests in the process do not look in this folder.
class UiWiring : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: ctest runs several of these at once.
        dir = nf::test::FreshProcessTmpDir("ui_wiring");
        fs::create_directories(dir / "Art");
        fs::create_directories(dir / "Animators");
        std::ofstream(dir / "Art/A.svg") << kSquare;
        std::ofstream(dir / "Art/B.svg") << kSquare;
        // One clip of 1 s: the sprite changes from A to B at 0.5 s while alpha falls from 1 to 0.
        // In nlohmann's brace lists a list of pairs that start with a string becomes an object, so
        // the extra outer braces are what make clips and states arrays.
        json fade = {{"clips", {{{"name", "Fade"}, {"length", 1.0}, {"loop", false},
                                 {"sprites", {{{"t", 0.0}, {"sprite", "A"}}, {{"t", 0.5}, {"sprite", "B"}}}},
                                 {"curves", {{{"property", "color.a"}, {"keys", {{0, 1}, {1, 0}}}}}}}}},
                     {"states", {{{"name", "Fade"}}}}};
        std::ofstream(dir / "Animators/Fade.json") << fade.dump();
        oldContent = files::ContentPath();
        files::SetContentPath(dir);
        InstallSdlImageCodec();
        // Has to come before LoadSceneJson, which looks the component up by its type name.
        ComponentRegistry::Register<ClickCounter>();
    }
    void TearDown() override { files::SetContentPath(oldContent); }

    // An orthographic size of 4.8 is half the visible height, so 960 px show 9.6 units: 100 pixels
    // per unit. The collider positions in the pointer test rely on this.
    static json Camera() {
        return {{"name", "Main Camera"}, {"tag", "MainCamera"}, {"transform", {{"localPosition", {0, 0, -10}}}},
                {"components", {{{"type", "Camera"}, {"orthographic", true}, {"orthographicSize", 4.8}}}}};
    }
    // The ui flag marks an object as a UI one. The transform defaults to an empty object, because
    // a default json value would be null.
    static json Ui(const std::string& name, json components, json transform = json::object()) {
        return {{"name", name}, {"ui", true}, {"transform", transform}, {"components", components}};
    }

    fs::path dir, oldContent;
    HeadlessHarness h{1, 540, 960};
};

TEST_F(UiWiring, AnimatorsDriveSpritesAndUiGraphics) {
    json animator = {{"type", "Animator"}, {"controller", "Animators/Fade"}};
    json canvas = Ui("Canvas", {{{"type", "Canvas"}}});
    canvas["children"] = {Ui("I", {{{"type", "Image"}, {"sprite", "Art/A"}}, animator}),
                          Ui("T", {{{"type", "Text"}, {"text", "hi"}}, animator})};
    h.LoadSceneJson({{"objects",
                      {Camera(),
                       {{"name", "S"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "Art/A"}}, animator}}},
                       canvas}}});
    // At 0.6 s the sprite is past its change at 0.5 s and alpha is 1 - 0.6 = 0.4. The tolerance of
    // 0.03 allows for a little under two frames.
    h.Step(36, 1.0f / 60);   // 0.6 s: the second frame, alpha 0.4
    auto* sr = h.Find("S")->GetComponent<SpriteRenderer>();
    auto* img = h.Find("Canvas/I")->GetComponent<Image>();
    auto* text = h.Find("Canvas/T")->GetComponent<Text>();
    EXPECT_EQ(sr->sprite->path, "Art/B");
    EXPECT_EQ(img->spritePath(), "Art/B");
    for (float a : {sr->color.a, img->color.a, text->color.a}) EXPECT_NEAR(a, 0.4f, 0.03f);
}

TEST_F(UiWiring, ImagesFindSpritesThroughTheAssetsAndShowThePlaceholderForAMissingOne) {
    // The capture has to exist before the scene loads, or the message about the missing sprite
    // could be lost.
    LogCapture log;
    json canvas = Ui("Canvas", {{{"type", "Canvas"}}});
    canvas["children"] = {Ui("Good", {{{"type", "Image"}, {"sprite", "Art/A"}}}),
                          Ui("Missing", {{{"type", "Image"}, {"sprite", "Art/Nothing"}}})};
    h.LoadSceneJson({{"objects", {Camera(), canvas}}});
    h.Step();
    auto* good = h.Find("Canvas/Good")->GetComponent<Image>();
    auto* missing = h.Find("Canvas/Missing")->GetComponent<Image>();
    ASSERT_TRUE(good->hasSprite());
    EXPECT_EQ(render::ActiveBackend().TextureSize(good->sprite()->texture), glm::ivec2(40, 20));
    ASSERT_TRUE(missing->hasSprite()) << "a missing sprite still draws something visible";
    EXPECT_NE(render::ActiveBackend().TextureSize(missing->sprite()->texture), glm::ivec2(0, 0));
    EXPECT_TRUE(log.contains("Art/Nothing"));

    // Another backend (a window opening): the image's texture id is made again on it.
    render::HeadlessBackend other({540, 960});
    render::SetActiveBackend(&other);
    // sprite() is asked again after the switch instead of keeping a texture id, since an id
    // belongs to the backend it was made on.
    EXPECT_EQ(other.TextureSize(good->sprite()->texture), glm::ivec2(40, 20));
    // Must happen before other goes out of scope, or the active backend would be a dangling
    // pointer. Null selects the default backend again, and the sprite has to work there too.
    render::SetActiveBackend(nullptr);
    EXPECT_EQ(render::ActiveBackend().TextureSize(good->sprite()->texture), glm::ivec2(40, 20));
}

TEST_F(UiWiring, PointersReachTheUiFirstThenTheColliderUnderThem) {
    // The collider covers screen x 220..320, y 380..580 (100 pixels per unit); the UI panel
    // covers the left half of the screen.
    json canvas = Ui("Canvas", {{{"type", "Canvas"}}});
    canvas["children"] = {Ui("Left", {{{"type", "Image"}, {"color", "#00000080"}}},
                             {{"anchorMin", {0, 0}}, {"anchorMax", {0.5, 1}}, {"sizeDelta", {0, 0}}})};
    h.LoadSceneJson({{"objects",
                      {Camera(),
                       {{"name", "Target"},
                        {"components", {{{"type", "BoxCollider2D"}, {"size", {1, 2}}}, {{"type", "WiringClickCounter"}}}}},
                       canvas}}});
    h.Step();
    auto* counter = h.Find("Target")->GetComponent<ClickCounter>();
    struct Case {
        glm::vec2 at;
        int clicks;
        const char* what;
    };
    // The counts are running totals. The panel covers x 0..270, so at x 240 both it and the
    // collider are under the finger and the half-transparent panel wins, leaving the total at 1.
    // At (310, 570) the touch is right of the panel and inside the collider, which makes it 2.
    for (const Case& c : {Case{{300, 480}, 1, "the collider, no UI above it"}, Case{{240, 480}, 1, "the UI panel takes it"},
                          Case{{400, 480}, 1, "nothing there"}, Case{{310, 570}, 2, "the collider again"}}) {
        SCOPED_TRACE(c.what);
        h.Touch(0, TouchPhase::Began, c.at);
        h.Step();
        h.Touch(0, TouchPhase::Ended, c.at);
        h.Step();
        EXPECT_EQ(counter->clicks, c.clicks);
    }
}

}  // namespace
}  // namespace nf
