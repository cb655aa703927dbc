/*
 * Runs HTTP transfers through a curl multi handle and serves file: and jar: addresses from disk,
 * all on one thread and without blocking on the network. Send files a request under transfers or
 * pending; Pump, hooked into the frame, advances them, moves the completed ones to finished and
 * runs their callbacks last. WebRequest is a thin handle on a shared State, which the registry's
 * lists and the curl callbacks also use. Results stay hidden behind the done flag until Pump or an
 * abort sets it, so early failures surface in the same way as late ones.
 */
#include "engine/web/web_request.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "engine/core/frame_hooks.hpp"
#include "engine/core/log.hpp"
#include "engine/store/files.hpp"

namespace nf::web {

namespace fs = std::filesystem;

namespace detail {

// Everything known about one request, shared by its handles and the registry. Curl keeps raw
// pointers into it (the error buffer, the callback data, the request body), so it must stay alive
// and in place until releaseCurl has run.
struct State {
    Request spec;
    bool local = false;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};

    bool done = false;
    // True when an answer arrived, whatever its HTTP status: a 404 has response true and error
    // None.
    bool response = false;
    // Set by onBody when it stops a transfer, so that mapCurl can tell the size limit from other
    // write errors.
    bool tooLarge = false;
    WebError error = WebError::None;
    std::string errorText;
    long status = 0;
    std::string body;
    Pairs responseHeaders;
    size_t responseHeaderBytes = 0;
    int64_t expected = -1;  // announced body size
    int64_t received = 0;
    WebRequest::Callback onDone;
};

}  // namespace detail

using detail::State;

