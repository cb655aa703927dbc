// Registers the example scenes' components for this binary.
#include "support/example_scenes_environment.hpp"
