#pragma once
// The stage every round plays on instead of its own while a stage test has set one (the
// test-map tool, developer builds). Empty by default; the handle reads as none once the
// stage is gone.
#include "engine/core/handle.hpp"

namespace nf {

class MapData;

struct TestStage {
    static void Set(Handle<MapData> stage);
    static MapData* Get();
};

}  // namespace nf