namespace {

constexpr size_t kMaxResponseHeaderBytes = 64 * 1024;
constexpr size_t kMaxResponseHeaders = 200;

// A request waits in transfers or pending until Pump moves it to finished. The lists share
// ownership, so a transfer goes on even when the caller drops its handle.
struct Registry {
    ~Registry() {
        // Transfers still running when the program ends are dropped quietly. Their callbacks
        // go first: one may hold what holds its request (a download operation).
        for (auto* list : {&transfers, &pending, &finished})
            for (auto& t : *list) t->onDone = nullptr;
        // Curl wants this order: take the easy handle out of the multi handle, clean it up, free
        // the header list it pointed to, and clean up the multi handle last.
        for (auto& t : transfers) {
            if (t->easy) {
                curl_multi_remove_handle(multi, t->easy);
                curl_easy_cleanup(t->easy);
                t->easy = nullptr;
            }
            if (t->headerList) curl_slist_free_all(t->headerList);
            t->headerList = nullptr;
        }
        if (multi) curl_multi_cleanup(multi);
    }
    // Fixed when registry() first runs, so the first use of this code has to come from the main
    // thread.
    std::thread::id owner = std::this_thread::get_id();  // the main thread
    CURLM* multi = nullptr;
    bool curlReady = false;
    bool curlFailed = false;
    int hookId = 0;
    bool pumping = false;
    std::vector<std::shared_ptr<State>> transfers;  // in curl
    std::vector<std::shared_ptr<State>> pending;    // local reads and early failures
    std::vector<std::shared_ptr<State>> finished;   // callbacks still to run
};

Registry& registry() {
    static Registry r;
    return r;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Starts curl on the first HTTP request. A failure is remembered, so it is logged once and later
// requests fail at once instead of trying again.
bool ensureCurl() {
    Registry& r = registry();
    if (r.curlReady) return true;
    if (r.curlFailed) return false;
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK || !(r.multi = curl_multi_init())) {
        r.curlFailed = true;
        Debug::LogError("Web: could not start the HTTP client");
        return false;
    }
    r.curlReady = true;
    return true;
}

// Registers the frame hook on the first Send; hookId 0 means not yet registered.
void ensureHook() {
    Registry& r = registry();
    if (r.hookId == 0) r.hookId = FrameHooks::Add(FramePhase::PreUpdate, [] { WebRequests::Pump(); });
}

// Puts the state into its failed form and drops any partial body. The text gets the error's name
// in front, for example "file not found: no file at /a/b.wav". It also sets done, which Send takes
// back for failures that Pump is to report.
void fail(State& s, WebError e, std::string text) {
    s.done = true;
    s.response = false;
    s.error = e;
    s.errorText = std::string(ToString(e)) + ": " + text;
    s.body.clear();
    s.status = 0;
}

// The header list goes after the easy handle because curl uses the list without copying it. The
// pointers are cleared, so a second call does nothing.
void releaseCurl(State& s) {
    if (s.easy) {
        curl_multi_remove_handle(registry().multi, s.easy);
        curl_easy_cleanup(s.easy);
        s.easy = nullptr;
    }
    if (s.headerList) {
        curl_slist_free_all(s.headerList);
        s.headerList = nullptr;
    }
}

// ---- local files ----------------------------------------------------------------------

void serveFile(State& s, const fs::path& path) {
    // The error_code overloads report trouble through ec instead of throwing out of Pump.
    std::error_code ec;
    auto st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        fail(s, WebError::NotFound, "no file at " + path.string());
        return;
    }
    if (!fs::is_regular_file(st)) {
        fail(s, WebError::FileError, "not a file: " + path.string());
        return;
    }
    auto size = fs::file_size(path, ec);
    if (ec) {
        fail(s, WebError::FileError, "cannot read " + path.string());
        return;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > s.spec.maxResponseBytes) {
        fail(s, WebError::TooLarge, std::to_string(size) + " bytes in " + path.string() + ", over the limit of " +
                                        std::to_string(s.spec.maxResponseBytes));
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string body(static_cast<size_t>(size), '\0');
    if (!in || !in.read(body.data(), static_cast<std::streamsize>(size))) {
        fail(s, WebError::FileError, "cannot read " + path.string());
        return;
    }
    s.body = std::move(body);
    // A file that was read looks like an HTTP answer with status 200, so callers need no separate
    // path for local addresses. An empty file is a success with an empty body.
    s.done = true;
    s.response = true;
    s.status = 200;
    s.expected = s.received = static_cast<int64_t>(size);
}

// Resolves a file:// or jar:file:// address to a local path, or explains why not.
std::optional<fs::path> localPath(std::string_view url, std::string& why) {
    // Only the start is lowered, enough to compare the nine characters of "jar:file:"; the path
    // itself keeps its case.
    std::string low = lower(url.substr(0, std::min<size_t>(url.size(), 12)));
    if (low.rfind("jar:", 0) == 0) {
        if (low.rfind("jar:file:", 0) != 0) {
            why = "only jar:file: addresses are served";
            return std::nullopt;
        }
        size_t bang = url.find("!/");
        if (bang == std::string_view::npos) {
            why = "no \"!/\" in the packaged address";
            return std::nullopt;
        }
        std::string_view inner = url.substr(bang + 2);
        constexpr std::string_view kAssets = "assets/";
        if (inner.substr(0, kAssets.size()) != kAssets) {
            why = "packaged address outside assets/";
            return std::nullopt;
        }
        auto rel = UnescapeData(inner.substr(kAssets.size()));
        if (!rel) {
            why = "broken escape in the address";
            return std::nullopt;
        }
        auto path = files::JoinRooted(files::ContentPath(), *rel);
        if (!path) {
            why = "refused packaged path \"" + *rel + "\"";
            return std::nullopt;
        }
        return path;
    }
    // file://[localhost]/abs/path
    std::string_view rest = url.substr(5);  // after "file:"
    if (rest.substr(0, 2) != "//") {
        why = "file address without \"//\"";
        return std::nullopt;
    }
    rest.remove_prefix(2);
    if (lower(rest.substr(0, 9)) == "localhost") rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') {
        why = "file address without an absolute path";
        return std::nullopt;
    }
    auto decoded = UnescapeData(rest);
    if (!decoded) {
        why = "broken escape in the address";
        return std::nullopt;
    }
    // The segments are checked after unescaping, so "%2E%2E" is caught like "..". Whole segments
    // are compared: "/a/../b" is refused, "/a..b" is accepted.
    std::string_view p = *decoded;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        if (p.substr(start, end - start) == "..") {
            why = "refused path with \"..\": " + *decoded;
            return std::nullopt;
        }
        start = end + 1;
    }
    // The loop above splits at "/" only, while Windows also takes a backslash as a separator.
    if (p.find('\\') != std::string_view::npos) {
        why = "refused path with a backslash";
        return std::nullopt;
    }
    return fs::path(*decoded);
}

// ---- curl callbacks -------------------------------------------------------------------

