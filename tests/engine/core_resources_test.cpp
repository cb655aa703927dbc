/*
 * Checks loading of data assets, object templates and text from a content folder, both directly
 * and through an async request. The fixture points the global content path at a scratch folder
 * named after the running test; the tests write small JSON and text files there, then load them
 * and compare the results and the log. Files have to be written before the load that reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core_test_util.hpp"
#include "engine/core/resources.hpp"
#include "engine/store/files.hpp"

namespace nf::test {
namespace {

enum class Lane { Left = 0, Down = 1, Up = 2, Right = 3 };

struct WeekTable : DataAsset {
    int week = 0;
    std::vector<std::string> songs;
    Lane lane = Lane::Left;
    glm::vec2 offset{0.0f};
    // The quoted names are the JSON keys. A key in the file that is not listed here, such as
    // "colour" in Week1, is logged as unknown while the listed ones still load.
    static void VisitFields(FieldVisitor& v, WeekTable& self) {
        v.field("week", self.week);
        v.field("songs", self.songs);
        v.field("lane", self.lane);
        v.field("offset", self.offset);
    }
};

class Bullet : public MonoBehaviour {
public:
    float damage = 1;
    // Written in the JSON as an object's name, "Trail", and resolved to the object itself by the
    // time an instance exists.
    Handle<SceneObject> trail;
    static void VisitFields(FieldVisitor& v, Bullet& self) {
        v.field("damage", self.damage);
        v.field("trail", self.trail);
    }
};
NF_REGISTER_COMPONENT(Bullet);

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("NF_TEST_TMP");
        dir_ = std::filesystem::path(base ? base : "/tmp") /
               ("core_res_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left behind, so LoadAll counts only files this test
        // wrote.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Data");
        std::filesystem::create_directories(dir_ / "Prefabs");
        std::filesystem::create_directories(dir_ / "Texts");
        // Must be read before the next line replaces it, since TearDown restores from it.
        old_ = files::ContentPath();
        files::SetContentPath(dir_);
    }
    void TearDown() override {
        files::SetContentPath(old_);
        std::filesystem::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next load. The subfolder has to exist already, because ofstream does not create folders.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
    std::filesystem::path dir_, old_;
};

TEST_F(ResourcesTest, DataAssetSameInstanceUntilUnusedAndErrorsNameFileAndField) {
    write("Data/Week1.json", R"({"week": 1, "songs": ["a", "b"], "lane": 2, "offset": {"x": 1, "y": 2}, "colour": 3, "week_": 1})");
    write("Data/Week2.json", R"({"week": "two", "songs": ["c"]})");
    write("Data/Broken.json", R"({"week": )");
    HeadlessHarness h;
    auto w1 = Resources::Load<WeekTable>("Data/Week1");
    ASSERT_TRUE(w1);
    EXPECT_EQ(w1->week, 1);
    EXPECT_EQ(w1->songs, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(w1->lane, Lane::Up);
    EXPECT_EQ(w1->offset, glm::vec2(1, 2));
    EXPECT_EQ(w1->name, "Week1");
    EXPECT_TRUE(h.log.contains("Data/Week1.json: unknown field \"colour\" in WeekTable"));
    // Asking again while w1 is held gives the same object, not a second parse of the file.
    EXPECT_EQ(Resources::Load<WeekTable>("Data/Week1").get(), w1.get());

    auto w2 = Resources::Load<WeekTable>("Data/Week2");
    ASSERT_TRUE(w2);
    EXPECT_EQ(w2->week, 0);   // bad value left at its default, the rest loads
    EXPECT_EQ(w2->songs, (std::vector<std::string>{"c"}));
    EXPECT_TRUE(h.log.contains("Data/Week2.json: field \"week\" of WeekTable:"));

    EXPECT_FALSE(Resources::Load<WeekTable>("Data/Broken"));
    EXPECT_TRUE(h.log.contains("Data/Broken.json: malformed JSON"));
    EXPECT_FALSE(Resources::Load<WeekTable>("Data/Missing"));
    EXPECT_TRUE(h.log.contains("Resources: nothing at \"Data/Missing\""));
    EXPECT_FALSE(Resources::Load<TextAsset>("../../etc/passwd"));

    auto all = Resources::LoadAll<WeekTable>("Data");
    ASSERT_EQ(all.size(), 2u);   // Broken is skipped
    EXPECT_EQ(all[0]->name, "Week1");

    // Both w2 and the vector hold Week2, so both must let go before it counts as unused.
    w2.reset();
    all.clear();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);   // Week2 only: w1 is still held
    EXPECT_EQ(Resources::Load<WeekTable>("Data/Week1").get(), w1.get());
}

TEST_F(ResourcesTest, TemplateTextAndAsyncLoads) {
    write("Prefabs/Bullet.json", R"({"name": "Bullet", "components": [{"type": "Bullet", "damage": 5, "trail": "Trail"}],
                                     "children": [{"name": "Trail"}]})");
    write("Texts/Hello.txt", "hello there");
    HeadlessHarness h;
    SceneObject* t = Resources::Load<SceneObject>("Prefabs/Bullet");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isTemplate());
    EXPECT_EQ(Resources::Load<SceneObject>("Prefabs/Bullet"), t);
    SceneObject* b = Instantiate(t);
    EXPECT_EQ(b->GetComponent<Bullet>()->damage, 5.0f);
    // The instance's handle leads to its own child, not to the template's.
    EXPECT_EQ(b->GetComponent<Bullet>()->trail.get(), b->FindChild("Trail"));

    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Hello")->text, "hello there");

    auto req = Resources::LoadAsync<TextAsset>("Texts/Hello");
    EXPECT_FALSE(req->isDone());
    std::string got;
    SceneObject* host = SceneObject::Create("Host");
    // The request and string are parameters, not captures: the lambda object dies with this
    // statement, while parameters live in the coroutine frame. The string is only referenced, so
    // it must outlive the routine.
    host->AddComponent<MonoBehaviour>()->StartCoroutine([](std::shared_ptr<ResourceRequest<TextAsset>> r, std::string& out) -> Coroutine {
        co_yield r;
        out = r->asset ? r->asset->text : "null";
    }(req, got));
    h.Step(2);
    EXPECT_TRUE(req->isDone());
    EXPECT_EQ(got, "hello there");
}

}  // namespace
}  // namespace nf::test
