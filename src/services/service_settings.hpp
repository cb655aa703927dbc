#pragma once
// Where the online services live: one setting, read from the content file
// "Settings/ServiceEndpoints.json" and, when present, replaced by "service_endpoints.json" in
// the persistent data folder (a tester's or operator's copy). No host or id is written in code.
//
//   {"baseUrl": "https://services.example", "geoCountryUrl": "", ...}
//
// Every endpoint derives from baseUrl unless the file gives its own address:
//   remote values   baseUrl + "/remote-values"      (RemoteConfig's server values)
//   country lookup  baseUrl + "/json"
//   time service    baseUrl + "/api/Time/current/zone"
//   hit counter     baseUrl + "/hit/orbilune/"
//   backend         baseUrl + "/callback/" + apiKey + "/" + credential + "/" + credentialSecret
//   backup files    baseUrl + "/" + file name ("ads_master.json")
//   remote settings baseUrl + "/settings"
// A file that is missing, no JSON object or over kMaxFileBytes logs its name and the reason;
// the fields it did not give keep their defaults (all empty: no endpoint, nothing is asked).
// The shipped file names no host: until an operator's copy gives one, nothing is asked.
#include <cstddef>
#include <string>

namespace nf {

struct ServiceSettings {
    static constexpr const char* kContentResource = "Settings/ServiceEndpoints";
    static constexpr const char* kDataFileName = "service_endpoints.json";
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    std::string baseUrl;
    std::string remoteValuesUrl;
    std::string geoCountryUrl;
    std::string timeServiceUrl;
    std::string hitCounterUrl;
    std::string backendUrl;
    std::string backupServerUrl;
    std::string remoteSettingsUrl;
    // Ids the services are reached with (deployment values, dummies in the shipped file).
    std::string apiKey;
    std::string credential;
    std::string credentialSecret;
    std::string remoteSettingsEnvironmentId;

    std::string RemoteValuesUrl() const { return Pick(remoteValuesUrl, "/remote-values"); }
    std::string GeoCountryUrl() const { return Pick(geoCountryUrl, "/json"); }
    std::string TimeServiceUrl() const { return Pick(timeServiceUrl, "/api/Time/current/zone"); }
    std::string HitCounterUrl() const { return Pick(hitCounterUrl, "/hit/orbilune/"); }
    std::string BackendUrl() const;
    std::string BackupFileUrl(const std::string& file) const;
    std::string RemoteSettingsUrl() const { return Pick(remoteSettingsUrl, "/settings"); }

    // The settings in force: loaded on first use; tests replace them with Set.
    static const ServiceSettings& Current();
    static void Set(ServiceSettings settings);
    // Reads the two files again.
    static ServiceSettings Load();
    // Applies the members of one JSON object text; false (logged with `source`) when it is no
    // object. Members of the wrong kind are logged and skipped.
    bool ApplyJson(const std::string& text, const std::string& source);

private:
    std::string Pick(const std::string& own, const char* path) const;
};

// True for an address whose host is this machine (127.0.0.0/8, "localhost", "[::1]").
bool IsLoopbackUrl(const std::string& url);

}  // namespace nf
