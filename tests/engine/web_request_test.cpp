/*
 * Tests web requests against servers on the loopback address and against local files.
 * LoopbackServer answers proper HTTP and records what it received; RawServer sends fixed bytes,
 * for broken answers and for reading a request as it was sent. Requests are started on the test's
 * thread and finish only while it runs frames or pumps, so the tests send first, pump until the
 * handles are done and then check them. Servers work on their own threads, which is why their
 * records are guarded by a mutex.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/frame_hooks.hpp"
#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "engine/web/web_request.hpp"
#include "support/loopback_server.hpp"

namespace fs = std::filesystem;
using namespace nf::web;

namespace {

// Runs frames (only the PreUpdate hooks matter here) until pred holds or time runs out.
template <class Pred>
bool pumpFramesUntil(Pred pred, double seconds = 10) {
    // The predicate is tested before the first frame, so a condition that already holds runs no
    // frame at all. The steady clock keeps the limit right if the system time changes, and the
    // short sleep leaves the processor to the server threads.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        nf::FrameHooks::Run(nf::FramePhase::PreUpdate);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Takes copies of the handles. Copies share one request, so the caller's own handles show the
// outcome afterwards. An empty list counts as done.
bool pumpUntilDone(const std::vector<WebRequest>& rs, double seconds = 10) {
    return pumpFramesUntil([&] {
        return std::all_of(rs.begin(), rs.end(), [](const WebRequest& r) { return r.isDone(); });
    }, seconds);
}

// What the loopback server saw of one request.
struct Seen {
    // target is the address as sent, with its query still escaped, while params holds the decoded
    // values. A header that was not sent is recorded as an empty string.
    std::string method, target, body, contentType, token;
    std::multimap<std::string, std::string> params;
};

// An HTTP server with fixed routes for the tests. The /echo routes file each request under its
// X-Case header, so a test can send many at once and still find the record of a given one.
class LoopbackServer {
public:
    LoopbackServer() {
        httplib::Server& server = http_.server();
        // The routes keep their own copies of this lambda, so it may go out of scope with the
        // constructor. It captures just this, which is why http_ has to stop before the other
        // members are destroyed.
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            Seen s{req.method, req.target, req.body, req.get_header_value("Content-Type"),
                   req.get_header_value("cloudToken"), {}};
            for (const auto& p : req.params) s.params.insert(p);
            std::lock_guard lock(mutex_);
            // A request without the X-Case header is filed under the empty name, and a repeated
            // name replaces the earlier record. One test uses the empty name to show that a
            // refused request never arrived.
            seen_[req.get_header_value("X-Case")] = s;
            res.set_content("{\"ok\":true,\"method\":\"" + req.method + "\"}", "application/json");
        };
        server.Get("/echo", record);
        server.Post("/echo", record);
        server.Put("/echo", record);
        server.Delete("/echo", record);
        server.Get("/status/500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server broke", "text/plain");
        });
        server.Get("/status/404", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.Get("/bytes/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            size_t n = std::stoul(req.matches[1]);
            std::string body(n, '\0');
            // A pattern that depends on the position, so lost or shifted bytes are noticed. Byte 1
            // is 1 * 7 + 3 = 10, and the cast wraps larger values at 256.
            for (size_t i = 0; i < n; ++i) body[i] = static_cast<char>(i * 7 + 3);
            res.set_content(body, "application/octet-stream");
        });
        server.Get("/chunked/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            size_t n = std::stoul(req.matches[1]);
            // No Content-Length is sent here, so a client learns the size only as data comes in.
            // The provider runs after the handler has returned, hence n is captured by value. For
            // 10000 bytes it sends nine pieces of 1024 and a last one of 784.
            res.set_chunked_content_provider("text/plain", [n](size_t offset, httplib::DataSink& sink) {
                std::string chunk(std::min<size_t>(1024, n - offset), 'x');
                sink.write(chunk.data(), chunk.size());
                if (offset + chunk.size() >= n) sink.done();
                return true;
            });
        });
        server.Get("/text/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");  // compressed when asked
        });
        // Redirects to itself, so only the client's own limit on redirects ends the request.
        server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/file");
        });
        server.Get("/to-echo", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo"); });
        http_.Start();
    }
    std::string url(const std::string& path) const { return http_.url(path); }
    std::optional<Seen> seen(const std::string& caseName) {
        // Returns a copy made under the lock, since server threads may still be adding records to
        // the map.
        std::lock_guard lock(mutex_);
        auto it = seen_.find(caseName);
        if (it == seen_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::mutex mutex_;
    std::map<std::string, Seen> seen_;
    nf::test::HttpLoopback http_;   // last: it stops before the members its routes use go
};

// A bare TCP listener on 127.0.0.1. With a reply it accepts connections, reads the request
// and writes the reply as given (for hostile answers and for checking the raw request);
// without one it never accepts, so a client connects and then hears nothing.
class RawServer {
public:
    explicit RawServer(std::optional<std::string> reply) : reply_(std::move(reply)) {
        // These checks are EXPECT because gtest's ASSERT macros cannot be used in a constructor.
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which keeps parallel test runs apart.
        // getsockname reads the choice back for url().
        addr.sin_port = 0;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // The system completes connections for a listening socket even if accept is never called.
        // That is how a server without a reply lets clients connect and then stays silent.
        EXPECT_EQ(::listen(fd_, 8), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // The thread starts last, when the socket and port are set and the members it uses are
        // constructed.
        if (reply_) thread_ = std::thread([this] { serve(); });
    }
    ~RawServer() {
        // The order matters: the thread has to be told to stop and joined before the socket is
        // closed, or it could poll a closed descriptor. It looks at stop_ between connections, so
        // the join may have to wait for one in progress.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string lastRequest() {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    // Serves one connection at a time: reads a request, stores it, sends the reply and closes. It
    // reads through reply_, so it must run only when there is a reply.
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The wait ends after 20 ms at the latest, so the loop comes back to stop_ even if no
            // client connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string req;
            char buf[4096];
            // Reading stops when the request is complete, when the client closes, or after 2 s, so
            // an incomplete request cannot hold the thread for good.
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (std::chrono::steady_clock::now() < until) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0) {
                    // With the headers complete and 20 ms of silence, the request is taken as
                    // finished.
                    if (req.find("\r\n\r\n") != std::string::npos) break;
                    continue;
                }
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
                size_t end = req.find("\r\n\r\n");
                if (end != std::string::npos) {
                    size_t cl = req.find("Content-Length: ");
                    // 16 is the length of the searched text "Content-Length: ", so the number
                    // starts right behind it. Without the header no body is expected.
                    size_t want = cl == std::string::npos ? 0 : std::stoul(req.substr(cl + 16));
                    // The request is complete once it holds the headers, the four bytes of the
                    // blank line and the announced body.
                    if (req.size() >= end + 4 + want) break;
                }
            }
            {
                // Stored before the reply goes out, so a client that has its answer is certain to
                // find the request in lastRequest().
                std::lock_guard lock(mutex_);
                last_ = req;
            }
            size_t off = 0;
            while (off < reply_->size()) {
                // send may take just part of the data, so off keeps the place. MSG_NOSIGNAL turns
                // a client that has already hung up into an error return instead of a signal that
                // would end the test process. An empty reply skips the loop and simply closes the
                // connection.
                ssize_t n = ::send(c, reply_->data() + off, reply_->size() - off, MSG_NOSIGNAL);
                if (n <= 0) break;
                off += static_cast<size_t>(n);
            }
            ::shutdown(c, SHUT_RDWR);
            ::close(c);
        }
    }

    std::optional<std::string> reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::string last_;
};

int closedPort() { return nf::test::ClosedLoopbackPort(); }

// Works on a copy, so the request in the caller's table stays as it was.
Request withCase(Request q, const std::string& name) {
    q.SetHeader("X-Case", name);
    return q;
}

}  // namespace

TEST(WebQuery, EscapesValuesAndKeepsOrder) {
    // A space becomes %20, not the + of form encoding, and a + in the data is itself escaped so
    // that it cannot be read as a space.
    EXPECT_EQ(EscapeData("a b"), "a%20b");
    EXPECT_EQ(EscapeData("A-z_0.9~"), "A-z_0.9~");
    // Non-ASCII text is escaped byte by byte from its UTF-8 form, so one accented letter gives two
    // escapes.
    EXPECT_EQ(EscapeData("x&y=z/?#+\xC3\xA9"), "x%26y%3Dz%2F%3F%23%2B%C3%A9");
    EXPECT_EQ(AppendQuery("http://h/p", {{"os", "android"}, {"deviceId", "a b"}}),
              "http://h/p?os=android&deviceId=a%20b");
    // An address that already has a query is continued with &, and an empty list adds no question
    // mark.
    EXPECT_EQ(AppendQuery("http://h/p?x=1", {{"y", "2"}}), "http://h/p?x=1&y=2");
    EXPECT_EQ(AppendQuery("http://h/p", {}), "http://h/p");
    EXPECT_EQ(UnescapeData("a%20b%2e%2E"), "a b..");
    // Decoding fails as a whole on a cut-off escape, on digits that are not hexadecimal and on a
    // zero byte. No half-decoded text is returned.
    EXPECT_EQ(UnescapeData("bad%2"), std::nullopt);
    EXPECT_EQ(UnescapeData("bad%zz"), std::nullopt);
    EXPECT_EQ(UnescapeData("nul%00"), std::nullopt);
}

// Every kind of request, all sent in one frame, all finished while the test only runs frames.
TEST(WebHttp, MethodsBodiesAndHeadersReachTheServer) {
    LoopbackServer server;
    struct Case {
        const char* name;
        Request request;
        const char* method;
        const char* body;
        const char* contentType;
    };
    Request get;
    // get and the later requests set no method where the default GET is meant, and del has no
    // body, so the defaults of Request are covered too.
    get.url = AppendQuery(server.url("/echo"), {{"os", "android"}, {"deviceId", "a b"}});
    get.headers = {{"cloudToken", "tok-1"}};
    Request postJson;
    postJson.method = Method::Post;
    postJson.url = server.url("/echo");
    postJson.headers = {{"Content-Type", "text/plain"}, {"cloudToken", "tok-2"}};
    postJson.SetHeader("Content-Type", "application/json");  // replaces the caller's own
    postJson.body = R"({"feedback":{"userId":"u"}})";
    Request put;
    put.method = Method::Put;
    put.url = server.url("/echo");
    put.body = "put body \xC3\xA9";
    Request del;
    del.method = Method::Delete;
    del.url = server.url("/echo");
    Request redirected;
    redirected.url = server.url("/to-echo");
    std::vector<Case> cases = {
        {"get", get, "GET", "", ""},
        {"post-json", postJson, "POST", R"({"feedback":{"userId":"u"}})", "application/json"},
        {"put", put, "PUT", "put body \xC3\xA9", ""},
        {"delete", del, "DELETE", "", ""},
        {"redirected", redirected, "GET", "", ""},
    };
    // sent has the same order as cases, which lets the loop below use one index for both. The form
    // request is added behind them and is checked separately.
    std::vector<WebRequest> sent;
    for (auto& c : cases) sent.push_back(WebRequests::Send(withCase(c.request, c.name)));
    WebRequest form = PostForm(server.url("/echo"), {{"name", "a b"}, {"mail", "x@y.z"}}, {{"X-Case", "form"}});
    sent.push_back(form);
    for (const auto& r : sent) {
        EXPECT_FALSE(r.isDone());  // nothing completes inside Send
        EXPECT_FLOAT_EQ(r.progress(), 0.0f);
    }

    ASSERT_TRUE(pumpUntilDone(sent));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const WebRequest& r = sent[i];
        ASSERT_TRUE(r.isResponse()) << r.errorText();
        EXPECT_EQ(r.status(), 200);
        EXPECT_EQ(r.error(), WebError::None);
        EXPECT_EQ(r.text(), std::string("{\"ok\":true,\"method\":\"") + cases[i].method + "\"}");
        // The lookup ignores case: the server sent the name as Content-Type.
        EXPECT_EQ(r.header("content-type"), "application/json");
        EXPECT_FLOAT_EQ(r.progress(), 1.0f);
        // The redirected request is found under its name too, which shows that its headers went
        // along to the second address.
        auto seen = server.seen(cases[i].name);
        ASSERT_TRUE(seen.has_value());
        if (std::string(cases[i].name) == "redirected") {
            EXPECT_EQ(seen->target, "/echo");
        }
        EXPECT_EQ(seen->method, cases[i].method);
        EXPECT_EQ(seen->body, cases[i].body);
        EXPECT_EQ(seen->contentType, cases[i].contentType);
    }
    auto g = server.seen("get");
    ASSERT_TRUE(g);
    // The target still has the space as %20, while the parsed parameter is the plain text.
    // Together they show that the value was escaped exactly once.
    EXPECT_EQ(g->target, "/echo?os=android&deviceId=a%20b");
    EXPECT_EQ(g->params.find("deviceId")->second, "a b");
    EXPECT_EQ(g->token, "tok-1");
    EXPECT_EQ(server.seen("post-json")->token, "tok-2");
    auto f = server.seen("form");
    ASSERT_TRUE(f);
    // The form body uses the same escaping as a query: the space becomes %20 and @ becomes %40,
    // while the dot stays.
    EXPECT_EQ(f->body, "name=a%20b&mail=x%40y.z");
    EXPECT_EQ(f->contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(WebRequests::InFlight(), 0u);
}

// A GET may carry a body; the raw request shows it on the wire.
TEST(WebHttp, GetWithBodySendsTheBody) {
    // The reply announces its length of 2 and closes the connection, so the client knows at once
    // that the answer is complete.
    RawServer raw(std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"));
    Request q;
    q.url = raw.url("/callback");
    q.body = R"({"get_banner_ads":true})";
    q.SetHeader("Content-Type", "application/json;charset=utf-8");
    WebRequest r = WebRequests::Send(q);
    ASSERT_TRUE(pumpUntilDone({r}));
    ASSERT_TRUE(r.isResponse()) << r.errorText();
    EXPECT_EQ(r.text(), "ok");
    std::string wire = raw.lastRequest();
    // rfind with position 0 can match just at the start, so this checks the first line of the
    // request.
    EXPECT_EQ(wire.rfind("GET /callback HTTP/1.1\r\n", 0), 0u) << wire;
    EXPECT_NE(wire.find("Content-Type: application/json;charset=utf-8\r\n"), std::string::npos);
    EXPECT_NE(wire.find("Content-Length: 23\r\n"), std::string::npos);
    // The JSON is 23 bytes long, the same number as in Content-Length, and has to be the very end
    // of the request.
    EXPECT_EQ(wire.substr(wire.size() - 23), R"({"get_banner_ads":true})");
    // An Expect header would ask for an interim answer before the body is sent, and RawServer
    // gives none.
    EXPECT_EQ(wire.find("Expect:"), std::string::npos);
}

TEST(WebHttp, ErrorStatusesAreResponses) {
    LoopbackServer server;
    WebRequest e500 = Get(server.url("/status/500"));
    WebRequest e404 = Get(server.url("/status/404"));
    ASSERT_TRUE(pumpUntilDone({e500, e404}));
    ASSERT_TRUE(e500.isResponse());
    EXPECT_EQ(e500.status(), 500);
    EXPECT_EQ(e500.text(), "server broke");
    // isError tells that no answer came. A caller who cares about 404 or 500 has to look at
    // status() as well.
    EXPECT_FALSE(e500.isError());
    ASSERT_TRUE(e404.isResponse());
    EXPECT_EQ(e404.status(), 404);
    EXPECT_EQ(e404.text(), "no such page");
}

// Requests that get no answer, each with the reason callers can tell apart.
TEST(WebHttp, NoAnswerIsAnErrorWithItsReason) {
    LoopbackServer server;
    // Connects but never answers, so only the timeout of 0.3 s given in the table ends that
    // request.
    RawServer silent(std::nullopt);
    struct Case {
        const char* name;
        Request request;
        WebError error;
    };
    auto make = [](std::string url, double timeout = kDefaultTimeoutSeconds) {
        Request q;
        q.url = std::move(url);
        q.timeoutSeconds = timeout;
        return q;
    };
    // The address is a working route, so the line break inside the header value is the only reason
    // left for the refusal.
    Request badHeader = make(server.url("/echo"));
    badHeader.headers = {{"X-Evil", "a\r\nInjected: yes"}};
    std::vector<Case> cases = {
        {"refused", make("http://127.0.0.1:" + std::to_string(closedPort()) + "/"), WebError::Refused},
        {"silent server", make(silent.url(), 0.3), WebError::Timeout},
        {"redirect loop", make(server.url("/loop")), WebError::TooManyRedirects},
        {"redirect to ftp", make(server.url("/to-ftp")), WebError::UnsupportedScheme},
        {"ftp", make("ftp://127.0.0.1/x"), WebError::UnsupportedScheme},
        {"no scheme", make("just text"), WebError::UnsupportedScheme},
        {"header injection", badHeader, WebError::BadRequest},
        {"malformed", make("http://127.0.0.1:99999999/"), WebError::BadRequest},
    };
    std::vector<WebRequest> sent;
    for (auto& c : cases) sent.push_back(WebRequests::Send(c.request));
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(pumpUntilDone(sent));
    // The requests run side by side, and even the silent server is given up after 0.3 s. A limit
    // below the 10 s of the pump shows that none of them hangs until a long timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(sent[i].isError());
        EXPECT_FALSE(sent[i].isResponse());
        EXPECT_EQ(sent[i].error(), cases[i].error) << sent[i].errorText();
        // Without an answer the status is 0 and the body is empty, but there is a text that
        // explains the reason.
        EXPECT_EQ(sent[i].status(), 0);
        EXPECT_TRUE(sent[i].text().empty());
        EXPECT_FALSE(sent[i].errorText().empty());
    }
    // badHeader carries no X-Case, so had it been sent, /echo would have filed it under the empty
    // name.
    EXPECT_EQ(server.seen("").has_value(), false);  // the injected header never went out
}

TEST(WebHttp, BodiesOverTheCapAreRefused) {
    LoopbackServer server;
    auto capped = [&](const std::string& path, size_t cap) {
        Request q;
        q.url = server.url(path);
        q.maxResponseBytes = cap;
        return WebRequests::Send(q);
    };
    WebRequest announced = capped("/bytes/10000", 1000);  // Content-Length over the cap
    WebRequest streamed = capped("/chunked/10000", 1000); // no length, cut while streaming
    // The cap is inclusive: a body of exactly 1000 bytes passes a cap of 1000.
    WebRequest exact = capped("/bytes/1000", 1000);
    WebRequest streamedOk = capped("/chunked/3000", 4000);
    // The cap counts what the body inflates to, not what crossed the wire.
    WebRequest bomb = capped("/text/8000000", 1000000);
    // Inflates to exactly its cap and must pass, while the 8000000 bytes of the request before it
    // go past a cap of 1000000.
    WebRequest zipped = capped("/text/100000", 100000);
    ASSERT_TRUE(pumpUntilDone({announced, streamed, exact, streamedOk, bomb, zipped}));
    EXPECT_EQ(bomb.error(), WebError::TooLarge) << bomb.errorText();
    ASSERT_TRUE(zipped.isResponse()) << zipped.errorText();
    // Proof that the body did travel compressed; without it this case would test nothing beyond
    // the plain ones.
    EXPECT_TRUE(zipped.header("Content-Encoding").has_value());  // gzip or br, as the server picks
    EXPECT_EQ(zipped.text(), std::string(100000, 'x'));
    EXPECT_EQ(announced.error(), WebError::TooLarge) << announced.errorText();
    EXPECT_EQ(streamed.error(), WebError::TooLarge) << streamed.errorText();
    EXPECT_NE(streamed.errorText().find("over the limit of 1000 bytes"), std::string::npos);
    // The part that came in before the cut is dropped, so a caller never gets half a body.
    EXPECT_TRUE(streamed.bytes().empty());
    ASSERT_TRUE(exact.isResponse()) << exact.errorText();
    ASSERT_EQ(exact.bytes().size(), 1000u);
    // 999 * 7 + 3 = 6996, which wraps to 84 in a byte.
    EXPECT_EQ(exact.bytes()[999], static_cast<uint8_t>(999 * 7 + 3));
    ASSERT_TRUE(streamedOk.isResponse());
    EXPECT_EQ(streamedOk.text(), std::string(3000, 'x'));
}

// Answers that are not HTTP, or are HTTP gone wrong, end as errors; nothing crashes.
TEST(WebHttp, HostileAnswersGiveClearErrors) {
    const std::string hugeHeader = "HTTP/1.1 200 OK\r\nX-Big: " + std::string(300000, 'a') + "\r\n\r\n";
    // Announces 100 bytes and closes after 5, so the body is cut short.
    const std::string lies = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort";
    // A chunk starts with its size in hexadecimal, and ZZZ is not a number.
    const std::string badChunks = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nZZZ\r\nxx\r\n";
    const std::string badStatus = "HTTP/1.1 abc nope\r\n\r\n";
    // 5000 small headers come to about 59 KB together, far less than the single header of 300000
    // bytes above. The count alone must not make the answer fail.
    const std::string manyHeaders = [] {
        std::string s = "HTTP/1.1 200 OK\r\n";
        for (int i = 0; i < 5000; ++i) s += "X-H" + std::to_string(i) + ": v\r\n";
        return s + "Content-Length: 2\r\n\r\nok";
    }();
    struct Case {
        const char* name;
        std::string reply;
        bool response;
    };
    const Case cases[] = {
        {"garbage", "this is not http at all\r\n\r\n", false},
        {"nothing", "", false},
        {"huge header", hugeHeader, false},
        {"short body", lies, false},
        {"bad chunks", badChunks, false},
        {"bad status line", badStatus, false},
        {"many headers", manyHeaders, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, and it outlives the request because the pump finishes inside
        // the loop body.
        RawServer raw(c.reply);
        WebRequest r = Get(raw.url());
        ASSERT_TRUE(pumpUntilDone({r}));
        EXPECT_EQ(r.isResponse(), c.response) << r.errorText();
        if (!c.response) {
            EXPECT_EQ(r.error(), WebError::Network) << r.errorText();
            EXPECT_FALSE(r.errorText().empty());
        } else {
            EXPECT_EQ(r.text(), "ok");
            EXPECT_TRUE(r.header("X-H1"));
        }
    }
}

TEST(WebCallbacks, RunOnceInTheFrameTheOutcomeArrives) {
    LoopbackServer server;
    nf::LogCapture log;
    int calls = 0;
    std::vector<uint8_t> got;
    // The handle is dropped at once: the download still completes and calls back.
    Download(server.url("/bytes/64"), [&](const WebRequest& r) {
        ++calls;
        // The bytes are copied out, as no handle is kept that could give them later.
        got.assign(r.bytes().begin(), r.bytes().end());
    });
    WebRequest throwing = Get(server.url("/echo"));
    // The exception must not leave the pump. It is logged, and the other requests still have to
    // finish.
    throwing.onDone([](const WebRequest&) { throw std::runtime_error("boom"); });
    WebRequest chained;
    WebRequest first = Get(server.url("/echo"));
    // Sends from inside a callback, while the finished requests are being handed out. chained
    // stays an empty handle until then, so the wait below asks for valid() as well: an empty
    // handle already counts as done.
    first.onDone([&](const WebRequest&) { chained = Get(server.url("/status/404")); });
    WebRequest aborted = Get(server.url("/echo"));
    bool abortedCalled = false;
    aborted.onDone([&](const WebRequest&) { abortedCalled = true; });
    // Abort takes effect at once, without a frame, and the callback is not run for it.
    aborted.Abort();
    EXPECT_TRUE(aborted.isDone());
    EXPECT_EQ(aborted.error(), WebError::Aborted);

    ASSERT_TRUE(pumpFramesUntil([&] { return calls == 1 && throwing.isDone() && chained.valid() && chained.isDone(); }));
    ASSERT_EQ(got.size(), 64u);
    EXPECT_EQ(got[1], 10);
    EXPECT_EQ(chained.status(), 404);
    EXPECT_TRUE(log.contains("Web: a request callback failed: boom"));
    // More rounds after completion, to show that a callback is not run a second time.
    for (int i = 0; i < 5; ++i) WebRequests::Pump();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(abortedCalled);

    // A callback set after completion runs at once.
    int late = 0;
    first.onDone([&](const WebRequest&) { ++late; });
    EXPECT_EQ(late, 1);
    // Requests belong to the main thread; one made elsewhere is refused, not raced.
    WebRequest offThread;
    // The join comes before the handle is read, so the two threads do not touch it at the same
    // time.
    std::thread([&] { offThread = Get(server.url("/echo")); }).join();
    EXPECT_EQ(offThread.error(), WebError::BadRequest);
    EXPECT_TRUE(log.contains("Web: request made off the main thread, refused"));
    // An empty handle answers safely.
    WebRequest none;
    // An empty handle counts as done, so a loop that waits for isDone() cannot hang on it.
    EXPECT_TRUE(none.isDone());
    EXPECT_EQ(none.error(), WebError::BadRequest);
    EXPECT_TRUE(none.text().empty());
    EXPECT_EQ(WebRequests::InFlight(), 0u);
}

// Builds a small tree for reads of local files: content is the packaged content, data is an
// ordinary folder, and secret.txt lies beside both, where addresses with .. would lead. The
// process id in the name keeps parallel runs apart.
class WebLocal : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("NF_TEST_TMP");
        root_ = fs::path(tmp ? tmp : fs::temp_directory_path().string()) /
                ("web_local_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(root_);
        fs::create_directories(root_ / "content" / "songs");
        fs::create_directories(root_ / "data");
        // The length is given because the data holds a zero byte, at which a plain literal would
        // be cut off.
        write(root_ / "content" / "songs" / "a b.bin", std::string("\x01\x02\x00\x03", 4));
        write(root_ / "data" / "level.json", "{\"bpm\":120}");
        write(root_ / "secret.txt", "secret");
        savedContent_ = nf::files::ContentPath();
        nf::files::SetContentPath(root_ / "content");
    }
    void TearDown() override {
        nf::files::SetContentPath(savedContent_);
        fs::remove_all(root_);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read right after. Binary mode keeps the bytes as they are.
    static void write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

    fs::path root_, savedContent_;
};

TEST_F(WebLocal, FileAndPackagedAddressesReadLocalFiles) {
    const std::string data = "file://" + (root_ / "data").string();
    // No such package exists here. The part before !/assets/ only marks the address as packaged,
    // and what follows is looked up in the content path.
    const std::string jar = "jar:file:///data/app/base.apk!/assets/";
    struct Case {
        std::string url;
        WebError error;
        std::string body;
    };
    // Escapes are decoded before the path is checked, so %2e%2e is refused just like a plain ..
    // would be. The scheme may be in capitals, localhost is the one host name accepted, and a
    // space works both escaped and plain. A missing file and a folder give different errors, so
    // callers can tell them apart.
    const Case cases[] = {
        {data + "/level.json", WebError::None, "{\"bpm\":120}"},
        {"file://localhost" + (root_ / "data").string() + "/level.json", WebError::None, "{\"bpm\":120}"},
        {"FILE://" + (root_ / "data").string() + "//level.json", WebError::None, "{\"bpm\":120}"},
        {jar + "songs/a%20b.bin", WebError::None, std::string("\x01\x02\x00\x03", 4)},
        {jar + "songs/a b.bin", WebError::None, std::string("\x01\x02\x00\x03", 4)},
        {data + "/missing.json", WebError::NotFound, ""},
        {data, WebError::FileError, ""},  // a folder
        {data + "/../secret.txt", WebError::BadRequest, ""},
        {data + "/%2e%2e/secret.txt", WebError::BadRequest, ""},
        {jar + "../secret.txt", WebError::BadRequest, ""},
        {jar + "songs/%2E%2E/../../secret.txt", WebError::BadRequest, ""},
        {jar + "/etc/passwd", WebError::BadRequest, ""},
        {jar + "songs/a%00.bin", WebError::BadRequest, ""},
        {"jar:file:///base.apk!/lib/x.so", WebError::BadRequest, ""},
        {"jar:http://host/x.jar!/assets/a", WebError::BadRequest, ""},
        {"file:relative/path", WebError::BadRequest, ""},
        {"file://host/etc/passwd", WebError::BadRequest, ""},
    };
    std::vector<WebRequest> sent;
    for (const auto& c : cases) sent.push_back(Get(c.url));
    for (const auto& r : sent) EXPECT_FALSE(r.isDone());
    nf::FrameHooks::Run(nf::FramePhase::PreUpdate);  // one frame serves every local read
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        const WebRequest& r = sent[i];
        ASSERT_TRUE(r.isDone());
        EXPECT_EQ(r.error(), cases[i].error) << r.errorText();
        EXPECT_EQ(r.isResponse(), cases[i].error == WebError::None);
        // There is no server to give a status, so a successful local read reports 200 and a failed
        // one 0.
        EXPECT_EQ(r.status(), cases[i].error == WebError::None ? 200 : 0);
        EXPECT_EQ(r.text(), cases[i].body);
    }
}

TEST_F(WebLocal, LocalFilesOverTheCapAreRefused) {
    write(root_ / "content" / "big.bin", std::string(5000, 'b'));
    Request q;
    q.url = "jar:file:///x.apk!/assets/big.bin";
    q.maxResponseBytes = 4096;
    WebRequest big = WebRequests::Send(q);
    int calls = 0;
    WebRequest ok = Download("jar:file:///x.apk!/assets/big.bin", [&](const WebRequest& r) {
        // A wrong size adds 100, so a total of 1 shows both that the callback ran once and that it
        // got the complete file.
        calls += r.bytes().size() == 5000 ? 1 : 100;
    });
    // One Pump is enough here, as local reads finish in the first round after Send.
    WebRequests::Pump();
    EXPECT_EQ(big.error(), WebError::TooLarge);
    EXPECT_TRUE(ok.isResponse());
    EXPECT_EQ(calls, 1);
}
