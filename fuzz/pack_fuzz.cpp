// Fuzz target: arbitrary bytes as a week pack, loaded the way a song start loads it (the
// desktop pack service opens it from the local pack folder with the engine's bundle reader),
// then every entry asked for as a stage template.
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "foundation/asset_delivery_download.hpp"
#include "platform/asset_pack_service.hpp"
#include "shell/game_app.hpp"

namespace {

nf::HeadlessHarness& Harness() {
    static nf::HeadlessHarness* h = [] {
        nf::Debug::SetStderrEnabled(false);
        nf::game::RegisterAll();
        return new nf::HeadlessHarness();
    }();
    return *h;
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("nf_pack_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nf::HeadlessHarness& h = Harness();
    h.log.clear();
    {
        std::ofstream out(Folder() / "fuzzpack.zip", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    nf::AssetPackService::SetLocalPackFolder(Folder());
    nf::AssetDeliveryDownload* loader = nf::AssetDeliveryDownload::Instance();
    // The loader's object goes before the engine's statics do at exit.
    static const bool dropAtExit = [] {
        std::atexit([] {
            nf::Debug::SetStderrEnabled(false);
            if (nf::AssetDeliveryDownload* l = nf::AssetDeliveryDownload::Instance()) nf::DestroyImmediate(l->gameObject());
        });
        return true;
    }();
    (void)dropAtExit;
    nf::Song song;
    song.id = "fuzz";
    song.weekId = "fuzzpack";
    song.isIncludeInBuild = false;
    loader->LoadPack(song);
    if (!loader->isDone) __builtin_trap();  // a local pack ends in the first step
    if (loader->HasLoadedMap() != (loader->weekId == "fuzzpack")) __builtin_trap();
    if (loader->HasLoadedMap()) {
        for (const std::string& entry : loader->loadedBundle->EntryNames()) {
            std::string name = entry;
            if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
            if (nf::SceneObject* t = loader->LoadMap(name)) {
                if (loader->LoadMap(name) != t) __builtin_trap();  // built once per pack
            }
        }
    }
    h.Step(1);
    return 0;
}
