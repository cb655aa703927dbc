// Fuzz target: arbitrary bytes as a remote value text (every typed reader of it) and as the
// whole remote values answer, applied through the loader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"
#include "platform/remote_values.hpp"
#include "services/remote_config.hpp"

namespace {
struct Setup {
    Setup() {
        nf::Debug::SetStderrEnabled(false);
        nf::PlayerPrefs::Open(":memory:");
    }
} setup;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)nf::ParseInvariantInt(text);
    (void)nf::ParseInvariantFloat(text);
    (void)nf::ParseHtmlColor(text);
    auto& values = nf::analytics::RemoteValues::Instance();
    values.Reset();
    if (values.LoadFromText(text, "fuzz")) nf::RemoteConfig::LoadNewConfig();
    // The same text as the value of every key.
    values.Reset();
    nlohmann::json all = nlohmann::json::object();
    for (const auto& k : nf::RemoteConfig::LoaderKeys()) all[k.key] = text;
    if (values.LoadFromText(all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "fuzz"))
        nf::RemoteConfig::LoadNewConfig();
    nf::GameConstants::ResetToDefaults();
    return 0;
}
