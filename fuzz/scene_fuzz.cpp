// Fuzz target: arbitrary bytes as a scene file, a template and a data asset, read the way the
// engine reads them (the bounded parser, then the object-tree and field readers), then the
// built tree written back out and copied.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/serialize.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json.hpp"

namespace {

struct Tuning : nf::DataAsset {
    int week = 0;
    float speed = 1.0f;
    std::string title;
    std::vector<std::string> songs;
    static void VisitFields(nf::FieldVisitor& v, Tuning& self) {
        v.field("week", self.week);
        v.field("speed", self.speed);
        v.field("title", self.title);
        v.field("songs", self.songs);
    }
};

nf::HeadlessHarness& Harness() {
    static nf::HeadlessHarness* h = [] {
        nf::Debug::SetStderrEnabled(false);
        return new nf::HeadlessHarness();
    }();
    return *h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nf::HeadlessHarness& h = Harness();
    h.log.clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto j = nf::json::ParseFileJson(text, "Scenes/Fuzz.json", &error);
    if (!j) {
        if (error.find("Scenes/Fuzz.json: ") != 0) __builtin_trap();
        return 0;
    }
    nf::SceneManager::LoadSceneFromJson("Fuzz", *j);
    for (nf::SceneObject* root : nf::World::Get().Roots()) {
        (void)nf::serialize::WriteObject(*root);
        nf::Instantiate(root);
    }
    if (nf::SceneObject* t = nf::serialize::LoadTemplate(*j, "Prefabs/Fuzz.json")) {
        (void)nf::serialize::WriteObject(*t);
        nf::DestroyImmediate(t);
    }
    Tuning tuning;
    nf::serialize::ReadPlainFields(*j, "Data/Fuzz.json", "Tuning", [&](nf::FieldVisitor& v) { Tuning::VisitFields(v, tuning); });
    h.Step();
    // Nothing outlives the input (objects left at exit would outlive the engine's tables).
    nf::World::Get().DestroySceneRoots();
    return 0;
}
