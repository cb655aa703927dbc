/*
 * Probes checkNetworkURL with a web GET run as a coroutine, either once for checkNetwork or
 * repeatedly from Update while isChecking is set. Both paths go through Fetch, which passes its
 * verdict to a callback. The periodic path hands it to OnPingEnded, which turns failures in a row
 * into isConnected.
 */
#include "shell/network_connection_status.hpp"

#include "engine/core/current_slot.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/web/web_request.hpp"
#include "engine/web/web_routines.hpp"

namespace nf {

NetworkConnectionStatus* NetworkConnectionStatus::ins() { return CurrentSlot<NetworkConnectionStatus>::Get(); }

void NetworkConnectionStatus::OnEnable() {
    if (activeOnEnable) SetActive(true);
}

void NetworkConnectionStatus::Start() { CurrentSlot<NetworkConnectionStatus>::Set(this); }

void NetworkConnectionStatus::OnDestroy() { CurrentSlot<NetworkConnectionStatus>::ClearIf(this); }

Coroutine NetworkConnectionStatus::Fetch(std::function<void(bool ok)> done) {
    web::WebRequest r = web::Get(checkNetworkURL);
    co_yield web::Wait(r);
    // A reply in the 200 to 399 range counts as reached, so a redirect status passes and a 404
    // does not.
    done(r.isResponse() && r.status() >= 200 && r.status() < 400);
}

void NetworkConnectionStatus::checkNetwork(std::function<void(bool connected)> callback) {
    StartCoroutine(Fetch([callback = std::move(callback)](bool ok) {
        if (callback) callback(ok);
    }));
}

void NetworkConnectionStatus::OnPingEnded(bool ok) {
    // One success clears the run. With checkNetworkCount 3, two failures still leave isConnected
    // true; the third clears it and stops the pings.
    numberError = ok ? 0 : numberError + 1;
    if (numberError < checkNetworkCount) {
        isConnected = true;
        return;
    }
    isConnected = false;
    Debug::Log("CHECKED NETWORK ERROR :: PING URL " + checkNetworkURL);
    isChecking = false;
}

void NetworkConnectionStatus::Update() {
    if (!isChecking) return;
    currentTime += Time::deltaTime;
    if (currentTime <= checkNetworkTime) return;
    currentTime = 0.0f;
    StartCoroutine(Fetch([h = Handle<NetworkConnectionStatus>(this)](bool ok) {
        if (NetworkConnectionStatus* self = h.get()) self->OnPingEnded(ok);
    }));
}

}  // namespace nf
