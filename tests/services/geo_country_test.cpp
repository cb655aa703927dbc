/*
 * Drives the country lookup and the contact notice against a loopback server, and its answer
 * parser directly. The lookup is a coroutine that reports through a callback, so a test starts it
 * on a host component, steps the harness until the callback has run or time is up, and then
 * compares the result, the log and the request count. The address, the time limit, the country
 * list and the online switch are shared static settings, written before the coroutine starts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "foundation/game_constants.hpp"
#include "services/geo_country.hpp"
#include "services/service_settings.hpp"
#include "support/loopback_server.hpp"

namespace nf::test {
namespace {

// Has no behaviour of its own; StartCoroutine needs a component to run on.
class Host : public MonoBehaviour {};

// Collects what the callback delivers. The starting values differ from a failure's: ok begins true
// and the code begins as "unset", so a false, an empty text or an absent code must have come from
// a call.
struct Result {
    int calls = 0;
    bool ok = true;
    std::optional<std::string> code = std::string("unset");
};

TEST(GeoCountryTest, AnswersOfALoopbackServerAndTheNoticeTheyShow) {
    // Raised on the server's thread and read on the test thread, hence atomic.
    std::atomic<int> requests{0};
    struct Reply {
        int status;
        std::string body;
        bool hang;
    } reply{200, "", false};
    std::mutex replyMutex;
    HttpLoopback server;   // after what its route reads
    server.server().Get("/json", [&](const httplib::Request&, httplib::Response& res) {
        // Counted before the delay, so a lookup that gives up waiting still counts as a request.
        ++requests;
        // The reply is copied under the lock and used after it, so the 1500 ms sleep does not
        // block the test thread or the second lookup.
        Reply r;
        {
            std::lock_guard lock(replyMutex);
            r = reply;
        }
        // Three times the 0.5 second limit set below, so the client gives up first.
        if (r.hang) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.status = r.status;
        res.set_content(r.body, "application/json");
    });
    server.Start();

    // Three kinds of failure are told apart. A readable answer that reports failure calls back
    // with an absent code; an HTTP error, an oversized answer or a timeout calls back with an
    // empty one; a 200 body that is no JSON object makes no call at all. The country list is
    // matched strictly: CN is found in "VN,CN" but not in "VN, CN", where a space precedes it.
    struct Case {
        const char* name;
        int online;
        Reply reply;
        const char* countries;
        int calls;
        bool ok;
        std::optional<std::string> code;
        bool noticeShown;
        const char* log;
    } cases[] = {
        {"200 CN", 1, {200, R"({"status":"success","countryCode":"CN"})", false}, "CN", 1, true, "CN", true, nullptr},
        {"200 CN with \"VN, CN\"", 1, {200, R"({"status":"success","countryCode":"CN"})", false}, "VN, CN", 1, true,
         "CN", false, nullptr},
        {"200 CN with \"VN,CN\"", 1, {200, R"({"status":"success","countryCode":"CN"})", false}, "VN,CN", 1, true,
         "CN", true, nullptr},
        {"fail without a code", 1, {200, R"({"status":"fail","message":"private range"})", false}, "CN", 1, false,
         std::nullopt, false, nullptr},
        {"500", 1, {500, R"({"status":"success","countryCode":"CN"})", false}, "CN", 1, false, "", false, "HTTP 500"},
        {"garbage", 1, {200, "<html>nope", false}, "CN", 0, false, "unset", false, "cannot be read"},
        {"a JSON array", 1, {200, "[\"CN\"]", false}, "CN", 0, false, "unset", false, "not a JSON object"},
        {"an answer over the cap", 1, {200, std::string(GeoCountry::kMaxAnswerBytes + 1, ' '), false}, "CN", 1, false,
         "", false, "GeoCountry"},
        {"no answer in time", 1, {200, R"({"status":"success","countryCode":"CN"})", true}, "CN", 1, false, "", false,
         "GeoCountry"},
        {"ISCLLAPI 0", 0, {200, R"({"status":"success","countryCode":"CN"})", false}, "CN", 0, false, "unset", false,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHarness h;
        // Set after the harness is built, because a fresh harness resets the service settings.
        ServiceSettings s;
        s.geoCountryUrl = server.url("/json");
        ServiceSettings::Set(s);
        GameConstants::ISCLLAPI = c.online;
        GameConstants::COUNTRYNCA = c.countries;
        GeoCountry::timeoutSeconds = 0.5;
        {
            std::lock_guard lock(replyMutex);
            reply = c.reply;
        }
        const int before = requests;
        LogCapture log;

        Result r;
        Host* host = SceneObject::Create("Host")->AddComponent<Host>();
        host->StartCoroutine(GeoCountry::GetCurrentGeoCountry([&r](bool ok, std::optional<std::string> code) {
            ++r.calls;
            r.ok = ok;
            r.code = code;
        }));
        SceneObject* notice = SceneObject::Create("Notice");
        SceneObject* bg = SceneObject::Create("Bg", notice);
        bg->SetActive(false);
        notice->AddComponent<NoticeContactAdmin>()->bg = Handle<SceneObject>(bg);
        // Rows that expect no callback use up the whole three seconds here.
        StepUntil(h, [&] { return r.calls > 0; }, 3);
        // The notice's own lookup ends within its time limit too.
        StepUntil(h, [] { return false; }, GeoCountry::timeoutSeconds + 0.5);
        EXPECT_EQ(r.calls, c.calls);
        // Without a callback the result still holds its starting values, so there is nothing to
        // compare.
        if (c.calls) {
            EXPECT_EQ(r.ok, c.ok);
            EXPECT_EQ(r.code, c.code);
        }
        EXPECT_EQ(bg->activeSelf(), c.noticeShown);
        EXPECT_EQ(requests - before, c.online ? 2 : 0);   // the lookup and the notice's own
        if (c.log) {
            EXPECT_TRUE(log.contains(c.log));
        }
        // The limit is static and would otherwise stay at half a second for later tests.
        GeoCountry::timeoutSeconds = 30;
        // After a hanging row the wait outlasts the route's 1500 ms sleep, so no handler is still
        // busy when the next row begins or the server stops.
        std::this_thread::sleep_for(std::chrono::milliseconds(c.reply.hang ? 1600 : 0));
    }
}

TEST(GeoCountryTest, PlainHttpOnlyToThisMachine) {
    // A loopback address with no listener: it passes the address check and then fails to connect.
    // The caller gets the same false and empty code as for a refusal, and the log alone shows the
    // difference.
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/json";
    struct Case {
        std::string url;
        bool refused;
    } cases[] = {{"http://lookup.example/json", true}, {"ftp://lookup.example/json", true}, {"", true},
                 {closed, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HeadlessHarness h;
        GameConstants::ISCLLAPI = 1;
        ServiceSettings s;
        s.geoCountryUrl = c.url;
        ServiceSettings::Set(s);
        LogCapture log;
        Result r;
        Host* host = SceneObject::Create("Host")->AddComponent<Host>();
        host->StartCoroutine(GeoCountry::GetCurrentGeoCountry([&r](bool ok, std::optional<std::string> code) {
            ++r.calls;
            r.ok = ok;
            r.code = code;
        }));
        StepUntil(h, [&] { return r.calls > 0; }, 5);
        EXPECT_EQ(r.calls, 1);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.code, "");
        // An equality, so it works both ways: refused rows must log one of the two messages, and
        // the closed port must log neither.
        EXPECT_EQ(log.contains("GeoCountry: refusing") || log.contains("no country lookup address"), c.refused);
    }
}

// Readable and successful are separate questions. Any JSON object is readable, even {}, while
// success needs the status text "success" in exactly this letter case. A code that is a number
// counts as absent.
TEST(GeoCountryTest, ReadingAnswers) {
    struct Case {
        const char* body;
        bool readable;
        bool success;
        std::optional<std::string> code;
    } cases[] = {
        {R"({"status":"success","countryCode":"VN","city":"x"})", true, true, "VN"},
        {R"({"status":"SUCCESS","countryCode":"VN"})", true, false, "VN"},
        {R"({"status":1,"countryCode":5})", true, false, std::nullopt},
        {R"({})", true, false, std::nullopt},
        {"null", false, false, std::nullopt},
        {"{\"status\":", false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto a = GeoCountry::ParseAnswer(c.body);
        ASSERT_EQ(a.has_value(), c.readable);
        // Both sides agree that the text is unreadable, so there is no answer to look into.
        if (!a) continue;
        EXPECT_EQ(a->success, c.success);
        EXPECT_EQ(a->countryCode, c.code);
    }
}

}  // namespace
}  // namespace nf::test
