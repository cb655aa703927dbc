/*
 * Collects the service addresses and ids from two JSON files laid over empty defaults, and builds
 * the request addresses from them. Load applies the content file, then the persistent copy, with
 * ApplyJson overwriting just the members a file gives. Current keeps the result in one slot until
 * Set replaces it or the registered reset empties it.
 */
#include "services/service_settings.hpp"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/json/json.hpp"
#include "engine/store/files.hpp"

namespace nf {

namespace {

std::optional<ServiceSettings>& Slot() {
    static std::optional<ServiceSettings> s;
    return s;
}

NF_REGISTER_RESET("services.service_settings", [] { Slot().reset(); });

// A missing file is logged just when required, an unreadable one in both cases; either way s keeps
// what it had.
void ApplyFile(ServiceSettings& s, const std::filesystem::path& path, bool required) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (required) Debug::LogWarning("ServiceSettings: " + path.string() + " is missing; no service endpoints");
        return;
    }
    std::string reason;
    auto text = files::ReadFileText(path, &reason, ServiceSettings::kMaxFileBytes);
    if (!text) {
        Debug::LogError("ServiceSettings: " + path.string() + " cannot be read: " + reason);
        return;
    }
    s.ApplyJson(*text, path.string());
}

}  // namespace

std::string ServiceSettings::Pick(const std::string& own, const char* path) const {
    if (!own.empty()) return own;
    if (baseUrl.empty()) return {};
    return baseUrl + path;
}

std::string ServiceSettings::BackendUrl() const {
    if (!backendUrl.empty()) return backendUrl;
    if (baseUrl.empty()) return {};
    return baseUrl + "/callback/" + apiKey + "/" + credential + "/" + credentialSecret;
}

std::string ServiceSettings::BackupFileUrl(const std::string& file) const {
    const std::string base = backupServerUrl.empty() ? baseUrl : backupServerUrl;
    if (base.empty()) return {};
    return base + "/" + file;
}

bool ServiceSettings::ApplyJson(const std::string& text, const std::string& source) {
    json::ParseFailure failure;
    auto parsed = json::ParseBounded<nlohmann::json>(text, failure);
    if (!parsed || !parsed->is_object()) {
        Debug::LogError("ServiceSettings: " + source + " is not a JSON object" +
                        (parsed ? std::string() : " (" + failure.Message() + ")"));
        return false;
    }
    struct Member {
        const char* key;
        std::string ServiceSettings::*field;
    };
    // A new setting needs a row here, or the files cannot set it.
    static const Member members[] = {
        {"baseUrl", &ServiceSettings::baseUrl},
        {"remoteValuesUrl", &ServiceSettings::remoteValuesUrl},
        {"geoCountryUrl", &ServiceSettings::geoCountryUrl},
        {"timeServiceUrl", &ServiceSettings::timeServiceUrl},
        {"hitCounterUrl", &ServiceSettings::hitCounterUrl},
        {"backendUrl", &ServiceSettings::backendUrl},
        {"backupServerUrl", &ServiceSettings::backupServerUrl},
        {"remoteSettingsUrl", &ServiceSettings::remoteSettingsUrl},
        {"apiKey", &ServiceSettings::apiKey},
        {"credential", &ServiceSettings::credential},
        {"credentialSecret", &ServiceSettings::credentialSecret},
        {"remoteSettingsEnvironmentId", &ServiceSettings::remoteSettingsEnvironmentId},
    };
    for (const Member& m : members) {
        auto it = parsed->find(m.key);
        if (it == parsed->end()) continue;
        if (!it->is_string()) {
            Debug::LogError("ServiceSettings: " + source + ": " + m.key + " is not a string; ignored");
            continue;
        }
        // An empty string overwrites too: "geoCountryUrl": "" in the second file clears the first
        // file's address, and Pick derives it from baseUrl again.
        this->*m.field = it->get<std::string>();
    }
    return true;
}

ServiceSettings ServiceSettings::Load() {
    ServiceSettings s;
    ApplyFile(s, files::ContentPath() / (std::string(kContentResource) + ".json"), true);
    // Applied last so that its members win over the content file's.
    ApplyFile(s, files::PersistentDataPath() / kDataFileName, false);
    return s;
}

const ServiceSettings& ServiceSettings::Current() {
    if (!Slot()) Slot() = Load();
    return *Slot();
}

void ServiceSettings::Set(ServiceSettings settings) { Slot() = std::move(settings); }

bool IsLoopbackUrl(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    std::string rest = url.substr(scheme + 3);
    const auto end = rest.find_first_of("/?#");
    std::string host = rest.substr(0, end);
    // The path is already cut off, so an '@' inside it cannot be taken for the end of the user
    // part.
    if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    // Tested before the port is cut: the first colon of "[::1]:8080" lies inside the brackets, and
    // the cut would leave "[".
    if (host.rfind("[::1]", 0) == 0) return true;
    if (auto colon = host.find(':'); colon != std::string::npos) host = host.substr(0, colon);
    return host == "localhost" || host.rfind("127.", 0) == 0;
}

}  // namespace nf
