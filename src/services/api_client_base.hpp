#pragma once
// Base of the backend clients. SendRequest runs a request routine on the host component,
// decodes a result's text into the response record T (fields by name, missing members keep
// their defaults) for the success callback, and calls the failure callback only when the
// transfer failed to reach the server. Nothing is sent while GameConstants::
// USE_ONLINE_SERVICES is 0 (read at every call). A host destroyed or deactivated before the
// outcome ends the request without any callback.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/json/json_record.hpp"
#include "foundation/game_constants.hpp"
#include "services/web_request_helper.hpp"

namespace nf {

class ApiClientBase {
public:
    explicit ApiClientBase(MonoBehaviour* owner) : host(owner), requestHelper(std::make_unique<WebRequestHelper>()) {}
    virtual ~ApiClientBase() = default;

protected:
    template <class T>
    void SendRequest(Coroutine request, std::function<void(T)> onSuccess, std::function<void()> onFailed) {
        if (GameConstants::USE_ONLINE_SERVICES <= 0) return;
        if (!host) {
            Debug::LogError("ApiClientBase: no host to run the request on");
            return;
        }
        host->StartCoroutine(Run<T>(std::move(request), std::move(onSuccess), std::move(onFailed)));
    }

    Handle<MonoBehaviour> host;
    std::unique_ptr<IWebRequestHelper> requestHelper;

private:
    template <class T>
    static Coroutine Run(Coroutine request, std::function<void(T)> onSuccess, std::function<void()> onFailed) {
        while (request.MoveNext()) {
            Yield y = request.Current();
            if (y.kind == Yield::Kind::Value) {
                if (const auto* result = std::any_cast<WebRequestResult>(&y.value)) {
                    Debug::Log(result->text);
                    if (onSuccess) {
                        T record{};
                        if (auto r = json::FromJsonText(result->text, record); !r) {
                            Debug::LogError(r.error);
                            co_return;
                        }
                        onSuccess(std::move(record));
                    }
                } else if (const auto* error = std::any_cast<WebRequestError>(&y.value)) {
                    Debug::LogError(error->message);
                    if (onFailed) onFailed();
                }
            }
            co_yield std::move(y);
        }
    }
};

}  // namespace nf
