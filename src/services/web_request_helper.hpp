#pragma once
// Request routines for the backend clients. Every routine does the same three things: it
// yields the transfer so the runner waits until it is over, then yields exactly one outcome
// (as a YieldValue holding a WebRequestResult or a WebRequestError), then ends.
// Only a transfer that fails to reach the server is an error ("Connection error!!!"); a
// reply with an error status is a result like any other.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/routine.hpp"
#include "engine/web/web_request.hpp"

namespace nf {

struct WebRequestResult {
    std::string text;
    std::vector<uint8_t> bytes;
    long status = 0;
    // The response text (written to the log).
    const std::string& GetResponseText() const;
};

struct WebRequestError {
    std::string message;
};

class IWebRequestHelper {
public:
    virtual ~IWebRequestHelper() = default;
    // GET url?key=value&... (values escaped as URI data, keys as given).
    virtual Coroutine GetRequest(std::string url, web::Pairs headers, web::Pairs queries) = 0;
    // POST of JSON text sent as ASCII (other characters become '?'), Content-Type application/json.
    virtual Coroutine PostJsonRequest(std::string url, std::string jsonText, web::Pairs headers) = 0;
};

class WebRequestHelper : public IWebRequestHelper {
public:
    Coroutine GetRequest(std::string url, web::Pairs headers, web::Pairs queries) override;
    Coroutine PostJsonRequest(std::string url, std::string jsonText, web::Pairs headers) override;

    // The routine that waits for a sent request and yields its outcome.
    static Coroutine Await(web::WebRequest request);
};

}  // namespace nf
