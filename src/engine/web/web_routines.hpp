#pragma once
// Web requests inside routines.
//
// Wait for a request and read it afterwards (the handle is shared, so it reads the outcome):
//
//   nf::Coroutine LoadNews(std::string url) {
//       nf::web::WebRequest r = nf::web::Get(url);
//       co_yield nf::web::Wait(r);                       // resumes in the routine phase of
//       if (nf::web::Succeeded(r)) Show(r.text());       // the frame whose pump finished it
//       else nf::Debug::LogWarning("news: " + nf::web::FailureText(r));
//   }
//
// Or the two steps in one nested routine: it yields "wait for the transfer", then hands the
// one outcome to a callback (connection errors and HTTP error statuses included: check with
// Succeeded):
//
//   co_yield nf::web::Await(nf::web::Get(url), [this](const nf::web::WebRequest& r) { ... });
//
// A routine may also step it by hand and re-yield its waits:
//   nf::Coroutine inner = nf::web::Await(nf::web::Get(url), onOutcome);
//   while (inner.MoveNext()) co_yield inner.Current();
//
// Transfers advance in the PreUpdate frame hook (WebRequests::Pump), so a test only steps
// frames. A routine stopped while waiting (owner destroyed or deactivated) never runs its
// callback; the transfer still completes (drop it with WebRequest::Abort if it matters).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.hpp"
#include "engine/web/web_request.hpp"

namespace nf::web {

// An AsyncOperation view of a request: done with the request, progress of its body.
// AsyncOperation::completed is not used (a request has one onDone callback of its own).
class WebOperation final : public AsyncOperation {
public:
    explicit WebOperation(WebRequest request) : request_(std::move(request)) {}
    bool isDone() const override { return request_.isDone(); }
    float progress() const override { return request_.progress(); }
    const WebRequest& request() const { return request_; }

private:
    WebRequest request_;
};

// `co_yield nf::web::Wait(request);`
std::shared_ptr<WebOperation> Wait(WebRequest request);

// True for a finished request that got an HTTP answer with a 2xx status (or a served local
// file).
bool Succeeded(const WebRequest& request);

// Why a finished request did not succeed, for logs: the transfer error text ("connection
// refused: ... (url)") or "HTTP 404 from <url>". Empty when it succeeded or is still running.
std::string FailureText(const WebRequest& request);

// Yields the wait for the transfer, then calls onOutcome once with the finished request.
// An exception from onOutcome ends the routine with an error log, as in any routine.
Coroutine Await(WebRequest request, std::function<void(const WebRequest&)> onOutcome);

}  // namespace nf::web
