#pragma once
// Web requests, stepped once per frame on the main thread.
//
//   nf::web::WebRequest r = nf::web::Get(nf::web::AppendQuery(url, {{"os", "android"}}));
//   ... later frames ...
//   if (r.isDone()) {
//       if (r.isResponse()) use(r.status(), r.text());   // any status, 500 included
//       else Debug::LogError(r.errorText());            // no answer: refused, DNS, time-out...
//   }
//
// - Transfers run on the libcurl multi interface. WebRequests::Pump() steps them; it is
//   registered as a PreUpdate frame hook on the first request, so game code only waits
//   (a routine yields nf::web::Wait(r), see web_routines.hpp; asset downloads are in
//   web_download.hpp). Tests may call Pump() themselves.
//   No thread of ours; callbacks run inside Pump, on the main thread.
// - Schemes: http and https (also for redirects, at most kMaxRedirects), file:// (an
//   absolute local path; any ".." segment is refused) and packaged-asset addresses
//   "jar:file://<anything>!/assets/<path>", which read <path> from the content folder
//   (nf::files::ContentPath(), joined with JoinRooted). Local files are served through the
//   same interface, completing on the next Pump with status 200.
// - Time-out: kDefaultTimeoutSeconds (30 s) for the whole transfer, settable per request
//   (0 or less: none). Response cap: kDefaultMaxResponseBytes (64 MiB), settable; a bigger
//   body (announced or streamed, after decompression) ends the request with TooLarge.
// - Outcome: isResponse() once any HTTP answer arrived (status kept: 404 and 500 are
//   responses), else error() says why there is none (Refused, Dns, Timeout, TooLarge, ...).
// - A handle may be dropped while the request runs; the transfer still completes and its
//   onDone callback (if any) still runs. Abort() ends it at once (error Aborted, no callback).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nf::web {

inline constexpr double kDefaultTimeoutSeconds = 30.0;
inline constexpr double kDefaultDownloadTimeoutSeconds = 120.0;
inline constexpr size_t kDefaultMaxResponseBytes = 64u * 1024u * 1024u;
inline constexpr int kMaxRedirects = 5;

enum class Method { Get, Post, Put, Delete };

// Name/value pairs kept in the order given.
using Pairs = std::vector<std::pair<std::string, std::string>>;

enum class WebError {
    None,
    BadRequest,         // malformed address, header with a line break, refused local path
    UnsupportedScheme,  // anything but http, https, file, jar:file (also on redirects)
    Refused,            // could not connect (refused, unreachable)
    Dns,                // host name not found
    Timeout,
    TooLarge,           // response over the cap
    TooManyRedirects,
    Tls,                // certificate or TLS failure
    NotFound,           // local file missing
    FileError,          // local file unreadable
    Network,            // any other transfer failure (bad answer, reset connection, ...)
    Aborted,
};
const char* ToString(WebError e);

struct Request {
    Method method = Method::Get;
    std::string url;
    Pairs headers;
    std::optional<std::string> body;  // sent when set, whatever the method (GET too)
    double timeoutSeconds = kDefaultTimeoutSeconds;
    size_t maxResponseBytes = kDefaultMaxResponseBytes;
    int maxRedirects = kMaxRedirects;

    // Sets a header, replacing one of the same name (any letter case).
    Request& SetHeader(std::string name, std::string value);
};

namespace detail {
struct State;
}

class WebRequest {
public:
    using Callback = std::function<void(const WebRequest&)>;

    WebRequest() = default;  // an empty handle: valid() false, isDone() true, error BadRequest

    bool valid() const { return state_ != nullptr; }
    bool isDone() const;
    float progress() const;  // 0..1 of the body (0 while the size is unknown), 1 when done
    bool isResponse() const;
    bool isError() const { return isDone() && !isResponse(); }
    WebError error() const;
    const std::string& errorText() const;  // empty for responses
    long status() const;                   // 0 without a response
    const std::string& text() const;       // the body as received
    std::span<const uint8_t> bytes() const;
    std::optional<std::string> header(std::string_view name) const;  // response header
    const std::string& url() const;

    // Runs once, inside the Pump that completes the request (at once if already done).
    // One callback per request; a later call replaces an earlier one.
    void onDone(Callback cb) const;
    void Abort() const;

    explicit WebRequest(std::shared_ptr<detail::State> s) : state_(std::move(s)) {}

private:
    std::shared_ptr<detail::State> state_;
};

class WebRequests {
public:
    static WebRequest Send(Request request);
    // Steps every transfer, completes local reads, then runs the callbacks of the requests
    // that finished. Safe to call when idle; a callback calling Pump does nothing.
    static void Pump();
    static size_t InFlight();
    static void AbortAll();
};

WebRequest Get(std::string url, Pairs headers = {});
// POST of a JSON text; Content-Type "application/json" is set after the caller's headers.
WebRequest PostJson(std::string url, std::string json, Pairs headers = {});
// POST of fields as application/x-www-form-urlencoded.
WebRequest PostForm(std::string url, const Pairs& fields, Pairs headers = {});
WebRequest Put(std::string url, std::string body, Pairs headers = {});
// GET for bytes (textures, audio clips) with the longer download time-out.
WebRequest Download(std::string url, WebRequest::Callback onDone = {});

// RFC 3986 percent-encoding of everything but unreserved characters ("a b" -> "a%20b").
std::string EscapeData(std::string_view text);
// "%41" -> "A"; nullopt for a broken escape or an encoded NUL.
std::optional<std::string> UnescapeData(std::string_view text);
// "k1=v1&k2=v2", keys and values escaped, in the given order.
std::string BuildQuery(const Pairs& query);
// url + "?" + BuildQuery (or "&" when url already has a query); url unchanged when empty.
std::string AppendQuery(std::string url, const Pairs& query);

}  // namespace nf::web
