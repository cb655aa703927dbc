// The week-pack loader over the desktop pack service: a local pack folder, a loopback pack
// server, bad packs and answers, the Wi-Fi confirmation and a superseded load.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/harness.hpp"
#include "engine/store/files.hpp"
#include "foundation/asset_delivery_download.hpp"
#include "platform/asset_pack_service.hpp"
#include "support/loopback_server.hpp"
#include "support/test_dirs.hpp"
#include "support/zip_writer.hpp"

namespace nf {
namespace {

namespace fs = std::filesystem;

// Real time must pass as well as frames: 600 polled frames leave the loopback server's thread at
// least 0.6 s to answer.
void SleepBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// A file that cannot be read gives an empty string, so a missing pack shows up as an empty body in
// the checks that follow.
std::string ReadAll(const fs::path& p) { return files::ReadFileText(p).value_or(""); }

// broken.json stops after its colon, so the pack opens but that one stage fails to parse. song-b
// has no hard variant, which the missing-stage check relies on.
const std::map<std::string, std::string> kWeekPack = {
    {"song-a.json", R"({"name": "stage-a"})"},
    {"song-a-hard.json", R"({"name": "stage-a-hard"})"},
    {"song-b.json", R"({"name": "stage-b"})"},
    {"broken.json", R"({"name": )"},
};

// The pack is named by the week and not by the song: week "week1" is read from week1.zip, whatever
// the id is.
Song SongOfWeek(const std::string& week, const std::string& id = "song-a") {
    Song s;
    s.id = id;
    s.weekId = week;
    s.isIncludeInBuild = false;
    return s;
}

class AssetPackTest : public ::testing::Test {
protected:
    // Built before SetUp and destroyed after TearDown, so the engine is still there when TearDown
    // resets the process state.
    HeadlessHarness h;
    fs::path dir;
    fs::path packs;

