#include "services/web_request_helper.hpp"

#include "engine/core/log.hpp"
#include "engine/text/text_format.hpp"

namespace nf {

const std::string& WebRequestResult::GetResponseText() const {
    Debug::Log(text);
    return text;
}

Coroutine WebRequestHelper::Await(web::WebRequest request) {
    co_yield WaitUntil{[request] { return request.isDone(); }};
    if (request.isResponse()) {
        WebRequestResult r;
        r.text = request.text();
        r.bytes.assign(request.bytes().begin(), request.bytes().end());
        r.status = request.status();
        co_yield YieldValue{std::move(r)};
    } else {
        co_yield YieldValue{WebRequestError{"Connection error!!!"}};
    }
}

Coroutine WebRequestHelper::GetRequest(std::string url, web::Pairs headers, web::Pairs queries) {
    std::string address = std::move(url);
    if (!queries.empty()) {
        address += "?";
        for (size_t i = 0; i < queries.size(); ++i) {
            if (i) address += "&";
            address += queries[i].first + "=" + web::EscapeData(queries[i].second);
        }
    }
    Debug::Log(address);
    return Await(web::Get(address, std::move(headers)));
}

Coroutine WebRequestHelper::PostJsonRequest(std::string url, std::string jsonText, web::Pairs headers) {
    Debug::Log(url);
    return Await(web::PostJson(std::move(url), text::ToAscii(jsonText), std::move(headers)));
}

}  // namespace nf
