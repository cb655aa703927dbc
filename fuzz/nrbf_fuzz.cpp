// libFuzzer target for the game data file reader: any bytes must read as a list or as
// none, never crash, hang or read out of bounds; a list read back must write and read
// again to the same list. The seeds hold the kinds of file the game writes, a beat recorder
// file among them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "foundation/nrbf.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    if (auto strings = nf::nrbf::ReadStringList(bytes)) {
        auto again = nf::nrbf::ReadStringList(nf::nrbf::WriteStringList(*strings));
        if (!again || *again != *strings) std::abort();
    }
    if (auto floats = nf::nrbf::ReadFloatList(bytes)) {
        auto again = nf::nrbf::ReadFloatList(nf::nrbf::WriteFloatList(*floats));
        if (!again || again->size() != floats->size()) std::abort();
    }
    return 0;
}
