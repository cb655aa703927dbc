// notefall_make_test_song: writes the built-in test song and its charts into a content
// folder (default: the source tree's content/).
#include <cstdio>
#include <string>

#include "engine/store/files.hpp"
#include "tools/test_song_maker.hpp"

int main(int argc, char** argv) {
    std::filesystem::path content = argc > 1 ? std::filesystem::path(argv[1]) : nf::files::ContentPath();
    nf::tools::TestSongSpec spec;
    std::string error;
    if (!nf::tools::WriteTestSong(content, spec, error)) {
        std::fprintf(stderr, "notefall_make_test_song: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s under %s\n", spec.id.c_str(), content.string().c_str());
    return 0;
}
