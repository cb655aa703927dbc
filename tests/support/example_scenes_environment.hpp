#pragma once
// For test binaries that load the engine's example scenes (Showcase, Demo): their components
// are registered once for the whole binary, as the app does at start. Include in one file.
#include <gtest/gtest.h>

#include "examples/examples.hpp"

namespace nf::test {

class ExampleScenes : public ::testing::Environment {
public:
    void SetUp() override { nf::examples::RegisterExampleComponents(); }
};

inline const auto* const kExampleScenes = ::testing::AddGlobalTestEnvironment(new ExampleScenes);

}  // namespace nf::test
