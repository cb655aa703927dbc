#pragma once
// The outcome of a run as a whole, for the headless runner and tools: anything that ends the
// run's purpose by an error (a scene that cannot be built, a round that ended because its chart
// or audio could not be loaded) records the reason here. `notefall --headless` exits non-zero
// when a failure was recorded and prints the reason as its last line.
#include <string>

namespace nf {

class RunStatus {
public:
    // Records a failure; the first reason is kept (later ones are usually consequences).
    static void Fail(const std::string& reason);
    static bool failed();
    static const std::string& reason();
    static void Reset();
};

}  // namespace nf
