/*
 * Checks how world renderers become draw commands: sprites, masks, particles and meshes, together
 * with the textures, materials and tweens behind them. A typical test loads a JSON scene into the
 * harness, builds a sorted draw list, and compares its quads or meshes with pixel positions worked
 * out by hand. The content path, resource cache, random seed and active render backend are shared
 * across the process, so tests that change them have to set them up in order. Log text is checked
 * as well, since faulty content is reported there while drawing goes on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/harness.hpp"
#include "engine/gfx/gfx_tweens.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/render/active_backend.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/store/files.hpp"
#include "support/test_dirs.hpp"

namespace nf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path TempDir(const std::string& name) { return test::FreshBuildTmpDir("gfx_" + name); }

// A 540x960 headless world (the window's game area) with the gfx types and the image codec.
class GfxWorld : public ::testing::Test {
protected:
    // Type registration lets JSON scenes create the gfx components by name; the codec is needed by
    // tests that decode or encode images.
    void SetUp() override {
        RegisterGfxComponents();
        InstallSdlImageCodec();
    }
    // Some tests point the content path at a temporary directory. Without this reset the next test
    // would look for its scenes and sprites there.
    void TearDown() override { files::SetContentPath(NF_SOURCE_CONTENT_DIR); }

    // Draw commands are gathered first and sorted afterwards; the index checks in the tests depend
    // on that final order.
    render::DrawList Build() {
        render::DrawList list;
        BuildWorldDrawList(list);
        list.Sort();
        return list;
    }
    // Finds the first quad in drawing order whose four colour channels are each within 0.01 of c,
    // skipping meshes and text. The result points into the list, so the list must outlive it. When
    // nothing matches, index keeps its old value.
    static const render::TexturedQuad* QuadOfColor(const render::DrawList& l, render::Color c, size_t* index = nullptr) {
        for (size_t i = 0; i < l.size(); ++i)
            if (auto* q = std::get_if<render::TexturedQuad>(&l.commands()[i].payload))
                if (glm::all(glm::epsilonEqual(q->color, c, 0.01f))) {
                    if (index) *index = i;
                    return q;
                }
        return nullptr;
    }
    // Size 4.8 is half the view height, so 960 pixels cover 9.6 units: 100 pixels per unit, with
    // the world origin at pixel (270, 480) for the default position. The pixel values in the tests
    // below build on this.
    static json Camera(bool ortho = true, glm::vec3 pos = {0, 0, -10}, glm::vec3 euler = {0, 0, 0}) {
        return {{"name", "Cam"}, {"tag", "MainCamera"},
                {"transform", {{"localPosition", {pos.x, pos.y, pos.z}}, {"localEulerAngles", {euler.x, euler.y, euler.z}}}},
                {"components", json::array({{{"type", "Camera"}, {"orthographic", ortho}, {"orthographicSize", 4.8}}})}};
    }
    // The renderer settings are taken by value because the type, and a default sprite if none is
    // named, are filled in here.
    static json SpriteObj(const std::string& name, glm::vec3 pos, json renderer) {
        renderer["type"] = "SpriteRenderer";
        if (!renderer.contains("sprite")) renderer["sprite"] = "Showcase/Square";
        return {{"name", name}, {"transform", {{"localPosition", {pos.x, pos.y, pos.z}}}}, {"components", json::array({renderer})}};
    }

    HeadlessHarness h{1, 540, 960};
};

TEST_F(GfxWorld, ShowcaseDrawsByLayerThenOrderWhateverTheHierarchy) {
    ASSERT_TRUE(h.LoadScene("Showcase"));
    h.Step(1);
    render::DrawList list = Build();
    size_t red = 0, green = 0, blue = 0;
    // Quads carry no object name, so the three squares are recognised by their tint, and their
    // indices give the drawing order.
    const render::TexturedQuad* r = QuadOfColor(list, {0xF0 / 255.f, 0x32 / 255.f, 0x28 / 255.f, 1}, &red);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(QuadOfColor(list, {0x14 / 255.f, 0xC8 / 255.f, 0x50 / 255.f, 1}, &green), nullptr);
    ASSERT_NE(QuadOfColor(list, {0x1E / 255.f, 0x50 / 255.f, 1, 1}, &blue), nullptr);
    // Listed blue, green, red in the scene; drawn by sorting order 0, 1, 2.
    EXPECT_LT(red, green);
    EXPECT_LT(green, blue);
    // The backdrop is last in the hierarchy but on layer -1: drawn first.
    EXPECT_EQ(list.commands().front().key.layer, -1);
    // Orthographic size 4.8 on 960 pixels: 100 pixels per unit; red is 1x1 at (-0.5, 2.2).
    EXPECT_NEAR(r->corners[0].x, 170, 0.01);
    EXPECT_NEAR(r->corners[0].y, 650, 0.01);
    EXPECT_NEAR(r->corners[2].x, 270, 0.01);
    EXPECT_NEAR(r->corners[2].y, 750, 0.01);
    // The texture has 100 pixels for a square 1 unit wide, which matches the 100 screen pixels per
    // unit.
    EXPECT_EQ(render::DefaultHeadlessBackend().TextureSize(r->texture), glm::ivec2(100, 100));
    // Text labels are world text runs with their raw rich text.
    bool title = false;
    // The run has to keep the colour tag in its text; a run with its markup already stripped would
    // not match.
    for (const auto& c : list.commands())
        if (auto* t = std::get_if<render::TextRun>(&c.payload)) title = title || t->text.find("<color=#FF9F1C>") != std::string::npos;
    EXPECT_TRUE(title);
}

TEST_F(GfxWorld, SpritesProjectThroughOrthographicAndPerspectiveCameras) {
    struct Case {
        const char* name;
        bool ortho;
        glm::vec3 camPos, camEuler, spritePos, spriteEuler;
    };
    const Case cases[] = {
        {"ortho offset", true, {1, -1, -10}, {0, 0, 0}, {0.3f, 0.4f, 0}, {0, 0, 30}},
        {"ortho rolled", true, {0, 0, -10}, {0, 0, 20}, {-1, 2, 0}, {0, 0, 0}},
        {"perspective", false, {0, 0, -8}, {0, 0, 0}, {1, 1, 0}, {0, 0, 45}},
        {"perspective turned", false, {0, 1, -8}, {10, 15, 0}, {0.5f, 0, 2}, {0, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json sprite = SpriteObj("S", c.spritePos, {{"color", "#FF0000"}});
        // SpriteObj sets just the position, so the rotation is added to its JSON afterwards.
        sprite["transform"]["localEulerAngles"] = {c.spriteEuler.x, c.spriteEuler.y, c.spriteEuler.z};
        h.LoadSceneJson({{"objects", {Camera(c.ortho, c.camPos, c.camEuler), sprite}}});
        render::DrawList list = Build();
        const auto* q = QuadOfColor(list, {1, 0, 0, 1});
        ASSERT_NE(q, nullptr);
        nf::Camera* cam = nf::Camera::main();
        Transform* t = SceneObject::Find("S")->transform();
        // Corners of a 1x1 sprite around a centred pivot, in the order the quad uses: bottom left,
        // bottom right, top right, top left.
        const glm::vec3 local[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        for (int i = 0; i < 4; ++i) {
            // The expected pixel comes from the public path, local to world to screen, so the
            // renderer's own projection must agree with the camera for tilted and turned views
            // too.
            glm::vec3 expect = cam->WorldToScreenPoint(t->TransformPoint(local[i]));
            EXPECT_NEAR(q->corners[size_t(i)].x, expect.x, 0.05f) << i;
            EXPECT_NEAR(q->corners[size_t(i)].y, expect.y, 0.05f) << i;
        }
    }
    // Behind a perspective camera: nothing drawn.
    h.LoadSceneJson({{"objects", {Camera(false), SpriteObj("S", {0, 0, -20}, {{"color", "#FF0000"}})}}});
    // The camera sits at z = -10 looking towards +z, which puts the sprite at z = -20 ten units
    // behind it.
    EXPECT_EQ(QuadOfColor(Build(), {1, 0, 0, 1}), nullptr);
    // No main camera: nothing at all.
    h.LoadSceneJson({{"objects", {SpriteObj("S", {0, 0, 0}, {})}}});
    EXPECT_TRUE(Build().empty());
}

TEST_F(GfxWorld, FlipsMirrorAroundThePivotAndDisabledOrClearSpritesAreSkipped) {
    h.LoadSceneJson({{"objects", {Camera(), SpriteObj("S", {0, 0, 0}, {{"color", "#FF0000"}})}}});
    auto* sr = SceneObject::Find("S")->GetComponent<SpriteRenderer>();
    // A 50x20 image with its pivot in the lower left corner. At 100 pixels per unit it covers 0.5
    // x 0.2 units, so the unflipped quad runs from the pivot to +50 and +20 pixels. An off-centre
    // pivot is what makes a flip move the quad.
    auto sprite = Sprite::Create(Texture2D::FromImage(render::Image::Filled(50, 20, {255, 255, 255, 255})), {}, {0, 0});
    sr->sprite.Set(sprite);
    const float cx = 270, cy = 480;
    struct Case {
        bool fx, fy;
        float x0, x1, y0, y1;
    };
    for (const Case& c : {Case{false, false, cx, cx + 50, cy, cy + 20}, Case{true, false, cx - 50, cx, cy, cy + 20},
                          Case{false, true, cx, cx + 50, cy - 20, cy}, Case{true, true, cx - 50, cx, cy - 20, cy}}) {
        sr->flipX = c.fx;
        sr->flipY = c.fy;
        render::DrawList l = Build();
        const auto* q = QuadOfColor(l, {1, 0, 0, 1});
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->flipX, c.fx);
        EXPECT_EQ(q->flipY, c.fy);
        // A flip mirrors the rectangle around the pivot and leaves the corner order alone: with
        // flipX the quad spans x 220 to 270 and corner 0 is still the left one. The flags on the
        // quad mirror the picture itself.
        EXPECT_NEAR(q->corners[0].x, c.x0, 0.01);
        EXPECT_NEAR(q->corners[2].x, c.x1, 0.01);
        EXPECT_NEAR(q->corners[0].y, c.y0, 0.01);
        EXPECT_NEAR(q->corners[2].y, c.y1, 0.01);
        Bounds b = sr->bounds();
        // Bounds are in world units and follow the flip as well: (220 - 270) / 100 = -0.5 for
        // flipX, and an upper edge of 0 for flipY.
        EXPECT_NEAR(b.min().x, (c.x0 - cx) / 100, 1e-4);
        EXPECT_NEAR(b.max().y, (c.y1 - cy) / 100, 1e-4);
    }
    sr->SetEnabled(false);
    // The sprite is the scene's one visible object, so skipping it leaves the list empty. The same
    // goes for an alpha of 0 below.
    EXPECT_TRUE(Build().empty());
    sr->SetEnabled(true);
    sr->color.a = 0;
    EXPECT_TRUE(Build().empty());
}

TEST_F(GfxWorld, MasksClipInsideAndOutside) {
    json mask = {{"name", "Mask"}, {"components", json::array({{{"type", "SpriteMask"}, {"size", {2, 1}}}})}};
    // One rectangle is expected per draw command. A rectangle with x = -1 stands for a command
    // without a clip, and an empty list means the sprite is not drawn.
    struct Case {
        const char* interaction;
        bool withMask;
        std::vector<render::Rect> clips;  // empty optional = {-1}
    };
    // A mask of 2x1 units around the origin is 200x100 pixels around (270, 480), so its lower left
    // corner is (170, 430).
    const render::Rect m{170, 430, 200, 100};
    // Drawing outside the mask takes four strips around it: left and right at full height, then
    // below and above between them. They do not overlap, so no part of the sprite is blended
    // twice. Without a mask, "inside" has nowhere to draw and "outside" is unrestricted.
    const Case cases[] = {
        {"None", true, {{-1, 0, 0, 0}}},
        {"VisibleInsideMask", true, {m}},
        {"VisibleInsideMask", false, {}},
        {"VisibleOutsideMask", true, {{0, 0, 170, 960}, {370, 0, 170, 960}, {170, 0, 200, 430}, {170, 530, 200, 430}}},
        {"VisibleOutsideMask", false, {{-1, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.interaction) + (c.withMask ? " with mask" : " no mask"));
        json objs = {Camera(), SpriteObj("S", {0, 0, 0}, {{"maskInteraction", c.interaction}, {"color", "#FF0000"}})};
        if (c.withMask) objs.push_back(mask);
        h.LoadSceneJson({{"objects", objs}});
        render::DrawList l = Build();
        // Checking the count first keeps the loop below from reading past the expected rectangles.
        ASSERT_EQ(l.size(), c.clips.size());
        for (size_t i = 0; i < l.size(); ++i) {
            const auto& clip = l.commands()[i].clip;
            if (c.clips[i].x < 0) {
                EXPECT_FALSE(clip.has_value());
            } else {
                ASSERT_TRUE(clip.has_value());
                EXPECT_NEAR(clip->x, c.clips[i].x, 0.01);
                EXPECT_NEAR(clip->y, c.clips[i].y, 0.01);
                EXPECT_NEAR(clip->w, c.clips[i].w, 0.01);
                EXPECT_NEAR(clip->h, c.clips[i].h, 0.01);
            }
        }
    }
}

TEST_F(GfxWorld, MissingCorruptOrEscapingImagesShowThePlaceholder) {
    fs::path content = TempDir("content");
    fs::create_directories(content / "Art");
    // Four kinds of faulty content: an image that does not decode, a sheet whose image path climbs
    // out of its folder, a side file with broken JSON, and a good SVG next to that side file.
    std::ofstream(content / "Art" / "Broken.png") << "this is not a png";
    std::ofstream(content / "Art" / "Evil.sheet.json") << R"({"image": "../../outside.png", "grid": {"cellWidth": 8, "cellHeight": 8}})";
    std::ofstream(content / "Art" / "Bad.sprite.json") << "{ nope";
    std::ofstream(content / "Art" / "Bad.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' fill='#fff'/></svg>";
    // The path has to change before the cache is cleared and the scene loaded, so that the sprites
    // are looked up in the new directory.
    files::SetContentPath(content);
    Resources::Clear();
    // Emptied so that the messages checked below come from this scene.
    h.log.clear();
    h.LoadSceneJson({{"objects", {Camera(), SpriteObj("Broken", {-1, 0, 0}, {{"sprite", "Art/Broken"}}),
                                  SpriteObj("Missing", {1, 0, 0}, {{"sprite", "Art/Nothing"}}),
                                  SpriteObj("Sheet", {0, 1, 0}, {{"sprite", "Art/Bad"}, {"sheet", "Art/Evil"}}),
                                  SpriteObj("BadSide", {0, -1, 0}, {{"sprite", "Art/Bad"}})}}});
    h.Step(2);
    render::DrawList l = Build();
    // Bad content must not remove a sprite: the four objects still give four quads, in hierarchy
    // order.
    ASSERT_EQ(l.size(), 4u);
    for (const auto& c : l.commands()) {
        const auto& q = std::get<render::TexturedQuad>(c.payload);
        EXPECT_NE(q.texture, render::kNoTexture);
    }
    // Reads the size of the texture that the backend holds for command i; the placeholder is
    // 32x32, the SVG 10x10.
    auto size = [&](size_t i) { return render::DefaultHeadlessBackend().TextureSize(std::get<render::TexturedQuad>(l.commands()[i].payload).texture); };
    EXPECT_EQ(size(0), glm::ivec2(32, 32)) << "corrupt file: placeholder";
    EXPECT_EQ(size(1), glm::ivec2(32, 32)) << "missing file: placeholder";
    EXPECT_EQ(size(2), glm::ivec2(10, 10)) << "a bad side file is ignored";
    EXPECT_TRUE(h.log.contains("Image 'Art/Broken.png' could not be loaded"));
    EXPECT_TRUE(h.log.contains("Resources: nothing at \"Art/Nothing\""));
    EXPECT_TRUE(h.log.contains("Art/Bad.sprite.json: malformed JSON, ignored"));
    // Refusing the image does not fail the sheet: the object still loads, with the placeholder as
    // its texture.
    auto sheet = Resources::Load<SpriteSheet>("Art/Evil");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(h.log.contains("Art/Evil.sheet.json: \"image\" must name a file next to the sheet"));
    EXPECT_TRUE(sheet->texture->isPlaceholder());
}

TEST_F(GfxWorld, SpriteByNameUsesTheSheetThenSiblingFiles) {
    h.LoadSceneJson({{"objects", {Camera(), SpriteObj("S", {0, 0, 0}, {{"sprite", "Showcase/Dots"}, {"sheet", "Showcase/Dots"}})}}});
    auto* sr = SceneObject::Find("S")->GetComponent<SpriteRenderer>();
    // The sheet is searched first. Frames count from 0 in cells of 32 pixels, so dot_2 starts at x
    // = 64. Its width of 32 pixels measures 0.5 units, that is, 64 pixels per unit.
    sr->SetSpriteByName("dot_2");
    ASSERT_NE(sr->sprite.get(), nullptr);
    EXPECT_EQ(sr->sprite->name, "dot_2");
    EXPECT_EQ(sr->sprite->rect, (render::Rect{64, 0, 32, 32}));
    EXPECT_FLOAT_EQ(sr->sprite->worldSize().x, 0.5f);
    sr->SetSpriteByName("Star");  // a file next to the current sprite
    EXPECT_EQ(sr->sprite->path, "Showcase/Star");
    // The serialized field must follow the change made from code, not keep the path the scene was
    // loaded with.
    EXPECT_EQ(h.FieldText("S", "SpriteRenderer", "sprite"), "Showcase/Star");
    h.log.clear();
    // A name found neither in the sheet nor next to the current sprite leaves that sprite in place
    // and logs a message.
    sr->SetSpriteByName("NoSuchFrame");
    EXPECT_EQ(sr->sprite->path, "Showcase/Star");
    EXPECT_TRUE(h.log.contains("SpriteRenderer: no sprite named \"NoSuchFrame\" for \"S\""));
}

TEST_F(GfxWorld, TexturesFollowTheActiveBackendAndEncodeToPng) {
    render::Image img = render::Image::Filled(3, 2, {10, 200, 30, 255});
    auto tex = Texture2D::FromImage(img, "t");
    // Asking for the id uploads the image to whichever backend is active, here the default
    // headless one.
    render::TextureId first = tex->id();
    EXPECT_EQ(render::DefaultHeadlessBackend().TextureSize(first), glm::ivec2(3, 2));
    {
        render::HeadlessBackend other({100, 100});
        render::SetActiveBackend(&other);
        render::TextureId second = tex->id();
        EXPECT_EQ(other.TextureSize(second), glm::ivec2(3, 2));
        EXPECT_EQ(tex->id(), second) << "made once per backend";
        // The default backend is restored before "other" goes out of scope, so the active pointer
        // does not outlive it.
        render::SetActiveBackend(nullptr);
    }
    render::TextureId third = tex->id();
    EXPECT_EQ(render::DefaultHeadlessBackend().TextureSize(third), glm::ivec2(3, 2));
    // PNG is lossless, so the decoded pixels must equal the source byte for byte.
    auto png = tex->EncodeToPNG();
    ASSERT_FALSE(png.empty());
    auto back = Texture2D::FromBytes(png, "back");
    EXPECT_FALSE(back->isPlaceholder());
    EXPECT_EQ(back->image().rgba, img.rgba);
    // Compared as a difference, because other textures may be alive at this point.
    int live = Texture2D::LiveCount();
    tex.reset();
    EXPECT_EQ(Texture2D::LiveCount(), live - 1);
    EXPECT_EQ(render::DefaultHeadlessBackend().TextureSize(third), glm::ivec2(0, 0)) << "released with the texture";
}

TEST_F(GfxWorld, ParticlesAreReproducibleAndStop) {
    // Seeding comes before the load so that the same random numbers feed the emitter from its
    // first particle. The returned pointer belongs to the loaded scene and is no longer valid once
    // the next run replaces it.
    auto run = [&](uint64_t seed) {
        Random::Seed(seed);
        h.LoadSceneJson({{"objects", {Camera(), {{"name", "P"}, {"components", json::array({{{"type", "ParticleSystem"},
            {"emissionRate", 30}, {"lifetime", 0.5}, {"speed", 2}, {"randomColor", true}, {"startColor", "#FF0000"},
            {"startColor2", "#0000FF"}, {"burst", 5}, {"maxParticles", 40}}})}}}}});
        h.Step(20);
        return SceneObject::Find("P")->GetComponent<ParticleSystem>();
    };
    auto* p = run(7);
    std::vector<glm::vec3> a;
    for (auto& q : p->particles()) {
        // Positions are copied out because the second run replaces the scene that owns these
        // particles.
        a.push_back(q.position);
        // The start colour lies between (1,0,0) and (0,0,1), so red is 1 - t, blue is t, and they
        // add up to 1.
        EXPECT_NEAR(q.color.r + q.color.b, 1.0f, 1e-5) << "a blend of red and blue";
    }
    // More than the burst of 5 shows that the steady emission works too; 40 is the limit set by
    // maxParticles.
    EXPECT_GT(a.size(), 5u);
    EXPECT_LE(a.size(), 40u);
    render::DrawList l = Build();
    // Each living particle gives one draw command.
    EXPECT_EQ(l.size(), a.size());
    p = run(7);
    ASSERT_EQ(p->particles().size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(p->particles()[i].position, a[i]);
    p->Stop();
    // Forty steps last longer than the 0.5 s lifetime, so particles alive at Stop have expired by
    // the end.
    h.Step(40);
    EXPECT_EQ(p->particleCount(), 0) << "no new ones; old ones lived out";
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    // The burst is emitted by Play itself, before another frame is stepped.
    EXPECT_EQ(p->particleCount(), 5) << "the burst";
}

TEST_F(GfxWorld, MeshesCullBackFacesAndTakeTheirMaterialColour) {
    json box = {{"name", "Box"}, {"transform", {{"localEulerAngles", {20, 30, 0}}}},
                {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "Box"}, {"lit", false}, {"colors", {{"_Color", "#FF8000"}}}}})}};
    json quad = {{"name", "Quad"}, {"transform", {{"localPosition", {0, 3, 0}}, {"localEulerAngles", {0, 180, 0}}}},
                 {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "Quad"}}})}};
    json bad = {{"name", "Bad"}, {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "Data"},
                 {"vertices", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {"triangles", {0, 1, 7}}}})}};
    h.LoadSceneJson({{"objects", {Camera(false), box, quad, bad}}});
    // Clearing after the load loses nothing here: the message about the bad mesh is written while
    // the draw list is built.
    h.log.clear();
    render::DrawList l = Build();
    ASSERT_EQ(l.size(), 1u) << "the quad faces away; the bad mesh is refused";
    const auto& m = std::get<render::Mesh>(l.commands()[0].payload);
    // 3 faces * 2 triangles * 3 vertices = 18. Without culling, the six faces would give 36.
    EXPECT_EQ(m.vertices.size(), 18u) << "three faces of a turned box, two triangles each";
    EXPECT_NEAR(m.vertices[0].color.r, 1.0f, 1e-3);
    EXPECT_NEAR(m.vertices[0].color.g, 0x80 / 255.0f, 1e-3);
    // The mesh has three vertices, so the largest valid index is 2; index 7 makes the whole mesh
    // be refused.
    EXPECT_TRUE(h.log.contains("MeshRenderer on \"Bad\": triangle index out of range; not drawn"));

    // A material file; material() is the renderer's own copy, the shared one stays as it was.
    fs::path content = TempDir("materials");
    fs::create_directories(content / "Materials");
    std::ofstream(content / "Materials" / "Glow.json") << R"({"colors": {"_Color": "#FF0000", "_Rim": "#00FF0080"}})";
    files::SetContentPath(content);
    auto* mr = SceneObject::Find("Box")->GetComponent<MeshRenderer>();
    mr->sharedMaterial.SetPath("Materials/Glow");
    // Loading the same path again must return this very instance, which is why a change to it
    // would show in each renderer that uses the file.
    auto shared = mr->sharedMaterial.shared();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetColor("_Rim"), Color(0, 1, 0, 128 / 255.0f));
    EXPECT_EQ(Resources::Load<Material>("Materials/Glow"), shared) << "one shared instance";
    // The first call to material() gives this renderer a copy, and from then on it is the active
    // one. Blue goes to the copy while the file's material stays red.
    mr->material()->SetColor(Color::blue());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(mr->activeMaterial()->color(), Color::blue());
}

TEST_F(GfxWorld, ColourTweensReachTheirEndAndDieWithTheirTarget) {
    h.LoadSceneJson({{"objects", {Camera(), SpriteObj("S", {0, 0, 0}, {}), SpriteObj("T", {1, 0, 0}, {})}}});
    auto* s = SceneObject::Find("S")->GetComponent<SpriteRenderer>();
    Tween c = TweenColor(*s, Color(1, 0, 0, 1), 0.5f);
    // A fade changes alpha alone, so the white of the sprite remains and the end value is (1, 1,
    // 1, 0.25).
    Tween f = TweenFade(*SceneObject::Find("T")->GetComponent<SpriteRenderer>(), 0.25f, 0.5f);
    h.Step(40);
    EXPECT_EQ(s->color, Color(1, 0, 0, 1));
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(SceneObject::Find("T")->GetComponent<SpriteRenderer>()->color, Color(1, 1, 1, 0.25f));

    // With -1 the loops never run out, so the tween can end here just by losing its target.
    Tween loop = TweenColor(*s, Color::blue(), 1.0f).SetLoops(-1);
    h.Step(2);
    EXPECT_TRUE(Tweens::IsTweeningTarget(s));
    // From here on s may point to a destroyed renderer, so the test asks the tween handle and no
    // longer touches s.
    Destroy(SceneObject::Find("S"));
    h.Step(2);
    EXPECT_FALSE(loop.IsActive()) << "killed with its renderer";

    // A material is not a scene object; its lifetime hangs on the shared_ptr alone.
    auto mat = std::make_shared<Material>();
    Tween m = TweenFade(mat, "_Tint", 0.0f, 0.1f);
    h.Step(10);
    EXPECT_FLOAT_EQ(mat->GetColor("_Tint").a, 0.0f);
    EXPECT_FLOAT_EQ(mat->GetColor("_Tint").r, 1.0f);
    Tween gone = TweenColor(mat, "_Color", Color::red(), 1.0f);
    // The tween lasts 1 s and ends within two frames because it does not keep the material alive:
    // dropping the last owner stops it.
    mat.reset();
    h.Step(2);
    EXPECT_FALSE(gone.IsActive());
}

}  // namespace
}  // namespace nf
