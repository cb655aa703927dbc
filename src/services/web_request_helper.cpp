/*
 * Wraps web transfers as routines that wait for the end and then yield one outcome. GetRequest and
 * PostJsonRequest send the request themselves, while Await takes one that was already sent;
 * OutcomeOf turns the finished request into the value for each of them.
 */
#include "services/web_request_helper.hpp"

#include "engine/core/log.hpp"
#include "engine/text/text_format.hpp"

namespace nf {

// Each call logs the whole text again; reading the field directly logs nothing.
const std::string& WebRequestResult::GetResponseText() const {
    Debug::Log(text);
    return text;
}

namespace {

// Call it only after isDone. Text and bytes are copied, so the result does not depend on the
// request living on.
YieldValue OutcomeOf(const web::WebRequest& request) {
    if (request.isResponse()) {
        WebRequestResult r;
        r.text = request.text();
        r.bytes.assign(request.bytes().begin(), request.bytes().end());
        r.status = request.status();
        return YieldValue{std::move(r)};
    }
    return YieldValue{WebRequestError{"Connection error!!!"}};
}

}  // namespace

Coroutine WebRequestHelper::Await(web::WebRequest request) {
    std::function<bool()> done = [request] { return request.isDone(); };
    co_yield WaitUntil{done};
    YieldValue outcome = OutcomeOf(request);
    co_yield std::move(outcome);
}

// The routines are lazy: nothing is logged or sent before their first step.
Coroutine WebRequestHelper::GetRequest(std::string url, web::Pairs headers, web::Pairs queries) {
    std::string address = std::move(url);
    // The log names the query's keys, never its values (device ids and the like).
    std::string logged = address;
    if (!queries.empty()) {
        address += "?";
        logged += "?";
        // The pairs id=a&b and v=2 give "?id=a%26b&v=2", logged as "?id=...&v=...".
        for (size_t i = 0; i < queries.size(); ++i) {
            if (i) address += "&", logged += "&";
            address += queries[i].first + "=" + web::EscapeData(queries[i].second);
            logged += queries[i].first + "=...";
        }
    }
    Debug::Log(logged);
    web::WebRequest request = web::Get(address, std::move(headers));
    std::function<bool()> done = [request] { return request.isDone(); };
    co_yield WaitUntil{done};
    YieldValue outcome = OutcomeOf(request);
    co_yield std::move(outcome);
}

Coroutine WebRequestHelper::PostJsonRequest(std::string url, std::string jsonText, web::Pairs headers) {
    // Logged first, because the call below moves url away.
    Debug::Log(url);
    web::WebRequest request = web::PostJson(std::move(url), text::ToAscii(jsonText), std::move(headers));
    std::function<bool()> done = [request] { return request.isDone(); };
    co_yield WaitUntil{done};
    YieldValue outcome = OutcomeOf(request);
    co_yield std::move(outcome);
}

}  // namespace nf