size_t onBody(char* data, size_t size, size_t count, void* user) {
    // Curl calls this for each piece of the body as it comes in; returning anything but n makes it
    // stop with CURLE_WRITE_ERROR.
    State& s = *static_cast<State*>(user);
    size_t n = size * count;
    // Counts bytes after decompression, so a small compressed answer cannot grow past the limit
    // either.
    if (s.body.size() + n > s.spec.maxResponseBytes) {
        s.tooLarge = true;
        return 0;  // aborts the transfer
    }
    s.body.append(data, n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    // Called once per header line. The return value must be n even for lines that are skipped, or
    // curl ends the transfer.
    State& s = *static_cast<State*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.substr(0, 5) == "HTTP/") {  // a new response (after a redirect or 100)
        // Only the headers of the last response are kept, and the limits start afresh with it.
        s.responseHeaders.clear();
        s.responseHeaderBytes = 0;
        return n;
    }
    size_t colon = line.find(':');
    // Lines without a colon carry no header, such as the blank one that closes the block.
    if (colon == std::string_view::npos) return n;
    if (s.responseHeaders.size() >= kMaxResponseHeaders || s.responseHeaderBytes + line.size() > kMaxResponseHeaderBytes)
        return n;  // keep the first ones; the transfer goes on
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    s.responseHeaders.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    s.responseHeaderBytes += line.size();
    return n;
}

int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    State& s = *static_cast<State*>(user);
    // Curl reports a total of 0 while the size is unknown; -1 then makes progress() stay at 0.
    s.expected = dltotal > 0 ? static_cast<int64_t>(dltotal) : -1;
    s.received = static_cast<int64_t>(dlnow);
    return 0;
}

// Folds curl's many codes into the few that callers tell apart; codes not listed count as a
// network error.
WebError mapCurl(CURLcode c, bool tooLarge, const char* errbuf) {
    switch (c) {
        case CURLE_COULDNT_CONNECT: return WebError::Refused;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return WebError::Dns;
        case CURLE_OPERATION_TIMEDOUT: return WebError::Timeout;
        case CURLE_FILESIZE_EXCEEDED: return WebError::TooLarge;
        case CURLE_WRITE_ERROR: return tooLarge ? WebError::TooLarge : WebError::Network;
        case CURLE_TOO_MANY_REDIRECTS: return WebError::TooManyRedirects;
        case CURLE_UNSUPPORTED_PROTOCOL:
            // Also raised for answers that are not HTTP ("HTTP/0.9", bad versions).
            return std::string_view(errbuf).find("rotocol") != std::string_view::npos ? WebError::UnsupportedScheme
                                                                                      : WebError::Network;
        case CURLE_URL_MALFORMAT: return WebError::BadRequest;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR: return WebError::Tls;
        default: return WebError::Network;
    }
}

// A line break in a header would start another header line, and a zero byte would cut the text
// short when it is passed on as a C string.
bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos || s.find('\0') != std::string_view::npos; }

// Sets up the easy handle; on failure marks the state failed and returns false.
bool startCurl(const std::shared_ptr<State>& sp) {
    State& s = *sp;
    const Request& q = s.spec;
    // The headers are checked before any handle exists, so a refusal leaves nothing to release.
    for (const auto& [name, value] : q.headers) {
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos) {
            fail(s, WebError::BadRequest, "refused header \"" + name + "\"");
            return false;
        }
    }
    if (!ensureCurl()) {
        fail(s, WebError::Network, "HTTP client unavailable");
        return false;
    }
    s.easy = curl_easy_init();
    if (!s.easy) {
        fail(s, WebError::Network, "HTTP client unavailable");
        return false;
    }
    CURL* e = s.easy;
    curl_easy_setopt(e, CURLOPT_URL, q.url.c_str());
    // Lets Pump find the State again from the easy handle that curl reports as done.
    curl_easy_setopt(e, CURLOPT_PRIVATE, static_cast<void*>(&s));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errbuf);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same schemes, so a server cannot send a request on to a file:
    // address.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With no redirects allowed, a 302 comes back as the answer itself rather than as
    // TooManyRedirects.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, q.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, q.maxRedirects)));
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "notefall/" NF_VERSION);
    // Capped at one day, so 100000 seconds become 86400000 ms. Curl reads 0 as no time-out, so a
    // tiny positive value such as 0.0004 s, which truncates to 0, is raised to 1 ms.
    long timeoutMs = q.timeoutSeconds > 0 ? static_cast<long>(std::min(q.timeoutSeconds, 86400.0) * 1000.0) : 0L;
    if (q.timeoutSeconds > 0 && timeoutMs == 0) timeoutMs = 1;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Stops a transfer whose announced size is over the limit; onBody covers sizes that were not
    // announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(q.maxResponseBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, static_cast<void*>(&s));
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, static_cast<void*>(&s));
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, static_cast<void*>(&s));
    // Curl calls onProgress only when this is switched off.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

    bool hasContentType = false;
    for (const auto& [name, value] : q.headers) {
        // Curl takes "Name:" with nothing after it as an order to remove the header; "Name;" is
        // its form for sending one with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        s.headerList = curl_slist_append(s.headerList, line.c_str());
        if (equalsNoCase(name, "Content-Type")) hasContentType = true;
    }
    if (q.body) {
        // No invented content type and no 100-continue round trip.
        if (!hasContentType) s.headerList = curl_slist_append(s.headerList, "Content-Type:");
        s.headerList = curl_slist_append(s.headerList, "Expect:");
        // The size is given explicitly because the body may contain zero bytes. Curl does not copy
        // the data, so spec.body must stay unchanged during the transfer.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(q.body->size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, q.body->data());
    }
    // Setting post fields has already turned a request with a body into a POST, so the other
    // methods replace just the verb. A POST without a body needs an explicit length of 0.
    switch (q.method) {
        case Method::Get:
            if (q.body) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "GET");
            else curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case Method::Post:
            if (!q.body) {
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, "");
            }
            break;
        case Method::Put: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT"); break;
        case Method::Delete: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    }
    if (s.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.headerList);

    if (curl_multi_add_handle(registry().multi, e) != CURLM_OK) {
        releaseCurl(s);
        fail(s, WebError::Network, "could not start the transfer");
        return false;
    }
    return true;
}

