// notefall_compose: composes the scores of a folder into the content folder: charts, event
// texts, the song list and (unless --no-audio) the rendered audio.
//
//   notefall_compose content/Scores content                  every song and the song list
//   notefall_compose content/Scores content --song ID        one song's files
//   notefall_compose content/Scores content --song-list      MusicData/SongData.json only
//
// Every score is read first; a bad one stops it with the score's file and line and a
// non-zero exit, so the build step that runs it stops too.
#include <cstdio>
#include <string>

#include "tools/score_catalogue.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: notefall_compose SCORES CONTENT [--song ID | --song-list] [--no-audio]\n");
        return 2;
    }
    bool audio = true, listOnly = false;
    std::string song;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-audio") audio = false;
        else if (a == "--song-list") listOnly = true;
        else if (a == "--song" && i + 1 < argc) song = argv[++i];
        else {
            std::fprintf(stderr, "notefall_compose: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    std::string error;
    auto scores = nf::tools::LoadScores(argv[1], &error);
    bool ok = scores.has_value();
    if (ok && listOnly) ok = nf::tools::WriteSongList(argv[2], *scores, &error);
    else if (ok && !song.empty()) ok = nf::tools::WriteOneSong(argv[2], *scores, song, audio, &error);
    else if (ok) ok = nf::tools::WriteCatalogue(argv[2], *scores, audio, &error) >= 0;
    if (!ok) {
        std::fprintf(stderr, "notefall_compose: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
