#include "services/remote_config.hpp"

#include <algorithm>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "engine/web/web_request.hpp"
#include "foundation/level_controller.hpp"
#include "platform/remote_values.hpp"
#include "services/service_settings.hpp"

namespace nf {

namespace {

using T = GameConstants::RemoteType;

NF_REGISTER_RESET("services.remote_config", [] {
    RemoteConfig::inEditor = false;
    RemoteConfig::editorOverrideKeys = {"OBOXT"};
    RemoteConfig::editorOverrideValues = {"2.5"};
});

std::string FloatText(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The typed read of one key into its constant, the constant's value as the default.
void ApplyKey(const RemoteConfig::Key& k) {
    auto field = GameConstants::FieldOfRemoteKey(k.key);
    if (!field) {
        Debug::LogError(std::string("RemoteConfig: no constant for the key ") + k.key);
        return;
    }
    std::visit(
        [&](auto* p) {
            using F = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<F, int>) *p = RemoteConfig::GetRemoteInt(k.key, *p);
            else if constexpr (std::is_same_v<F, float>) *p = RemoteConfig::GetRemoteFloat(k.key, *p);
            else if constexpr (std::is_same_v<F, std::string>) *p = RemoteConfig::GetRemoteString(k.key, *p);
            else *p = RemoteConfig::GetRemoteColor(k.key, *p);
        },
        *field);
}

}  // namespace

const std::array<RemoteConfig::Key, 66>& RemoteConfig::LoaderKeys() {
    static const std::array<Key, 66> keys = {{
        {"maColor", T::Color},   {"NATUSONG", T::Int},    {"NSTUSONG", T::Int},    {"NTPGCSADS", T::Int},
        {"TBTAVIDEO", T::Int},   {"TBTAVIDEO2", T::Int},  {"TPGSCSA", T::Int},     {"MAXHEL", T::Int},
        {"MAXHLNC", T::Int},     {"HINSAM", T::Int},      {"HDCSAM", T::Int},      {"ISOPNINTU", T::Int},
        {"ISSHADSPU", T::Int},   {"ISSHOWCHAR", T::Int},  {"ISBINGAME", T::Int},   {"ISUSEBSER", T::Int},
        {"NUMBCFCHAR", T::Int},  {"MAXWSIGAME", T::Int},  {"ISSHCHSELEC", T::Int}, {"ISCLLAPI", T::Int},
        {"SDWEEKSRT", T::Int},   {"CTSBTCHPL", T::Int},   {"NUMLVSBING", T::Int},  {"NUMREVIVAL", T::Int},
        {"REPLDLGTYPE", T::Int}, {"ISGBANNERFU", T::Int}, {"DGDMODE", T::Int},     {"DBSPEED", T::Float},
        {"DBSIZE", T::Float},    {"DTPMUSIC", T::Float},  {"DTCDEF", T::Float},    {"MINTCF", T::Float},
        {"MINDCF", T::Float},    {"OBOXT", T::Float},     {"LINEPOSY", T::Float},  {"PLINEPOSY", T::Float},
        {"MINTSOAMN", T::Float}, {"MAXMTTAREA", T::Float}, {"TIMEPGFR", T::Int},   {"TIMEPSFR", T::Int},
        {"TIMEUDAR", T::Float},  {"TIMEMRBAR", T::Float}, {"COUNTRYNCA", T::Text}, {"TBNAAAOA", T::Int},
        {"TIMEWLAOA", T::Int},   {"TIMEB2NCI", T::Float}, {"CUSWPSM", T::Int},     {"UNAB", T::Int},
        {"TVDBSPEED", T::Float}, {"TVLINEPY", T::Float},  {"TVMINTCF", T::Float},  {"TVMINDCF", T::Float},
        {"TVMUW", T::Int},       {"NUMUW", T::Int},       {"CHMUW", T::Int},       {"IGTSGIFT", T::Int},
        {"NTSAOD", T::Int},      {"PLMUW", T::Int},       {"SGMUW", T::Int},       {"OMNIW", T::Int},
        {"UNLOCKCID", T::Text},  {"CTMUW", T::Int},       {"CSDISU", T::Text},     {"CSFBU", T::Text},
        {"CSTTU", T::Text},      {"CSYTU", T::Text},
    }};
    return keys;
}

const std::array<RemoteConfig::Key, 8>& RemoteConfig::RemoteOnlyKeys() {
    static const std::array<Key, 8> keys = {{
        {"disColor", T::Color}, {"brColor", T::Color}, {"buColor", T::Color}, {"daColor", T::Color},
        {"MNBGEN", T::Int}, {"NTPGCSRATE", T::Int}, {"MTSMN", T::Float}, {"MTMNCL", T::Float},
    }};
    return keys;
}

std::string RemoteConfig::GetRemoteString(std::string_view key) { return GetRemoteString(key, ""); }

std::string RemoteConfig::GetRemoteString(std::string_view key, std::string_view defaultValue) {
    if (key.size() > kMaxKeyLength) Debug::LogError(kKeyTooLongLog);
    if (inEditor) {
        auto it = std::find(editorOverrideKeys.begin(), editorOverrideKeys.end(), key);
        if (it != editorOverrideKeys.end()) {
            const auto i = static_cast<size_t>(it - editorOverrideKeys.begin());
            if (i < editorOverrideValues.size()) return editorOverrideValues[i];
        }
    }
    std::string cached = PlayerPrefs::GetString(key, defaultValue);
    const auto& values = analytics::RemoteValues::Instance();
    if (!values.IsReady()) return cached;
    std::string answer = values.GetString(key, defaultValue);
    // Written only when it changes: the same text twice is the same cache.
    if (answer != cached || !PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, answer);
    return answer;
}

int RemoteConfig::GetRemoteInt(std::string_view key, int defaultValue) {
    auto v = ParseInvariantInt(GetRemoteString(key));
    return v ? *v : defaultValue;
}

float RemoteConfig::GetRemoteFloat(std::string_view key, float defaultValue) {
    auto v = ParseInvariantFloat(GetRemoteString(key));
    if (!v) return defaultValue;
    Debug::Log(std::string(key) + " = " + FloatText(*v));
    return *v;
}

ColorRGBA RemoteConfig::GetRemoteColor(std::string_view key, const ColorRGBA& defaultValue) {
    auto v = ParseHtmlColor(GetRemoteString(key));
    return v ? *v : defaultValue;
}

void RemoteConfig::LoadNewConfig() {
    for (const Key& k : LoaderKeys()) ApplyKey(k);
    for (const Key& k : RemoteOnlyKeys()) ApplyKey(k);
}

void RemoteConfig::StartLoadingRemoteValues() {
    auto& values = analytics::RemoteValues::Instance();
    const auto file = files::PersistentDataPath() / kValuesFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::string reason;
        auto text = files::ReadFileText(file, &reason, kMaxValuesBytes);
        if (!text) Debug::LogError("RemoteConfig: " + file.string() + " cannot be read: " + reason);
        else values.LoadFromText(*text, file.string());
        return;
    }
    const std::string url = ServiceSettings::Current().RemoteValuesUrl();
    if (url.empty()) {
        Debug::Log("RemoteConfig: no remote values file and no remote values address; using the cache");
        return;
    }
    web::Request request;
    request.url = url;
    request.maxResponseBytes = kMaxValuesBytes;
    request.timeoutSeconds = kFetchTimeoutSeconds;
    web::WebRequests::Send(std::move(request)).onDone([](const web::WebRequest& r) {
        if (!r.isResponse() || r.status() < 200 || r.status() >= 300) {
            Debug::LogError("RemoteConfig: remote values server: " +
                            (r.isResponse() ? "HTTP " + std::to_string(r.status()) : r.errorText()) +
                            "; using the cache");
            return;
        }
        analytics::RemoteValues::Instance().LoadFromText(r.text(), "the remote values server");
    });
}

