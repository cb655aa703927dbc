#pragma once
// Whether the device reaches the network: a one-shot check (a web GET of checkNetworkURL,
// its callback told whether the fetch ended without error) and an optional periodic ping
// that counts failures in a row and marks the device not connected at checkNetworkCount.
#include <functional>
#include <string>

#include "engine/core/engine.hpp"

namespace nf {

class NetworkConnectionStatus : public MonoBehaviour {
public:
    static NetworkConnectionStatus* ins();

    bool isConnected = true;
    std::string checkNetworkURL;
    float checkNetworkTime = 5.0f;
    float currentTime = 0.0f;
    int numberError = 0;
    int checkNetworkCount = 3;
    bool activeOnEnable = false;
    bool isChecking = false;

    static void VisitFields(FieldVisitor& v, NetworkConnectionStatus& self) {
        v.field("checkNetworkURL", self.checkNetworkURL);
        v.field("checkNetworkTime", self.checkNetworkTime);
        v.field("checkNetworkCount", self.checkNetworkCount);
        v.field("activeOnEnable", self.activeOnEnable);
    }

    void checkNetwork(std::function<void(bool connected)> callback);
    void SetActive(bool on) { isChecking = on; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Coroutine Fetch(std::function<void(bool ok)> done);
    void OnPingEnded(bool ok);
};

}  // namespace nf
