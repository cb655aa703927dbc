/*
 * Keeps one process-wide handle to the substitute stage; an empty handle clears it, and callers of
 * Get must check for null.
 */
#include "gameplay/test_stage.hpp"

#include "engine/core/process_state.hpp"
#include "gameplay/map_data.hpp"

namespace nf {

namespace {
Handle<MapData>& Slot() {
    static Handle<MapData> slot;
    return slot;
}
NF_REGISTER_RESET("gameplay.test_stage", [] { Slot() = Handle<MapData>(); });
}  // namespace

void TestStage::Set(Handle<MapData> stage) { Slot() = stage; }
MapData* TestStage::Get() { return Slot().get(); }

}  // namespace nf