Handle<RemoteConfig>& RemoteConfig::Instance() {
    static Handle<RemoteConfig> h;
    return h;
}

RemoteConfig* RemoteConfig::Create() {
    if (ins()) return ins();
    SceneObject* o = SceneObject::Create("RemoteConfig");
    return o->AddComponent<RemoteConfig>();
}

void RemoteConfig::RaiseLoaded() {
    // A copy: a handler may add another, which waits for the next application.
    auto handlers = onRemoteConfigLoad;
    for (auto& h : handlers)
        if (h) h();
}

void RemoteConfig::Awake() {
    if (ins() && ins() != this) {
        Destroy(gameObject());
        return;
    }
    Instance() = Handle<RemoteConfig>(this);
    DontDestroyOnLoad(gameObject());
    LoadNewConfig();
    StartLoadingRemoteValues();
    RaiseLoaded();
    // The play context wakes after this component and orders its weeks and takes its
    // difficulty from the server's values when they come (not at this wake: it has just
    // been set up from them).
    AddOnRemoteConfigLoad([] {
        if (LevelController* lc = LevelController::ins()) lc->OnRemoteConfigLoad();
    });
}

void RemoteConfig::Update() {
    if (isLoad || !analytics::RemoteValues::Instance().IsReady()) return;
    isLoad = true;
    LoadNewConfig();
    RaiseLoaded();
}

void RemoteConfig::OnDestroy() {
    if (ins() == this) Instance() = Handle<RemoteConfig>();
}

}  // namespace nf