    void SetUp() override {
        // Numbers the folders within this process, so no two tests share packs or downloads.
        static std::atomic<int> counter{0};
        dir = test::FreshProcessTmpDir("asset_packs_" + std::to_string(counter++));
        packs = dir / "packs-local";
        fs::create_directories(packs);
        // Downloads go below the persistent data path, so pointing it into the temp folder lets
        // TearDown remove them too.
        files::SetPersistentDataPath(dir / "data");
        test::WriteZip(packs / "week1.zip", kWeekPack);
    }
    void TearDown() override {
        ProcessState::ResetAll();
        // The error_code overload does not throw, so a folder that cannot be removed does not fail
        // the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    AssetDeliveryDownload& loader() { return *AssetDeliveryDownload::Instance(); }

    // Steps frames until the loader reports done (at most `frames`); the status texts seen.
    std::vector<std::string> StepUntilDone(int frames = 600) {
        // Each text is taken before its step, so the text of the finished state is not in the
        // list, and a load that is already done gives an empty one. Running out of frames is not
        // reported here; callers check isDone themselves.
        std::vector<std::string> seen;
        for (int i = 0; i < frames && !loader().isDone; ++i) {
            seen.push_back(loader().statusText);
            h.Step();
            SleepBriefly();
        }
        return seen;
    }
};

// 0.999 must read 99% where rounding would give 100%, so 100% appears only when the load is
// complete. A negative progress is shown as 0%.
TEST_F(AssetPackTest, StatusTextTruncatesTheProgress) {
    struct Row { float progress; const char* text; };
    for (Row r : {Row{0.0f, "Downloading data...0%"}, Row{0.25f, "Downloading data...25%"},
                  Row{0.999f, "Downloading data...99%"}, Row{1.0f, "Downloading data...100%"},
                  Row{-1.0f, "Downloading data...0%"}})
        EXPECT_EQ(AssetDeliveryDownload::FormatStatus(r.progress), r.text) << r.progress;
    // The middle difficulty, 1, has no suffix: its stage carries the plain song id.
    EXPECT_EQ(AssetDeliveryDownload::MapName("s", 0), "s-easy");
    EXPECT_EQ(AssetDeliveryDownload::MapName("s", 1), "s");
    EXPECT_EQ(AssetDeliveryDownload::MapName("s", 2), "s-hard");
}

TEST_F(AssetPackTest, LocalPackLoadsAndGivesItsTemplates) {
    AssetPackService::SetLocalPackFolder(packs);
    int successes = 0;
    // Both callbacks are watched: onSuccess must run exactly once, and onFail reports a test
    // failure if it runs at all.
    loader().LoadPack(SongOfWeek("week1"), [&] { ++successes; }, [] { ADD_FAILURE() << "onFail"; });
    StepUntilDone();
    ASSERT_TRUE(loader().isDone);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(loader().HasLoadedMap());
    EXPECT_EQ(loader().weekId, "week1");
    EXPECT_TRUE(h.log.contains("All asset packs loaded"));
    SceneObject* hard = loader().LoadMap("song-a-hard");
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->name, "stage-a-hard");
    EXPECT_EQ(loader().LoadMap("song-a-hard"), hard) << "a template is built once per pack";
    // Only the plain template: the hard request is absent, the plain one is there.
    EXPECT_EQ(loader().LoadMap("song-b-hard"), nullptr);
    // A missing variant gives null and the loader does not fall back to the plain stage, so a
    // caller that wants song-b has to ask for it by that id.
    EXPECT_NE(loader().LoadMap("song-b"), nullptr);
    EXPECT_TRUE(hard->isTemplate());
    EXPECT_EQ(loader().LoadMap("broken"), nullptr);
    // The message names both the zip and the entry, so one bad stage can be found in a pack whose
    // other stages load.
    EXPECT_TRUE(h.log.contains("week1.zip:broken.json"));
    for (const char* id : {"../song-a", "maps/song-a", "/etc/passwd", ".hidden", ""}) {
        // A capture of its own for each id, so the message for an earlier id cannot satisfy the
        // check for a later one.
        LogCapture log;
        EXPECT_EQ(loader().LoadMap(id), nullptr) << id;
        EXPECT_TRUE(log.contains("is not a safe file name")) << id;
    }
}

TEST_F(AssetPackTest, OnePackIsHeldAtATime) {
    test::WriteZip(packs / "week2.zip", {{"song-c.json", R"({"name": "stage-c"})"}});
    AssetPackService::SetLocalPackFolder(packs);
    loader().LoadPack(SongOfWeek("week1"));
    StepUntilDone();
    // The handle turns false once its object is destroyed, so the test can ask about the old stage
    // without touching a dangling pointer.
    Handle<SceneObject> first(loader().LoadMap("song-a"));
    ASSERT_TRUE(first);
    loader().LoadPack(SongOfWeek("week2", "song-c"));
    StepUntilDone();
    EXPECT_EQ(loader().weekId, "week2");
    EXPECT_NE(loader().LoadMap("song-c"), nullptr);
    EXPECT_EQ(loader().LoadMap("song-a"), nullptr) << "the first week's stages went with its pack";
    EXPECT_FALSE(first);
    // The same week again is fetched afresh: its templates are built anew.
    Handle<SceneObject> before(loader().LoadMap("song-c"));
    loader().LoadPack(SongOfWeek("week2", "song-c"));
    // Checked before any frame is stepped: LoadPack itself drops the old templates, even when the
    // same week is asked for again.
    EXPECT_FALSE(before);
    StepUntilDone();
    EXPECT_TRUE(loader().HasLoadedMap());
}

TEST_F(AssetPackTest, FailedLoadDropsThePackHeldBefore) {
    AssetPackService::SetLocalPackFolder(packs);
    loader().LoadPack(SongOfWeek("week1"));
    StepUntilDone();
    ASSERT_TRUE(loader().HasLoadedMap());
    Handle<SceneObject> old(loader().LoadMap("song-a"));
    int fails = 0;
    // There is no week9.zip in the local folder, so this load can only fail.
    loader().LoadPack(SongOfWeek("week9"), {}, [&] { ++fails; });
    EXPECT_FALSE(loader().HasLoadedMap()) << "dropped at the start of the load";
    EXPECT_FALSE(old) << "templates of the old pack go with it";
    StepUntilDone();
    EXPECT_TRUE(loader().isDone);
    EXPECT_EQ(fails, 1);
    EXPECT_FALSE(loader().HasLoadedMap());
    // After a failure the week id is empty, neither the old week nor the one asked for.
    EXPECT_EQ(loader().weekId, "");
    EXPECT_TRUE(h.log.contains("Couldn't load pack week9 : PackUnavailable"));
}

TEST_F(AssetPackTest, BadPacksAndNamesFailWithTheirCode) {
    AssetPackService::SetLocalPackFolder(packs);
    files::WriteFileAtomic(packs / "notzip.zip", std::string_view("this is no zip"));
    test::WriteZip(packs / "full.zip", kWeekPack);
    const std::string whole = ReadAll(packs / "full.zip");
    // A zip keeps its directory at the end, so the first half of a valid pack still starts like a
    // zip but cannot be opened.
    files::WriteFileAtomic(packs / "cut.zip", std::string_view(whole).substr(0, whole.size() / 2));
    struct Row { const char* week; const char* line; };
    // "../packs-local/week1" would lead back to the real week1.zip if it were joined to the pack
    // folder, so only a check of the name can refuse it. The empty week leaves two spaces in its
    // message.
    for (Row r : {Row{"notzip", "Couldn't load pack notzip : InvalidPack"},
                  Row{"cut", "Couldn't load pack cut : InvalidPack"},
                  Row{"../packs-local/week1", "Couldn't load pack ../packs-local/week1 : InvalidRequest"},
                  Row{"", "Couldn't load pack  : InvalidRequest"},
                  Row{"missing", "Couldn't load pack missing : PackUnavailable"}}) {
        loader().LoadPack(SongOfWeek(r.week));
        StepUntilDone();
        EXPECT_TRUE(loader().isDone) << r.week;
        EXPECT_FALSE(loader().HasLoadedMap()) << r.week;
        EXPECT_TRUE(h.log.contains(r.line)) << r.week;
    }
}

TEST_F(AssetPackTest, ServerPackDownloadsIntoTheDataFolderWithRisingProgress) {
    test::WriteZip(dir / "served.zip", kWeekPack);
    const std::string body = ReadAll(dir / "served.zip");
    test::HttpLoopback server;
    // Atomic because the handler counts on the server's thread while the test reads it from its
    // own.
    std::atomic<int> gets{0};
    server.server().Get("/week2.zip", [&](const httplib::Request&, httplib::Response& res) {
        ++gets;
        res.set_content(body, "application/zip");
    });
    server.Start();
    // Only the base address is given; the service adds the file name, so week2 is requested as
    // /week2.zip.
    AssetPackService::SetPackHost(server.url(""));
    loader().LoadPack(SongOfWeek("week2"));
    std::vector<std::string> seen = StepUntilDone();
    ASSERT_TRUE(loader().isDone);
    EXPECT_TRUE(loader().HasLoadedMap());
    EXPECT_EQ(gets.load(), 1);
    EXPECT_TRUE(fs::exists(AssetPackService::DownloadFolder() / "week2.zip"));
    // The .part name must be gone once the load has ended; only the finished zip stays.
    EXPECT_FALSE(fs::exists(AssetPackService::DownloadFolder() / "week2.zip.part"));
    // Starts below zero so that a first text of 0% passes.
    int last = -1;
    for (const std::string& s : seen) {
        ASSERT_EQ(s.rfind("Downloading data...", 0), 0u) << s;
        // The prefix "Downloading data..." is 19 characters long, and stoi stops at the percent
        // sign: "Downloading data...25%" gives 25.
        const int n = std::stoi(s.substr(19));
        EXPECT_GE(n, last) << "progress never goes back";
        last = n;
    }
}

TEST_F(AssetPackTest, ServerFailuresEndTheLoadWithoutAFile) {
    test::HttpLoopback server;
    server.server().Get("/w404.zip", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.server().Get("/w500.zip", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server.server().Get("/wjunk.zip", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>junk</html>", "text/html");
    });
    server.Start();
    struct Row { const char* week; std::string host; const char* code; };
    // Nothing listens on this port, so the connection itself fails and no HTTP status comes back.
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort());
    // A 404 means the pack does not exist, while a 500 and a refused connection both count as
    // network errors. The junk page arrives with a success status, so it is only found out when it
    // is opened as a zip.
    for (const Row& r : {Row{"w404", server.url(""), "PackUnavailable"}, Row{"w500", server.url(""), "NetworkError"},
                         Row{"wjunk", server.url(""), "InvalidPack"}, Row{"wnone", closed, "NetworkError"}}) {
        AssetPackService::SetPackHost(r.host);
        loader().LoadPack(SongOfWeek(r.week));
        StepUntilDone();
        EXPECT_TRUE(loader().isDone) << r.week;
        EXPECT_FALSE(loader().HasLoadedMap()) << r.week;
        EXPECT_TRUE(h.log.contains(std::string("Couldn't load pack ") + r.week + " : " + r.code)) << r.week;
        EXPECT_FALSE(fs::exists(AssetPackService::DownloadFolder() / (std::string(r.week) + ".zip.part"))) << r.week;
    }
}

TEST_F(AssetPackTest, WaitingForWifiAsksAgainUntilAccepted) {
    test::WriteZip(dir / "served.zip", kWeekPack);
    const std::string body = ReadAll(dir / "served.zip");
    test::HttpLoopback server;
    server.server().Get("/week3.zip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/zip");
    });
    server.Start();
    AssetPackService::SetPackHost(server.url(""));
    AssetPackService::SetWaitForWifi(true);
    // The answers are kept and called by hand, so the test decides on which frame the player
    // replies.
    std::vector<std::function<void(bool)>> dialogs;
    AssetPackService::SetCellularDialog([&](std::function<void(bool)> answer) { dialogs.push_back(std::move(answer)); });
    loader().LoadPack(SongOfWeek("week3"));
    // Three frames without an answer must open one dialog, not one per frame.
    h.Step(3);
    ASSERT_EQ(dialogs.size(), 1u);
    dialogs.back()(false);  // declined: still waiting, asked again
    h.Step(3);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(loader().isDone);
    dialogs.back()(true);
    StepUntilDone();
    EXPECT_TRUE(loader().HasLoadedMap());
    // Once accepted, the download runs to its end without asking again.
    EXPECT_EQ(dialogs.size(), 2u);
}

