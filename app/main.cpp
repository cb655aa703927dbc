// notefall: the game's executable.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/log.hpp"

namespace {

void printHelp() {
    std::printf(
        "notefall %s - a four-lane rhythm game\n"
        "\n"
        "Usage: notefall [options]\n"
        "  --help              show this help and exit\n"
        "  --version           show the version and exit\n",
        NF_VERSION);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("notefall %s\n", NF_VERSION);
            return 0;
        }
    }
    nf::Debug::LogError("notefall: nothing to run yet (try --help)");
    return 2;
}
