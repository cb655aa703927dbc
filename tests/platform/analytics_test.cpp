/*
 * Tests analytics recording and remote values, two parts whose far end can be swapped. The
 * analytics tests send events through the static Analytics calls, then inspect what the installed
 * recorder kept, in memory or as JSON lines read back from disk. The recorder is shared by the
 * whole process, so the tests that install a file recorder set it back to null before they remove
 * its folder. The remote value tests each build their own RemoteValues and check that a failed
 * load leaves readiness and values as they were.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "platform/analytics.hpp"
#include "platform/remote_values.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;
using namespace nf::analytics;

namespace {

fs::path tempDir(const std::string& name) { return nf::test::FreshProcessTmpDir("analytics_" + name); }

// Six events in a fixed order that the tests index: 0 and 1 design, 2 a start without a score, 3 a
// fail with score 340, 4 a resource, 5 an advert. Reordering them here breaks those indexes.
void sendOneOfEach() {
    Analytics::Design("FreePlay:PlaySong:");
    Analytics::Design("Ads:ShowAds:NotMain", 1.0f);
    Analytics::Progression(ProgressionStatus::Start, "song_index_12");
    Analytics::Progression(ProgressionStatus::Fail, "song_index_12", 340);
    Analytics::Resource(ResourceFlow::Sink, "coins", 25.0f, "booster", "Health");
    Analytics::Ad(AdAction::Show, AdType::RewardedVideo, "MainNet", "unit-reward");
}

TEST(Analytics, MemoryRecorderKeepsEventsInOrderWithTheirFields) {
    auto rec = Analytics::UseMemoryRecorder();
    sendOneOfEach();
    auto events = rec->Events();
    ASSERT_EQ(events.size(), 6u);
    // Only the two design events are listed out of the six, and the trailing colon stays part of
    // the id.
    EXPECT_EQ(rec->DesignIds(), (std::vector<std::string>{"FreePlay:PlaySong:", "Ads:ShowAds:NotMain"}));
    EXPECT_FALSE(events[0].value);
    EXPECT_EQ(events[1].value, 1.0f);
    EXPECT_EQ(events[3].status, ProgressionStatus::Fail);
    EXPECT_EQ(events[3].score, 340);
    EXPECT_FALSE(events[2].score);
    EXPECT_EQ(events[5].network, "MainNet");
    EXPECT_EQ(events[5].adType, AdType::RewardedVideo);
    // Only growth is checked, not the first number or the gaps, so the test does not depend on how
    // many events were sent earlier.
    for (size_t i = 1; i < events.size(); ++i) EXPECT_GT(events[i].seq, events[i - 1].seq);
    EXPECT_EQ(rec->Count("Ads:ShowAds:NotMain"), 1u);
}

TEST(Analytics, JsonLinesAreWrittenOnePerEventAndReadBack) {
    fs::path dir = tempDir("lines");
    // Nothing here creates "sub", so the recorder has to make the parent folder itself.
    fs::path file = dir / "sub" / "analytics.jsonl";
    auto rec = std::make_shared<JsonLinesRecorder>(file);
    Analytics::SetRecorder(rec);
    sendOneOfEach();
    // Texts that would break a line or the encoding stay inside their one line.
    Analytics::Design("Evil:\n{\"kind\":\"design\"}\r:" + std::string("\xff\xfe"));
    // The test still holds rec, so the recorder's destructor has not run when the file is read
    // below: the lines must be on disk without its help.
    Analytics::SetRecorder(nullptr);

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Six events plus the awkward one. A raw newline from its id would split that line and raise
    // the count.
    ASSERT_EQ(lines.size(), 7u);
    for (const auto& l : lines) {
        // With exceptions switched off a bad line gives a discarded value, so the failure message
        // can show the line itself.
        auto j = nlohmann::json::parse(l, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << l;
        EXPECT_TRUE(j.is_object());
    }
    // Index 3 is the failed progression event; the enum values are written as lower-case words.
    auto first = nlohmann::json::parse(lines[3]);
    EXPECT_EQ(first["kind"], "progression");
    EXPECT_EQ(first["status"], "fail");
    EXPECT_EQ(first["level"], "song_index_12");
    EXPECT_EQ(first["score"], 340);

    auto events = ReadJsonLines(file);
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].id, "FreePlay:PlaySong:");
    EXPECT_EQ(events[1].value, 1.0f);
    EXPECT_EQ(events[4].kind, EventKind::Resource);
    EXPECT_EQ(events[4].flow, ResourceFlow::Sink);
    EXPECT_EQ(events[4].currency, "coins");
    EXPECT_EQ(events[4].amount, 25.0f);
    EXPECT_EQ(events[4].itemType, "booster");
    EXPECT_EQ(events[4].id, "Health");
    EXPECT_EQ(events[5].kind, EventKind::Ad);
    EXPECT_EQ(events[5].action, AdAction::Show);
    EXPECT_EQ(events[5].id, "unit-reward");
    // The newline, quotes and carriage return come back unchanged. The bytes ff and fe are not
    // valid UTF-8, so each one becomes the replacement character, ef bf bd.
    EXPECT_EQ(events[6].id, "Evil:\n{\"kind\":\"design\"}\r:\xef\xbf\xbd\xef\xbf\xbd");

    // A second session appends.
    auto again = std::make_shared<JsonLinesRecorder>(file);
    Analytics::SetRecorder(again);
    Analytics::Design("Second:Run");
    Analytics::SetRecorder(nullptr);
    EXPECT_EQ(ReadJsonLines(file).size(), 8u);
    fs::remove_all(dir);
}

TEST(Analytics, UnwritableFileLogsOnceAndDropsEvents) {
    fs::path dir = tempDir("unwritable");
    { std::ofstream(dir / "blocker") << "x"; }
    // "blocker" is a regular file, so no folder can exist below it and the open fails whatever
    // rights the test runs with.
    auto rec = std::make_shared<JsonLinesRecorder>(dir / "blocker" / "analytics.jsonl");
    Analytics::SetRecorder(rec);
    nf::LogCapture log;
    Analytics::Design("A");
    Analytics::Design("B");
    Analytics::SetRecorder(nullptr);
    EXPECT_EQ(log.count("analytics: cannot write"), 1u);
    fs::remove_all(dir);
}

TEST(RemoteValues, LoadFromFileSetsReadinessAndKeepsValuesOnFailure) {
    fs::path dir = tempDir("remote");
    RemoteValues rv;
    EXPECT_FALSE(rv.IsReady());
    EXPECT_EQ(rv.Get("TBTAVIDEO"), std::nullopt);
    EXPECT_EQ(rv.GetString("TBTAVIDEO", "5"), "5");

    { std::ofstream(dir / "remote.json") << R"({"TBTAVIDEO":"7","NTSAOD":2,"DBSPEED":0.5,"ISCLLAPI":true,
        "banner":{"list":[{"adsId":"home"}]},"EMPTY":"","NULLED":null})"; }
    rv.SetFilePath(dir / "remote.json");
    nf::LogCapture log;
    // The path given here counts for this call alone: the next call, without an argument, still
    // reads the one stored by SetFilePath.
    EXPECT_FALSE(rv.LoadFromFile(dir / "absent.json"));
    EXPECT_FALSE(rv.IsReady());
    ASSERT_TRUE(rv.LoadFromFile());
    EXPECT_TRUE(rv.IsReady());
    // Values are kept as text: strings without quotes, 2 as "2", true as "true", and nested
    // objects as compact JSON.
    EXPECT_EQ(rv.Get("TBTAVIDEO"), "7");
    EXPECT_EQ(rv.Get("NTSAOD"), "2");
    EXPECT_EQ(rv.Get("DBSPEED"), "0.5");
    EXPECT_EQ(rv.Get("ISCLLAPI"), "true");
    EXPECT_EQ(rv.Get("banner"), R"({"list":[{"adsId":"home"}]})");
    EXPECT_EQ(rv.Get("EMPTY"), "");
    // A null in the file reads as empty text, like EMPTY, while a key that is not there gives no
    // value at all.
    EXPECT_EQ(rv.Get("NULLED"), "");
    EXPECT_EQ(rv.Get("MISSING"), std::nullopt);

    // Text that is not a JSON object changes nothing.
    for (const char* bad : {"[1,2]", "{\"a\":", "", "\"text\""}) {
        { std::ofstream(dir / "bad.json") << bad; }
        EXPECT_FALSE(rv.LoadFromFile(dir / "bad.json")) << bad;
        EXPECT_TRUE(rv.IsReady());
        EXPECT_EQ(rv.Get("TBTAVIDEO"), "7");
    }
    EXPECT_TRUE(log.contains("remote values: cannot read"));
    EXPECT_TRUE(log.contains("is not a JSON object"));
    rv.Reset();
    EXPECT_FALSE(rv.IsReady());
    fs::remove_all(dir);
}

TEST(RemoteValues, FetchFromALoopbackServerThroughThePluggableFetch) {
    httplib::Server server;
    server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"NUMREVIVAL":"3","UNAB":1})", "application/json");
    });
    server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    // The system picks a free port, so the test cannot clash with another server. Binding comes
    // before the thread starts because the addresses below need the port.
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::vector<std::string> asked;
    RemoteValues rv;
    // The callback has run by the time FetchFrom returns with this blocking fetch, which is why
    // the results are checked straight after each call.
    rv.SetFetch(RemoteValues::FromBlocking([&](const std::string& url) -> std::optional<std::string> {
        asked.push_back(url);
        const std::string prefix = "http://127.0.0.1:" + std::to_string(port);
        // A starts-with test: rfind from position 0 can match only at the front. What is left
        // after the prefix is the path, such as "/config".
        if (url.rfind(prefix, 0) != 0) return std::nullopt;
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(2);
        auto res = client.Get(url.substr(prefix.size()));
        // No reply and a status other than 200 both end as no text, so the body "oops" is not
        // handed on.
        if (!res || res->status != 200) return std::nullopt;
        return res->body;
    }));

    nf::LogCapture log;
    // Starts as the opposite of the expected answer, so a callback that never runs fails the
    // check.
    bool result = true;
    rv.FetchFrom("http://127.0.0.1:" + std::to_string(port) + "/broken", [&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    EXPECT_FALSE(rv.IsReady());
    EXPECT_TRUE(log.contains("remote values: fetching"));

    rv.FetchFrom("http://127.0.0.1:" + std::to_string(port) + "/config", [&](bool ok) { result = ok; });
    EXPECT_TRUE(result);
    EXPECT_TRUE(rv.IsReady());
    EXPECT_EQ(rv.Get("NUMREVIVAL"), "3");
    EXPECT_EQ(rv.Get("UNAB"), "1");
    EXPECT_EQ(asked.size(), 2u);

    server.stop();
    // A thread must be joined before it is destroyed or the program ends. The checks since it
    // started are EXPECT, not ASSERT, so none of them can return early past this point.
    serving.join();

    // Without a fetch function nothing is asked and the values stay.
    RemoteValues none;
    bool called = false;
    // Becomes true only if the callback runs and reports failure.
    none.FetchFrom("http://127.0.0.1:1/config", [&](bool ok) { called = !ok; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(none.IsReady());
}

}  // namespace
