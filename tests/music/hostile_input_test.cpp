// The music readers against every hostile form of their files (see support/hostile_forms.hpp;
// the engine's readers have the same table in tests/engine): charts, chart event files and
// the song list, each starting from the game's own file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/harness.hpp"
#include "engine/core/resources.hpp"
#include "engine/store/files.hpp"
#include "music/chart_event_track.hpp"
#include "music/level_data.hpp"
#include "music/song_catalog.hpp"
#include "support/hostile_forms.hpp"
#include "support/test_dirs.hpp"

namespace nf::test {
namespace {

// Reads from the source content folder and not from files::ContentPath, since the rows are built
// when the tests are registered, before SetUp has run. A file that cannot be opened gives an empty
// string.
std::string ContentText(const std::string& rel) {
    std::ifstream in(std::filesystem::path(NF_SOURCE_CONTENT_DIR) / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<hostile::Reader> MusicReaders() {
    return {
        {"chart", "Level/Hostile.json", ContentText("Level/first_light.json"), "Level/Hostile.json", true,
         [] {
             music::LevelData chart("first_light", "Hostile", music::ChartSource{});
             // A chart without an error but with no rows does not count as read either.
             return chart.error.empty() && chart.RowCount() > 0;
         }},
        {"chart events", "Level/Hostile_events.json", ContentText("Level/first_light_events.json"), "Hostile_events", true,
         [] {
             // Emptied on each call, so that Load reads the present form and not an asset held
             // from an earlier one.
             Resources::Clear();
             auto text = Resources::Load<TextAsset>("Level/Hostile_events");
             if (!text) return false;
             music::ChartEventTrack track;
             // The track is given text and no path, so the label brings the asset's name into its
             // messages.
             track.PrepareListNoteEvents(std::nullopt, text->text, "", "version 2 text " + text->name);
             return !track.listNoteEventsDataV2.empty();
         }},
        {"song list", "MusicData/SongData.json", ContentText("MusicData/SongData.json"), "MusicData/SongData.json", true,
         [] { return !music::LoadPackagedSongList().listSong.empty(); }},
    };
}

class MusicHostileInput : public ::testing::TestWithParam<hostile::Reader> {
protected:
    void SetUp() override {
        root_ = FreshProcessTmpDir("hostile_music");
        data_ = FreshProcessTmpDir("hostile_music_data");
        // Saved before the setters run; otherwise TearDown would leave the process-wide paths on
        // folders it deletes.
        oldContent_ = files::ContentPath();
        oldData_ = files::PersistentDataPath();
        files::SetContentPath(root_);
        files::SetPersistentDataPath(data_);
    }
    void TearDown() override {
        files::SetContentPath(oldContent_);
        files::SetPersistentDataPath(oldData_);
        std::filesystem::remove_all(root_);
        std::filesystem::remove_all(data_);
    }
    std::filesystem::path root_, data_, oldContent_, oldData_;
};

TEST_P(MusicHostileInput, EveryFormIsRefusedWithItsFileAndPlaceAndTheGameGoesOn) {
    hostile::CheckReaderAndTheGameGoesOn(GetParam(), root_);
}

INSTANTIATE_TEST_SUITE_P(Readers, MusicHostileInput, ::testing::ValuesIn(MusicReaders()), hostile::RowName);

// A chart in the data folder is read through the same caps: deep nesting in a tag is
// refused with the file's name, never copied or written out.
TEST_F(MusicHostileInput, DeepValuesInADataFolderChartAreRefusedWithTheFileName) {
    // As a TEST_F this has no parameter, so GetParam must not be called here.
    HeadlessHarness h;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the chart is read.
    std::ofstream(data_ / "Deep.json") << R"({"track_1": [{"notes": [[{"note_tag": )" << hostile::Deep(10000) << "}]]}]}";
    music::LevelData chart("deep", "Deep", music::ChartSource{});
    EXPECT_NE(chart.error.find("data folder chart Deep.json: "), std::string::npos) << chart.error;
    // The opening text is 38 characters long and opens 6 levels. With one character for each
    // further level, level 513 stands at column 39 + 506 = 545, so a change to that text moves the
    // number.
    EXPECT_NE(chart.error.find("malformed JSON at line 1, column 545: nested deeper than 512 levels"), std::string::npos)
        << chart.error;
    EXPECT_TRUE(chart.segments.empty());
}

// Errors inside a chart name the place in the chart.
TEST(ChartReader, ShapeErrorsNameTheirPlace) {
    nf::LogCapture log;
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"track_1": [{"notes": [[{}], 5]}]})", "c.json: track_1[0].notes[1]: a row of a segment is not a list"},
        {R"({"track_1": [{}, 3]})", "c.json: track_1[1]: a segment is not an object"},
        {R"({"track_1": [{"notes": [[{"notes": [1]}]]}]})", "c.json: track_1[0].notes[0][0].notes[0]: a sound note is not an object"},
        {R"({"track_1": [{"notes": [[{"extra_notes": {}}]]}]})", "c.json: track_1[0].notes[0][0].extra_notes: expected a list"},
        {"{\n  \"track_1\": [\n    {,}", "c.json: malformed JSON at line 3, column 6: "},
    };
    // Indexes count from 0 and columns from 1: track_1[1] is the second segment, and in the last
    // text four spaces and a brace put the comma at column 6.
    for (const auto& c : cases) {
        auto d = music::LevelData::FromText("s", c.text, {}, "c.json");
        // find accepts more text after the expected part, such as the parser's own wording after
        // column 6.
        EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
    }
}

}  // namespace
}  // namespace nf::test
