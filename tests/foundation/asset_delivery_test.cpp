// Asset packs: a week's stages from a folder or a zip, and the ids that never become paths.
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <string>

#include "engine/core/harness.hpp"
#include "foundation/asset_delivery_download.hpp"
#include "foundation/foundation_fixture.hpp"

namespace nf::test {
namespace {

// The same stage text goes into the folder pack and the zip pack, so both forms are held to the
// same result.
const char* kStage = R"({"name": "pack-stage", "children": [{"name": "Floor"}]})";

class AssetPackTest : public FoundationTest {
protected:
    HeadlessHarness h;
    std::filesystem::path packs;

    // The base comes first because it provides the data folder. The loader is one shared instance,
    // so a pack left from an earlier test is unloaded before the new ones are written.
    void SetUp() override {
        FoundationTest::SetUp();
        AssetDeliveryDownload::Instance().Unload();
        packs = data / AssetDeliveryDownload::kPackFolder;
        std::filesystem::create_directories(packs / "week2" / "maps");
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete before a load reads it.
        std::ofstream(packs / "week2" / "maps" / "hilltop.json") << kStage;
        std::ofstream(packs / "week2" / "maps" / "broken.json") << "{ not json";
        WriteZip(packs / "week3.zip", "maps/harbour.json", kStage);
    }
    void TearDown() override {
        AssetDeliveryDownload::Instance().Unload();
        FoundationTest::TearDown();
    }
    static void WriteZip(const std::filesystem::path& path, const char* entry, const std::string& text) {
        int error = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        // With 0 as the last argument libzip neither copies nor frees the buffer, so the text must
        // stay alive until zip_close, which does the writing.
        zip_source_t* src = zip_source_buffer(z, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(z, entry, src, ZIP_FL_OVERWRITE), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    static bool Load(const std::string& weekId) {
        Song song;
        song.id = "s";
        song.weekId = weekId;
        bool done = false, failed = false;
        AssetDeliveryDownload::Instance().LoadPack(song, [&] { done = true; }, [&] { failed = true; });
        // Checked without stepping a frame: this load ends inside LoadPack, and exactly one of the
        // two callbacks must have run by then.
        EXPECT_TRUE(AssetDeliveryDownload::Instance().isDone);
        EXPECT_NE(done, failed);
        return done;
    }
};

TEST_F(AssetPackTest, FolderAndZipPacksGiveTheirStages) {
    auto& delivery = AssetDeliveryDownload::Instance();
    ASSERT_TRUE(Load("week2"));
    EXPECT_TRUE(delivery.HasLoadedMap());
    EXPECT_EQ(delivery.weekId, "week2");
    EXPECT_EQ(delivery.statusText, "Downloading data...100%");
    SceneObject* stage = delivery.LoadMap("hilltop");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->name, "pack-stage");
    EXPECT_TRUE(stage->isTemplate());
    EXPECT_EQ(delivery.LoadMap("hilltop"), stage) << "loaded once";
    EXPECT_EQ(delivery.LoadMap("missing"), nullptr);

    ASSERT_TRUE(Load("week3"));
    ASSERT_NE(delivery.LoadMap("harbour"), nullptr);
    // hilltop belongs to week2, whose stages went when week3 was loaded.
    EXPECT_EQ(delivery.LoadMap("hilltop"), nullptr) << "one pack at a time";
}

TEST_F(AssetPackTest, UnsafeIdsAndBadPacksLoadNothing) {
    struct Case {
        const char* weekId;
        const char* logged;
    };
    // week2/maps is a real folder, so only the name check can refuse it. week9 is a well-formed
    // name with neither folder nor zip, and so gets the other message.
    for (const Case& c : {Case{"../../etc", "is not a safe file name"}, Case{"week2/maps", "is not a safe file name"},
                          Case{"", "is not a safe file name"}, Case{"week9", "no pack for week week9"}}) {
        LogCapture log;
        EXPECT_FALSE(Load(c.weekId)) << c.weekId;
        EXPECT_FALSE(AssetDeliveryDownload::Instance().HasLoadedMap());
        EXPECT_TRUE(log.contains(c.logged)) << c.weekId;
    }
    // A good pack is held first, so the nulls below come from the ids and not from having no pack.
    ASSERT_TRUE(Load("week2"));
    for (const char* id : {"../week2/maps/hilltop", "maps/hilltop", "/etc/passwd", ".hidden"}) {
        LogCapture log;
        EXPECT_EQ(AssetDeliveryDownload::Instance().LoadMap(id), nullptr) << id;
        EXPECT_TRUE(log.contains("is not a safe file name")) << id;
    }
    LogCapture log;
    EXPECT_EQ(AssetDeliveryDownload::Instance().LoadMap("broken"), nullptr);
    // The message gives the week and the entry's path inside the pack.
    EXPECT_TRUE(log.contains("pack week2: maps/broken.json: not valid JSON"));
}

}  // namespace
}  // namespace nf::test