// Any HTTP answer counts as a finished response here, error statuses included. The error text is
// built before releaseCurl, while the handle and its details are still at hand.
void finishCurl(State& s, CURLcode code) {
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
        s.status = status;
        s.response = true;
        s.done = true;
        s.received = static_cast<int64_t>(s.body.size());
    } else {
        WebError e = mapCurl(code, s.tooLarge, s.errbuf);
        std::string detail = s.errbuf[0] ? std::string(s.errbuf) : std::string(curl_easy_strerror(code));
        if (e == WebError::TooLarge)
            detail = "response over the limit of " + std::to_string(s.spec.maxResponseBytes) + " bytes";
        fail(s, e, detail + " (" + s.spec.url + ")");
    }
    releaseCurl(s);
}

// The callback is moved out before it runs, so it runs at most once and whatever it holds is
// released afterwards. That breaks the cycle of a callback owning the object that owns this
// request. Exceptions are logged, so the remaining callbacks of the same Pump still run.
void runCallback(const std::shared_ptr<State>& sp) {
    if (!sp->onDone) return;
    auto cb = std::move(sp->onDone);
    sp->onDone = nullptr;
    try {
        cb(WebRequest(sp));
    } catch (const std::exception& ex) {
        Debug::LogError(std::string("Web: a request callback failed: ") + ex.what());
    } catch (...) {
        Debug::LogError("Web: a request callback failed");
    }
}

}  // namespace

const char* ToString(WebError e) {
    switch (e) {
        case WebError::None: return "no error";
        case WebError::BadRequest: return "bad request";
        case WebError::UnsupportedScheme: return "unsupported address scheme";
        case WebError::Refused: return "connection refused";
        case WebError::Dns: return "host not found";
        case WebError::Timeout: return "timed out";
        case WebError::TooLarge: return "response too large";
        case WebError::TooManyRedirects: return "too many redirects";
        case WebError::Tls: return "secure connection failed";
        case WebError::NotFound: return "file not found";
        case WebError::FileError: return "file error";
        case WebError::Network: return "network error";
        case WebError::Aborted: return "aborted";
    }
    // Reached only for a value outside the enum.
    return "unknown error";
}