TEST_F(AssetPackTest, SupersededLoadEndingLateInstallsNothing) {
    // week-slow answers only after week1 (local) has loaded: the late answer must not
    // replace the newer pack.
    std::atomic<bool> release{false};
    // The entry has the same name as in week1 but another stage name, so the last check can tell
    // which pack song-a came from.
    test::WriteZip(dir / "slow.zip", {{"song-a.json", R"({"name": "slow-stage"})"}});
    const std::string body = ReadAll(dir / "slow.zip");
    test::HttpLoopback server;
    // Holds the answer back on the server's thread until the test sets the flag.
    server.server().Get("/weekslow.zip", [&](const httplib::Request&, httplib::Response& res) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        res.set_content(body, "application/zip");
    });
    server.Start();
    AssetPackService::SetPackHost(server.url(""));
    // Both sources are set: week1 is found in the local folder, while weekslow is only on the
    // server.
    AssetPackService::SetLocalPackFolder(packs);
    int slowSuccess = 0;
    loader().LoadPack(SongOfWeek("weekslow"), [&] { ++slowSuccess; });
    // Lets the slow load get under way before the next one replaces it.
    h.Step(2);
    loader().LoadPack(SongOfWeek("week1"));
    StepUntilDone();
    ASSERT_TRUE(loader().HasLoadedMap());
    release = true;
    // isDone is already true from week1, so it cannot be waited on; 200 frames of at least 1 ms
    // each give the late answer time to arrive and be ignored.
    for (int i = 0; i < 200; ++i) {
        h.Step();
        SleepBriefly();
    }
    EXPECT_EQ(slowSuccess, 0);
    EXPECT_EQ(loader().weekId, "week1");
    ASSERT_NE(loader().LoadMap("song-a"), nullptr);
    EXPECT_EQ(loader().LoadMap("song-a")->name, "stage-a");
}

}  // namespace
}  // namespace nf
