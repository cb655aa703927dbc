// Every engine file reader against every hostile form of its file (see support/hostile_forms.hpp):
// scenes, templates, data assets, sprite sheets, animator controllers and audio mixers, each
// starting from a real file of the game's content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/anim/animator_model.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/harness.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/run_status.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/serialize.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/sprite_asset.hpp"
#include "engine/json/json.hpp"
#include "engine/json/json_file.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "support/hostile_forms.hpp"
#include "support/test_dirs.hpp"

namespace nf::test {
namespace {

// Reads the bytes unchanged from the source content directory, not from files::ContentPath(),
// which the fixture points at a temporary root. A file that cannot be opened gives an empty
// string.
std::string ContentText(const std::string& rel) {
    std::ifstream in(std::filesystem::path(NF_SOURCE_CONTENT_DIR) / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// VisitFields gives each JSON key its member, so the member's type decides which values fit. A
// whole number, a list and a float offer different ways to be wrongly typed.
struct Tuning : DataAsset {
    int week = 0;
    std::vector<std::string> songs;
    float speed = 1.0f;
    static void VisitFields(FieldVisitor& v, Tuning& self) {
        v.field("week", self.week);
        v.field("songs", self.songs);
        v.field("speed", self.speed);
    }
};

// The demo scene's spinner, as a template of its own.
std::string SpinnerTemplate() {
    auto scene = nlohmann::ordered_json::parse(ContentText("Scenes/Demo.json"));
    auto node = scene["objects"][1];
    // Sets the key on the copy taken above, adding it if absent; the parsed scene is not changed.
    node["components"][0]["marker"] = "Marker";
    return node.dump(2);
}

// A scene counts as built only if the load returned true, no failure was recorded and at least one
// root exists. The first reset drops failures left by earlier work, the second keeps this one's
// from reaching the next check.
bool SceneBuilt(const std::string& name) {
    RunStatus::Reset();
    bool ok = SceneManager::LoadSceneImmediate(name) && !RunStatus::failed() && !World::Get().Roots().empty();
    RunStatus::Reset();
    return ok;
}

// A real preferences store holding volume = 7.
std::string PrefsSample() {
    const auto file = FreshProcessTmpDir("hostile_prefs_sample") / "prefs.sqlite";
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("volume", 7);
    // The store is process-wide, so it is closed before its file is read back and before another
    // test opens its own.
    PlayerPrefs::Close();
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Clearing first makes the load go to the file, so an asset kept from an earlier form at the same
// path cannot answer for this one.
template <class T>
bool Loads(const std::string& logical) {
    Resources::Clear();
    return Resources::Load<T>(logical) != nullptr;
}

// gtest evaluates this list while registering tests, before any SetUp runs, so samples are read
// here but the lambdas look up the content path only when called. Each row gives a label, the file
// to write, its good contents, a text naming the file in errors, a flag, and a probe that returns
// true when the file was taken. The flag is true for the JSON samples and false for the clip,
// image and preferences.
std::vector<hostile::Reader> EngineReaders() {
    return {
        {"scene", "Scenes/Hostile.json", ContentText("Scenes/Demo.json"), "Scenes/Hostile.json", true,
         [] { return SceneBuilt("Hostile"); }},
        {"template", "Prefabs/Hostile.json", SpinnerTemplate(), "Prefabs/Hostile", true,
         [] {
             Resources::Clear();
             return Resources::Load<SceneObject>("Prefabs/Hostile") != nullptr;
         }},
        {"data asset", "Data/Hostile.json", R"({"week": 3, "songs": ["first_light", "b"], "speed": 1.5})", "Data/Hostile",
         true, [] { return Loads<Tuning>("Data/Hostile"); }},
        {"sprite sheet", "Showcase/Hostile.sheet.json", ContentText("Showcase/Dots.sheet.json"), "Showcase/Hostile", true,
         [] {
             // A sheet can exist without its picture, so a non-null result is not enough: it must
             // also have frames and a texture that is not the placeholder.
             Resources::Clear();
             auto sheet = Resources::Load<SpriteSheet>("Showcase/Hostile");
             return sheet && !sheet->frames.empty() && !sheet->texture->isPlaceholder();
         }},
        {"animator", "Animators/Hostile.json", ContentText("Animators/ShowcaseDots.json"), "Animators/Hostile", true,
         [] { return Loads<AnimatorController>("Animators/Hostile"); }},
        {"audio mixer", "Audio/Hostile.json", ContentText("Audio/MainMixer.json"), "Audio/Hostile.json", true,
         [] { return Loads<AudioMixer>("Audio/Hostile"); }},
        {"audio clip", "Audio/Hostile.ogg", ContentText("Audio/cheeringppl.ogg"), "Audio clip 'Hostile'", false,
         [] { return AudioClip::LoadFromContent("Audio/Hostile") != nullptr; }},
        {"image", "Showcase/Hostile.svg", ContentText("Showcase/Dots.svg"), "Hostile", false,
         [] {
             Resources::Clear();
             auto sprite = Resources::Load<Sprite>("Showcase/Hostile");
             return sprite && !sprite->texture->isPlaceholder();
         }},
        {"preferences", "Prefs/prefs.sqlite", PrefsSample(), "prefs.sqlite", false,
         [] {
             // A damaged store is set aside and Open still succeeds with a new one, so only the
             // stored 7 shows that this file was really read.
             PlayerPrefs::Open(files::ContentPath() / "Prefs/prefs.sqlite");
             const bool taken = PlayerPrefs::GetInt("volume") == 7;
             PlayerPrefs::Close();
             return taken;
         }},
    };
}

// Each test runs against its own content root. The content path is global, so SetUp saves the old
// value before replacing it and TearDown puts it back.
class HostileInput : public ::testing::TestWithParam<hostile::Reader> {
protected:
    void SetUp() override {
        root_ = FreshProcessTmpDir("hostile_engine");
        std::filesystem::create_directories(root_ / "Showcase");
        // The sample sheet is written into this folder under another name, so the picture is
        // placed beside it.
        std::filesystem::copy_file(std::filesystem::path(NF_SOURCE_CONTENT_DIR) / "Showcase/Dots.svg", root_ / "Showcase/Dots.svg");
        old_ = files::ContentPath();
        files::SetContentPath(root_);
        InstallSdlImageCodec();
    }
    void TearDown() override {
        // The path is restored before the directory goes, so the global setting never names a
        // deleted root.
        files::SetContentPath(old_);
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path root_, old_;
};

TEST_P(HostileInput, EveryFormIsRefusedWithItsFileAndPlaceAndTheGameGoesOn) {
    hostile::CheckReaderAndTheGameGoesOn(GetParam(), root_);
}

INSTANTIATE_TEST_SUITE_P(Readers, HostileInput, ::testing::ValuesIn(EngineReaders()), hostile::RowName);

// The place of a wrong type is named down the tree, and the rest of the file loads.
TEST(SceneReader, WrongTypesNameTheirPathAndTheRestLoads) {
    HeadlessHarness h;
    // Each bad value sits at a different depth. The 1 given for "active" checks that a number is
    // not taken as a boolean.
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "A"},
        {"name": "B", "children": [{"name": 5, "ui": "yes", "children": [{"tag": 3, "layer": "x", "active": 1}]}]},
        {"name": ["C"], "components": {"type": "Camera"}, "children": 4}
    ]})");
    SceneManager::LoadSceneFromJson("Paths", scene);
    const struct {
        const char* place;
        const char* expected;
    } cases[] = {
        {"objects[1].children[0].name", "expected a string"},
        {"objects[1].children[0].ui", "expected true or false"},
        {"objects[1].children[0].children[0].tag", "expected a string"},
        {"objects[1].children[0].children[0].layer", "expected a whole number"},
        {"objects[1].children[0].children[0].active", "expected true or false"},
        {"objects[2].name", "expected a string"},
        {"objects[2].components", "expected an array"},
        {"objects[2].children", "expected an array"},
    };
    // The expected line joins scene name, place and reason, as in "Paths: objects[2].name:
    // expected a string".
    for (const auto& c : cases)
        EXPECT_TRUE(h.log.contains(std::string("Paths: ") + c.place + ": " + c.expected)) << c.place;
    // Every object is built, the wrongly typed values left at their defaults.
    ASSERT_EQ(World::Get().Roots().size(), 3u);
    EXPECT_EQ(World::Get().Roots()[2]->name, "Object");
    // Both levels are called "Object": the outer because its name 5 was refused, the inner because
    // it gives none. Finding the inner one also shows that a bad name does not drop the children.
    SceneObject* deep = World::Get().Roots()[1]->FindChild("Object/Object");
    ASSERT_NE(deep, nullptr);
    EXPECT_TRUE(deep->activeSelf());
}

// Trees deeper than the bound are cut with one error wherever they are walked.
TEST(SceneReader, DeepTreesAreCutWhenLoadedWrittenAndCopied) {
    HeadlessHarness h;
    nlohmann::json node = {{"name", "leaf"}};
    // Each turn wraps the tree so far as the only child of a new node, giving 401 levels with the
    // leaf. json::array makes the one-element array explicit, since bare braces around a json
    // value can be read as a copy.
    for (int i = 0; i < 400; ++i) node = {{"name", "n"}, {"children", nlohmann::json::array({node})}};
    SceneManager::LoadSceneFromJson("Deep", {{"objects", nlohmann::json::array({node})}});
    // One error for the whole tree, not one for each level that was cut.
    EXPECT_EQ(h.log.count("objects nested deeper than"), 1u);
    ASSERT_EQ(World::Get().Roots().size(), 1u);
    SceneObject* root = World::Get().Roots()[0];

    // Built by code past the bound: writing and copying stop there too.
    SceneObject* tip = root;
    while (!tip->children().empty()) tip = tip->children().front().get();
    // The loaded tree was already cut at the bound, so 50 more levels under its deepest object put
    // the live tree past it.
    for (int i = 0; i < 50; ++i) tip = SceneObject::Create("more", tip);
    nlohmann::json written = serialize::WriteObject(*root);
    EXPECT_TRUE(h.log.contains("nested deeper than"));
    EXPECT_FALSE(written.dump().empty());
    SceneObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    // The message names the object being copied, and the root is one of the wrapping nodes called
    // "n".
    EXPECT_TRUE(h.log.contains("Instantiate: \"n\" has objects nested deeper than"));
    h.Step();
}

// For such a name the system reports an error other than "not found", which std::filesystem can
// turn into an exception. The lookups must answer false or null instead.
TEST(SceneLookup, NamesLongerThanTheFileSystemAllowsAreNoScene) {
    HeadlessHarness h;
    const std::string name(5000, 'x');
    EXPECT_FALSE(SceneManager::SceneExists(name));
    EXPECT_FALSE(SceneManager::LoadSceneImmediate(name));
    EXPECT_TRUE(h.log.contains("there is no scene of that name"));
    EXPECT_FALSE(Resources::Load<Tuning>(name));
    EXPECT_FALSE(Resources::Load<SceneObject>("Prefabs/" + name));
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

// The one parser's refusals: what and where, for each cap and each kind of broken text.
TEST(BoundedParser, RefusalsSayWhatAndWhere) {
    // Columns count from 1 and restart on each line. In the second row "[1, " fills columns 1 to
    // 4, so NaN is at 5. In the nesting row two spaces precede the brackets, so column 515 is the
    // 513th bracket, the first past 512. The over-long string is reported at its opening quote,
    // and the over-long text has no place at all.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"{\"a\": 1,\n  \"b\": }", "malformed JSON at line 2, column 8: syntax error while parsing value"},
        {"[1, NaN]", "malformed JSON at line 1, column 5: syntax error while parsing value - invalid literal"},
        {"{\"x\":\n1e309}", "malformed JSON at line 2, column 5: number overflow parsing '1e309'"},
        {"", "malformed JSON at line 1, column 1: syntax error while parsing value - unexpected end of input"},
        {"\n\n  " + hostile::Deep(600), "malformed JSON at line 3, column 515: nested deeper than 512 levels"},
        {"[\"" + std::string(json::kMaxStringBytes + 1, 'a') + "\"]", "malformed JSON at line 1, column 2: a string longer than the 16 MB cap"},
        {std::string(json::kMaxTextBytes + 1, ' '), "malformed JSON: the text is 192 MB, larger than the 192 MB cap"},
    };
    for (const auto& c : cases) {
        json::ParseFailure failure;
        EXPECT_FALSE(json::ParseBounded<nlohmann::json>(c.text, failure));
        // rfind from position 0 tests for a prefix, so the parser may add detail after the
        // expected text.
        EXPECT_EQ(failure.Message().rfind(c.message, 0), 0u) << failure.Message();
    }
    // Strings may hold brackets and escaped quotes without counting as nesting.
    json::ParseFailure failure;
    // 2000 brackets would pass the 512-level cap if they counted. The value has 2002 characters:
    // the brackets, one unescaped quote and one closing bracket.
    auto ok = json::ParseBounded<nlohmann::json>("{\"s\": \"" + std::string(2000, '[') + "\\\"]\"}", failure);
    ASSERT_TRUE(ok) << failure.Message();
    EXPECT_EQ((*ok)["s"].get<std::string>().size(), 2002u);
}

TEST(BoundedParser, FilesSayWhyTheyCannotBeRead) {
    const auto dir = FreshProcessTmpDir("bounded_parser_files");
    // A directory with a .json name exists but cannot be read as a file, which must give a
    // different reason from a missing one.
    std::filesystem::create_directories(dir / "folder.json");
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(dir / "bad.json") << "{\"a\": [1, 2,]}";
    std::string error;
    EXPECT_FALSE(json::ReadJsonFile(dir / "missing.json", "Data/missing.json", &error));
    EXPECT_EQ(error, "Data/missing.json: cannot be read: No such file or directory");
    EXPECT_FALSE(json::ReadJsonFile(dir / "folder.json", "Data/folder.json", &error));
    EXPECT_EQ(error, "Data/folder.json: cannot be read: Is a directory");
    // Column 13 is the closing bracket, found where the comma at column 12 calls for another
    // value.
    EXPECT_FALSE(json::ReadJsonFile(dir / "bad.json", "Data/bad.json", &error));
    EXPECT_EQ(error.rfind("Data/bad.json: malformed JSON at line 1, column 13: ", 0), 0u) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nf::test