// Replaces headers of the same name whatever their case: a caller's "content-type" gives way to
// the one PostJson sets.
Request& Request::SetHeader(std::string name, std::string value) {
    std::erase_if(headers, [&](const auto& h) { return equalsNoCase(h.first, name); });
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

// ---- WebRequest -----------------------------------------------------------------------

namespace {
// Static strings, because the accessors return references that have to outlive the call.
const std::string& emptyText() {
    static const std::string s;
    return s;
}
const std::string& noRequestText() {
    static const std::string s = "bad request: no request";
    return s;
}
}  // namespace

// An empty handle counts as done, with error BadRequest, so code that waits on it does not wait
// forever.
bool WebRequest::isDone() const { return !state_ || state_->done; }

float WebRequest::progress() const {
    if (!state_ || state_->done) return 1.0f;
    if (state_->expected <= 0) return 0.0f;
    // 50 of 200 bytes give 0.25. The cap at 0.99 keeps 1 for requests that are really done, since
    // the last bytes may be in before Pump completes the request.
    return std::clamp(static_cast<float>(state_->received) / static_cast<float>(state_->expected), 0.0f, 0.99f);
}

bool WebRequest::isResponse() const { return state_ && state_->done && state_->response; }

WebError WebRequest::error() const {
    if (!state_) return WebError::BadRequest;
    // A failure that Send has already stored stays hidden until Pump marks the request done.
    return state_->done ? state_->error : WebError::None;
}

const std::string& WebRequest::errorText() const {
    if (!state_) return noRequestText();
    return state_->done ? state_->errorText : emptyText();
}

long WebRequest::status() const { return isResponse() ? state_->status : 0; }

const std::string& WebRequest::text() const { return isResponse() ? state_->body : emptyText(); }

// A view into the State's body, without a copy; it is valid only while something keeps that State
// alive.
std::span<const uint8_t> WebRequest::bytes() const {
    const std::string& b = text();
    return {reinterpret_cast<const uint8_t*>(b.data()), b.size()};
}

// When a header was sent several times, the last value wins.
std::optional<std::string> WebRequest::header(std::string_view name) const {
    if (!isResponse()) return std::nullopt;
    std::optional<std::string> out;
    for (const auto& [n, v] : state_->responseHeaders)
        if (equalsNoCase(n, name)) out = v;
    return out;
}

const std::string& WebRequest::url() const { return state_ ? state_->spec.url : emptyText(); }

void WebRequest::onDone(Callback cb) const {
    if (!state_) return;
    // There is room for one callback; a second call replaces the first.
    state_->onDone = std::move(cb);
    if (state_->done) {
        // Already complete: run now, unless the Pump that completed it is about to.
        Registry& r = registry();
        bool queued = std::any_of(r.finished.begin(), r.finished.end(), [&](const auto& f) { return f == state_; });
        if (!queued) runCallback(state_);
    }
}

// Ends the request on the spot and without its callback. A request that is already done keeps its
// result, and its callback if that is still to run.
void WebRequest::Abort() const {
    if (!state_ || state_->done) return;
    Registry& r = registry();
    releaseCurl(*state_);
    fail(*state_, WebError::Aborted, state_->spec.url);
    state_->onDone = nullptr;
    std::erase(r.transfers, state_);
    std::erase(r.pending, state_);
}

// ---- WebRequests ----------------------------------------------------------------------

WebRequest WebRequests::Send(Request request) {
    Registry& r = registry();
    auto s = std::make_shared<State>();
    s->spec = std::move(request);
    // Checked before the lists and curl are touched, since nothing here takes a lock. Such a
    // request comes back already done rather than on the next Pump.
    if (std::this_thread::get_id() != r.owner) {
        Debug::LogError("Web: request made off the main thread, refused: " + s->spec.url);
        fail(*s, WebError::BadRequest, "not on the main thread");
        return WebRequest(s);
    }
    ensureHook();
    const std::string& url = s->spec.url;
    size_t colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : lower(std::string_view(url).substr(0, colon));
    if (scheme == "http" || scheme == "https") {
        if (startCurl(s)) {
            r.transfers.push_back(s);
        } else {
            s->done = false;  // failed early: reported on the next Pump like the rest
            r.pending.push_back(s);
        }
    } else if (scheme == "file" || scheme == "jar") {
        s->local = true;
        r.pending.push_back(s);
    } else {
        fail(*s, WebError::UnsupportedScheme, "\"" + scheme + "\" in " + url);
        s->done = false;  // completes on the next Pump like every other request
        r.pending.push_back(s);
    }
    return WebRequest(s);
}

void WebRequests::Pump() {
    Registry& r = registry();
    // Does nothing when called from inside itself or from another thread.
    if (r.pumping || std::this_thread::get_id() != r.owner) return;
    r.pumping = true;

    // Local reads and requests that failed before reaching the network.
    std::vector<std::shared_ptr<State>> pending;
    pending.swap(r.pending);
    for (auto& s : pending) {
        if (s->local && !s->done) {
            std::string why;
            auto path = localPath(s->spec.url, why);
            if (path) serveFile(*s, *path);
            else fail(*s, WebError::BadRequest, why);
        }
        // Makes the outcome visible, including the errors that Send stored earlier.
        s->done = true;
        r.finished.push_back(s);
    }

    if (r.curlReady && !r.transfers.empty()) {
        int running = 0;
        // Moves whatever data is ready and returns without waiting; onHeader, onBody and
        // onProgress run inside this call.
        curl_multi_perform(r.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(r.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            State* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Copied now because msg is no longer valid once finishCurl removes the handle.
            CURLcode code = msg->data.result;
            auto it = std::find_if(r.transfers.begin(), r.transfers.end(), [&](const auto& p) { return p.get() == raw; });
            if (it == r.transfers.end()) continue;
            // Holds the State while it is in neither list.
            std::shared_ptr<State> s = *it;
            r.transfers.erase(it);
            finishCurl(*s, code);
            r.finished.push_back(s);
        }
    }

    // Callbacks last, so a callback may start new requests or read any finished one.
    std::vector<std::shared_ptr<State>> finished;
    finished.swap(r.finished);
    // Cleared before the callbacks, so one of them may call Pump itself; the nested call works on
    // fresh lists.
    r.pumping = false;
    for (auto& s : finished) runCallback(s);
}

// Finished requests whose callbacks are still to run are not counted.
size_t WebRequests::InFlight() {
    Registry& r = registry();
    return r.transfers.size() + r.pending.size();
}

void WebRequests::AbortAll() {
    Registry& r = registry();
    // Works on a copy because Abort erases from the lists being walked.
    auto all = r.transfers;
    all.insert(all.end(), r.pending.begin(), r.pending.end());
    for (auto& s : all) WebRequest(s).Abort();
    r.transfers.clear();
    r.pending.clear();
}

// ---- helpers --------------------------------------------------------------------------

WebRequest Get(std::string url, Pairs headers) {
    Request q;
    q.url = std::move(url);
    q.headers = std::move(headers);
    return WebRequests::Send(std::move(q));
}

WebRequest PostJson(std::string url, std::string json, Pairs headers) {
    Request q;
    q.method = Method::Post;
    q.url = std::move(url);
    q.headers = std::move(headers);
    q.SetHeader("Content-Type", "application/json");
    q.body = std::move(json);
    return WebRequests::Send(std::move(q));
}

WebRequest PostForm(std::string url, const Pairs& fields, Pairs headers) {
    Request q;
    q.method = Method::Post;
    q.url = std::move(url);
    q.headers = std::move(headers);
    q.SetHeader("Content-Type", "application/x-www-form-urlencoded");
    // The fields { "a", "1 2" } and { "b", "x&y" } become "a=1%202&b=x%26y".
    q.body = BuildQuery(fields);
    return WebRequests::Send(std::move(q));
}

WebRequest Put(std::string url, std::string body, Pairs headers) {
    Request q;
    q.method = Method::Put;
    q.url = std::move(url);
    q.headers = std::move(headers);
    q.body = std::move(body);
    return WebRequests::Send(std::move(q));
}

WebRequest Download(std::string url, WebRequest::Callback onDone) {
    Request q;
    q.url = std::move(url);
    q.timeoutSeconds = kDefaultDownloadTimeoutSeconds;
    WebRequest r = WebRequests::Send(std::move(q));
    // Attaching the callback after Send loses nothing: completion comes from a later Pump, and
    // onDone runs it at once if the request is already done.
    if (onDone) r.onDone(std::move(onDone));
    return r;
}

// Works byte by byte, so a UTF-8 character becomes several escapes. A space is 0x20: its high half
// gives 2 and its low half 0, hence "%20".
std::string EscapeData(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Strict: a cut-off or non-hex escape fails the whole text. "%41" gives 4 * 16 + 1 = 65, which is
// "A". A "+" stays a plus and is not read as a space.
std::optional<std::string> UnescapeData(std::string_view text) {
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        char c = static_cast<char>(hi * 16 + lo);
        // A zero byte would end the text early wherever it is used as a C string, such as a file
        // path.
        if (c == '\0') return std::nullopt;
        out.push_back(c);
        i += 2;
    }
    return out;
}

std::string BuildQuery(const Pairs& query) {
    std::string out;
    for (const auto& [k, v] : query) {
        if (!out.empty()) out.push_back('&');
        out += EscapeData(k);
        out.push_back('=');
        out += EscapeData(v);
    }
    return out;
}

std::string AppendQuery(std::string url, const Pairs& query) {
    if (query.empty()) return url;
    url.push_back(url.find('?') == std::string::npos ? '?' : '&');
    url += BuildQuery(query);
    return url;
}

}  // namespace nf::web
