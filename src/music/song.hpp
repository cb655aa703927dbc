#pragma once
// The record of one song as the whole game knows it (only the fields the player-data
// store needs so far; the song-list owner adds the rest).
#include <string>

namespace nf {

struct Song {
    std::string songName;
    std::string singer;
    std::string id;
    std::string fileId;  // stem of the chart and audio files; empty = id
    int week = 1;
    bool hasVocal = true;
    bool unlock = false;
    bool IsOnline = false;
    bool hasSongData = true;

    static inline const std::string TutorialId = "tutorial";

    std::string GetChartFileId() const { return fileId.empty() ? id : fileId; }
};

}  // namespace nf
