// The sprite-atlas converter: frames from an XML atlas, their keys and rectangles, refused
// documents, and the one-shot playback on a sprite renderer.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/harness.hpp"
#include "engine/core/process_state.hpp"
#include "engine/gfx/texture.hpp"
#include "shell/jmb_sprite_converter.hpp"

namespace nf {
namespace {

// Follows atlas XML through to sprites and their playback. ReadAtlas turns the text into named
// frames whose rows count from the bottom of the given height, Convert makes sprites over a
// texture, and the converter component plays them on its renderer while the harness steps. The two
// helpers here supply a blank sheet and wrap frames in a well-formed document. The reading tests
// need no harness; the playback tests own one and reset ProcessState around each test.
std::shared_ptr<Texture2D> TextureOfHeight(int height) {
    return Texture2D::FromImage(render::Image::Filled(512, height, {255, 255, 255, 255}), "sheet");
}

std::string Atlas(const std::string& body) {
    return "<?xml version=\"1.0\"?><TextureAtlas imagePath=\"sheet.png\">" + body + "</TextureAtlas>";
}

TEST(SpriteAtlasRead, FirstFrameOfAKeyWinsAndRowsCountFromTheBottom) {
    const auto frames = JmbSpriteConverter::ReadAtlas(
        Atlas("<SubTexture name=\"a\" x=\"10.7\" y=\"5\" width=\"20\" height=\"30\"/>"
              "<SubTexture name=\"b\" x=\"10.2\" y=\"5.9\" width=\"99\" height=\"99\"/>"
              "<SubTexture name=\"c\" x=\"0\" y=\"0\" width=\"64\" height=\"50\"/>"),
        512.0f, "dance.xml");
    ASSERT_TRUE(frames);
    // Three frames go in and two come out. The positions of "a" and "b" both truncate to the key
    // "10-5", so the later one is dropped, whatever its name and size.
    ASSERT_EQ(frames->size(), 2u);
    EXPECT_EQ((*frames)[0].name, "a");
    // The key is truncated but the rectangle is not: x stays 10.7. The row is height - y - frame
    // height, here 512 - 5 - 30 = 477, and 512 - 0 - 50 = 462 for "c".
    EXPECT_EQ((*frames)[0].rect, (render::Rect{10.7f, 512.0f - 5.0f - 30.0f, 20.0f, 30.0f}));
    EXPECT_EQ((*frames)[1].name, "c");
    EXPECT_EQ((*frames)[1].rect, (render::Rect{0.0f, 462.0f, 64.0f, 50.0f}));
}

TEST(SpriteAtlasRead, FramesAtAnyDepthInDocumentOrderAndMissingAttributesCountAsZero) {
    const auto frames = JmbSpriteConverter::ReadAtlas(
        "<root><group><SubTexture name=\"deep\" x=\"4\"/></group><SubTexture x=\"8\" y=\"2\"/>"
        "<subtexture x=\"30\"/></root>",
        100.0f, "nested.xml");
    ASSERT_TRUE(frames);
    // The lower-case element is not counted, because XML names are case-sensitive; the nested
    // frame is, and comes first as it does in the text.
    ASSERT_EQ(frames->size(), 2u);
    EXPECT_EQ((*frames)[0].name, "deep");
    // Only x is given, so y and height count as 0 and the row becomes 100 - 0 - 0 = 100.
    EXPECT_EQ((*frames)[0].rect, (render::Rect{4.0f, 100.0f, 0.0f, 0.0f}));
    EXPECT_EQ((*frames)[1].name, "");
}

TEST(SpriteAtlasRead, KeysTruncateTowardZero) {
    struct Case {
        float x, y;
        const char* key;
    };
    // Truncation takes -3.9 to -3 and not -4, and -0.5 to 0 without a minus sign. The value 3e9
    // does not fit a 32-bit integer, so the key has to be built through a wider type.
    for (const Case& c : {Case{10.7f, 5.0f, "10-5"}, Case{10.2f, 5.9f, "10-5"}, Case{-0.5f, 0.5f, "0-0"},
                          Case{-3.9f, 2.0f, "-3-2"}, Case{3e9f, 1.0f, "3000000000-1"}})
        EXPECT_EQ(JmbSpriteConverter::FrameKey(c.x, c.y), c.key) << c.x << "," << c.y;
}

TEST(SpriteAtlasRead, NumbersAreInvariant) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Spaces around a number are accepted, but the whole text has to be a number: "1,5" is refused
    // and not cut short at 1. Words for non-finite values and a number too large for a float are
    // refused as well, so no such value reaches a rectangle.
    for (const Case& c : {Case{"1.5", 1.5f}, Case{" 7 ", 7.0f}, Case{"+2", 2.0f}, Case{"-4.25", -4.25f},
                          Case{"1e2", 100.0f}, Case{"1,5", std::nullopt}, Case{"1.000,5", std::nullopt},
                          Case{"", std::nullopt}, Case{"abc", std::nullopt}, Case{"nan", std::nullopt},
                          Case{"inf", std::nullopt}, Case{"1e999", std::nullopt}})
        EXPECT_EQ(JmbSpriteConverter::ParseInvariantFloat(c.text), c.value) << '"' << c.text << '"';
}

TEST(SpriteAtlasRead, RefusedDocumentsFailWholeAndNameTheSourceAndPlace) {
    struct Case {
        const char* label;
        std::string text;
        const char* logged;
    };
    // Each entity repeats the one before it many times over, so this short text would grow
    // enormously if it were expanded. The parser has to give up on it and not build the result.
    const std::string laughs =
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]><r>&e;&e;&e;&e;</r>";
    // The second and third cases have a readable part before the bad number and still give no
    // frames at all. The last is one byte over the limit and nothing but spaces, so the logged
    // text has to name the size and not the syntax.
    const Case cases[] = {
        {"not well formed", "<TextureAtlas><SubTexture x=\"1\"></TextureAtlas>", "bad.xml:1:"},
        {"not a number", Atlas("<SubTexture x=\"1\"/>\n<SubTexture x=\"ten\"/>"), "x \"ten\" is not a number"},
        {"decimal comma", Atlas("<SubTexture x=\"1\" y=\"2\" width=\"3,5\"/>"), "width \"3,5\" is not a number"},
        {"entity expansion", laughs, "bad.xml:"},
        {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"/etc/passwd\">]><r>&x;</r>", "bad.xml:"},
        {"too large", std::string(JmbSpriteConverter::kMaxAtlasBytes + 1, ' '), "larger than"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a message logged for an earlier document from
        // satisfying this one.
        LogCapture log;
        EXPECT_FALSE(JmbSpriteConverter::ReadAtlas(c.text, 512.0f, "bad.xml")) << c.label;
        EXPECT_TRUE(log.contains(c.logged)) << c.label;
        EXPECT_TRUE(log.contains("bad.xml")) << c.label;
    }
}

TEST(SpriteAtlasRead, ConvertMakesBottomCentredSpritesOverTheTexture) {
    auto texture = TextureOfHeight(512);
    const auto sprites =
        JmbSpriteConverter::Convert(texture, Atlas("<SubTexture name=\"f0\" x=\"16\" y=\"0\" width=\"32\" height=\"50\"/>"));
    ASSERT_TRUE(sprites);
    ASSERT_EQ(sprites->size(), 1u);
    const Sprite& s = *(*sprites)[0];
    EXPECT_EQ(s.texture, texture);
    EXPECT_EQ(s.name, "f0");
    EXPECT_EQ(s.pivot, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(s.pixelsPerUnit, 100.0f);
    // Convert turns the rows back: ReadAtlas would put this frame at 512 - 0 - 50 = 462 from the
    // bottom, which is row 0 from the top.
    EXPECT_EQ(s.rect, (render::Rect{16.0f, 0.0f, 32.0f, 50.0f}));   // engine rows from the top
    // A document without frames gives an empty list, which differs from the empty result of a
    // refused one.
    EXPECT_TRUE(JmbSpriteConverter::Convert(texture, Atlas(""))->empty());
}

class SpriteAtlasPlayback : public ::testing::Test {
protected:
    void SetUp() override { ProcessState::ResetAll(); }
    void TearDown() override { ProcessState::ResetAll(); }

    // Hands back a converter that has not had a frame yet. The renderer, texture and text are all
    // set before the caller's first step, when the converter starts to work; the renderer is
    // returned through the reference.
    JmbSpriteConverter* MakeConverter(const std::string& atlas, SpriteRenderer*& renderer) {
        SceneObject* o = SceneObject::Create("Dancer");
        renderer = o->AddComponent<SpriteRenderer>();
        auto* c = o->AddComponent<JmbSpriteConverter>();
        c->spriteRenderer = renderer;
        c->texture.Set(Sprite::Create(TextureOfHeight(256)));
        auto text = std::make_shared<TextAsset>();
        text->text = atlas;
        c->textAsset.Set(text);
        return c;
    }

    HeadlessHarness h;
};

TEST_F(SpriteAtlasPlayback, TwelveFramesPlayOnceTheLastShownAfterElevenSteps) {
    std::string body;
    // Each frame needs its own x, since frames with the same key would collapse into the first.
    for (int i = 0; i < 12; ++i)
        body += "<SubTexture name=\"f" + std::to_string(i) + "\" x=\"" + std::to_string(i * 10) + "\" width=\"8\" height=\"8\"/>";
    SpriteRenderer* renderer = nullptr;
    MakeConverter(Atlas(body), renderer);
    auto shown = [&] { return renderer->sprite.get() ? renderer->sprite.get()->name : std::string(); };
    h.Step(1, 0.05f);
    EXPECT_EQ(shown(), "f0");
    // A sprite lasts 0.1 s, two of these steps. At 1.05 s the frame is f10 and at 1.15 s it is
    // f11; both checks fall in the middle of a frame, so small rounding in the summed time does
    // not matter.
    h.Step(21, 0.05f);   // 1.05 s after the first frame
    EXPECT_EQ(shown(), "f10");
    h.Step(2, 0.05f);    // 1.15 s
    EXPECT_EQ(shown(), "f11");
    h.Step(40, 0.05f);   // no loop
    EXPECT_EQ(shown(), "f11");
}

TEST_F(SpriteAtlasPlayback, EmptyOrBrokenAtlasKeepsTheRenderersSprite) {
    for (const std::string& atlas : {Atlas(""), std::string("<broken")}) {
        SpriteRenderer* renderer = nullptr;
        MakeConverter(atlas, renderer);
        auto keep = Sprite::Create(TextureOfHeight(4));
        keep->name = "kept";
        // Put in place before the first step, so if another sprite shows up afterwards the
        // converter has replaced it.
        renderer->sprite.Set(keep);
        h.Step(5, 0.05f);
        EXPECT_EQ(renderer->sprite.get()->name, "kept");
    }
}

}  // namespace
}  // namespace nf
