/*
 * Connects web requests to coroutines and sorts a finished request into success, HTTP error status
 * or transfer failure.
 */
#include "engine/web/web_routines.hpp"

namespace nf::web {

std::shared_ptr<WebOperation> Wait(WebRequest request) { return std::make_shared<WebOperation>(std::move(request)); }

bool Succeeded(const WebRequest& r) { return r.isResponse() && r.status() >= 200 && r.status() < 300; }

std::string FailureText(const WebRequest& r) {
    if (!r.isDone() || Succeeded(r)) return {};
    // An HTTP error counts as a response and has no errorText, so status and address form the
    // message.
    if (r.isResponse()) return "HTTP " + std::to_string(r.status()) + " from " + r.url();
    return r.errorText();
}

Coroutine Await(WebRequest request, std::function<void(const WebRequest&)> onOutcome) {
    co_yield Wait(request);
    if (onOutcome) onOutcome(request);
}

}  // namespace nf::web
