// notefall_make_sounds: writes every synthesised sound and the mixer assets into a content
// folder (the first argument, "content" by default).
//
//   build/debug/notefall_make_sounds content
//
// The program's main is compiled only into that executable (NF_MAKE_SOUNDS_MAIN); in the
// game library this file is empty, so no second main reaches the tests.
#ifdef NF_MAKE_SOUNDS_MAIN

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/sound_synth.hpp"

int main(int argc, char** argv) {
    std::filesystem::path root = argc > 1 ? argv[1] : "content";
    size_t bytes = 0;
    int count = 0;
    for (const nf::tools::Sound& s : nf::tools::MakeAllSounds()) {
        std::string error;
        if (!nf::tools::WriteSound(root, s, &error)) {
            std::fprintf(stderr, "make_sounds: %s\n", error.c_str());
            return 1;
        }
        std::filesystem::path file = root / (s.path + (s.ogg ? ".ogg" : ".wav"));
        bytes += size_t(std::filesystem::file_size(file));
        ++count;
    }
    for (const nf::tools::TextAsset& a : nf::tools::MakeMixerAssets()) {
        std::filesystem::path file = root / a.path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << a.text;
        if (!out) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    std::printf("make_sounds: %d sounds, %zu bytes, in %s\n", count, bytes, root.c_str());
    return 0;
}

#endif  // NF_MAKE_SOUNDS_MAIN
