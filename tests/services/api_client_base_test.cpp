/*
 * Runs ApiClientBase against a real HTTP server on the loopback address and checks which callback,
 * if any, each kind of reply reaches. A request leaves through Client::Ask, the server thread
 * answers it, and the outcome shows up while the test steps the headless harness, so nothing can
 * be asserted until StepUntil has run. The online-services switch is a global shared with the code
 * under test; the fixture turns it on and later puts the old value back.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "engine/core/harness.hpp"
#include "engine/json/json_record.hpp"
#include "services/api_client_base.hpp"

namespace test_api {
// The defaults are values no route sends, so a test can tell a member that was decoded from one
// that was left alone: /fail sets `code` to 500 and leaves `message` at "unset".
struct Reply {
    int code = -1;
    std::string message = "unset";
};
NF_JSON_RECORD(Reply, code, message)
}  // namespace test_api

namespace {

class Host : public nf::MonoBehaviour {};

class Client : public nf::ApiClientBase {
public:
    using ApiClientBase::ApiClientBase;
    // Opens the base's request path to the tests. The template argument is the type the reply is
    // decoded into, and the query value contains a space so that escaping is exercised.
    void Ask(const std::string& url, std::function<void(test_api::Reply)> ok, std::function<void()> failed) {
        SendRequest<test_api::Reply>(requestHelper->GetRequest(url, {}, {{"q", "a b"}}), std::move(ok),
                                     std::move(failed));
    }
};

class ApiClientBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/ok", [](const httplib::Request& r, httplib::Response& res) {
            res.set_content("{\"code\": 7, \"message\": \"" + r.get_param_value("q") + "\"}", "application/json");
        });
        server_.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"other\": 1}", "application/json");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("{\"code\": 500}", "application/json");
        });
        server_.Get("/bad", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
        // One request per connection, so no idle kept-alive connection holds up the shutdown in
        // TearDown.
        server_.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is known by the time Url() builds an
        // address from it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until stop() is called, hence a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        host_ = nf::SceneObject::Create("Host")->AddComponent<Host>();
        old_ = nf::GameConstants::USE_ONLINE_SERVICES;
        nf::GameConstants::USE_ONLINE_SERVICES = 1;
    }
    void TearDown() override {
        nf::GameConstants::USE_ONLINE_SERVICES = old_;
        // stop() makes the listening call return and must precede join(), which would otherwise
        // wait forever; a thread still joinable at destruction would end the process.
        server_.stop();
        thread_.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Gives up silently after 600 rounds, that is 10 s of stepped time and at least 1.2 s of real
    // time, leaving the caller's expectations to report the failure. The sleep gives the server
    // thread real time to answer.
    void StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            h.Step(1, 1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Declared first, so it exists before SetUp creates the host object and outlives the other
    // members.
    nf::HeadlessHarness h;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    Host* host_ = nullptr;
    int old_ = 0;
};

TEST_F(ApiClientBaseTest, OutcomesReachExactlyOneCallback) {
    Client client(host_);
    struct Case {
        const char* path;
        bool expectOk;
        bool expectFailed;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"/ok", true, false, 7, "a b"},
        {"/empty", true, false, -1, "unset"},     // none of the record's members: all defaults
        {"/fail", true, false, 500, "unset"},     // an error status is still a reply
        {"/bad", false, false, 0, ""},            // undecodable: neither callback, an error log
    };
    for (const auto& c : cases) {
        int ok = 0, failed = 0;
        test_api::Reply got;
        client.Ask(Url(c.path), [&](test_api::Reply r) { ++ok, got = r; }, [&] { ++failed; });
        // The log keeps the errors of earlier cases, so the wait ends on a rise above this count,
        // not on any error present.
        size_t errors = h.log.count("JSON parse error");
        StepUntil([&] { return ok + failed > 0 || h.log.count("JSON parse error") > errors; });
        // Extra frames after the first outcome, so that a second callback arriving late would
        // still be counted.
        h.Step(30, 1.0f / 60);
        EXPECT_EQ(ok, c.expectOk ? 1 : 0) << c.path;
        EXPECT_EQ(failed, c.expectFailed ? 1 : 0) << c.path;
        if (c.expectOk) {
            EXPECT_EQ(got.code, c.code) << c.path;
            EXPECT_EQ(got.message, c.message) << c.path;
        }
    }
    // The value reached the server escaped (the reply echoes "a b"), while the log names the
    // query's keys only: no device id or other value is written to the log.
    EXPECT_TRUE(h.log.contains("/ok?q=..."));
    EXPECT_FALSE(h.log.contains("a%20b"));
}

TEST_F(ApiClientBaseTest, ConnectionFailureAndSwitchedOffServices) {
    Client client(host_);
    int ok = 0, failed = 0;
    client.Ask("http://127.0.0.1:1/none", [&](test_api::Reply) { ++ok; }, [&] { ++failed; });
    StepUntil([&] { return failed > 0; });
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(h.log.contains("Connection error!!!"));
    // With no failure callback there is no counter to watch, so the second log line marks the end
    // of the request. Calling an empty std::function would throw, so the client has to test it
    // first.
    client.Ask("http://127.0.0.1:1/none", [&](test_api::Reply) { ++ok; }, {});  // empty failure callback
    StepUntil([&] { return h.log.count("Connection error!!!") >= 2; });
    EXPECT_EQ(h.log.count("Connection error!!!"), 2u);

    // The switch is off just for the call to Ask and on again before any frame runs. The address
    // is a working route, so a request that had been sent or queued would show up as a reply or a
    // log line in the 60 frames that follow.
    nf::GameConstants::USE_ONLINE_SERVICES = 0;
    size_t before = h.log.texts().size();
    client.Ask(Url("/ok"), [&](test_api::Reply) { ++ok; }, [&] { ++failed; });
    nf::GameConstants::USE_ONLINE_SERVICES = 1;
    h.Step(60, 1.0f / 60);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(h.log.texts().size(), before) << "nothing is sent or logged while switched off";
}

}  // namespace
