#pragma once
// A round over a content folder of its own: the game's content (linked) plus stage
// templates written by the test under maps/. The round's song "bot-song" plays on the
// stage "maps/bot-song" when a test writes one.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/resources.hpp"
#include "engine/store/files.hpp"
#include "gameplay/round_fixture.hpp"
#include "shell/stage_tools_registration.hpp"
#include "support/recording_shell_port.hpp"

namespace nf::test {

class ModStageRoundTest : public RoundTest {
protected:
    std::filesystem::path content;
    std::filesystem::path realContent;
    std::optional<RecordingShellPort> shell;   // the loading overlay the mod loader asks for

    void SetUp() override {
        RoundTest::SetUp();
        shell.emplace();
        RegisterStageToolComponents();   // the mod loader lives with the shell
        realContent = files::ContentPath();
        content = dir / "content";
        std::filesystem::create_directories(content / "maps");
        for (const auto& entry : std::filesystem::directory_iterator(realContent)) {
            if (entry.path().filename() == "maps") continue;
            std::filesystem::create_directory_symlink(entry.path(), content / entry.path().filename());
        }
        for (const auto& entry : std::filesystem::directory_iterator(realContent / "maps"))
            std::filesystem::create_symlink(entry.path(), content / "maps" / entry.path().filename());
        files::SetContentPath(content);
        Resources::Clear();
    }

    void TearDown() override {
        shell.reset();
        RoundTest::TearDown();
        files::SetContentPath(realContent);
        Resources::Clear();
    }

    void WriteStage(const std::string& id, const nlohmann::json& node) {
        std::ofstream(content / "maps" / (id + ".json")) << node.dump(2);
    }

    // A stage with the named figures (each a child carrying a Character).
    static nlohmann::json Stage(const std::string& name, bool player = true, bool opponent = true) {
        nlohmann::json stage = {{"name", name}, {"children", nlohmann::json::array()}};
        nlohmann::json data = {{"type", "MapData"}, {"companionPlayer", "Pal"}};
        auto figure = [&](const char* child) {
            stage["children"].push_back({{"name", child}, {"components", {{{"type", "Character"}}}}});
        };
        if (player) {
            figure("Hero");
            data["myPlayer"] = "Hero";
        }
        if (opponent) {
            figure("Rival");
            data["opPlayer"] = "Rival";
        }
        figure("Pal");
        stage["components"] = {data};
        return stage;
    }

    // The round's own stage: figures of its own and a mod loader over the entries.
    void WriteModRound(const nlohmann::json& entries) {
        nlohmann::json stage = Stage("mod-round");
        stage["components"][0]["allModLoader"] = "";
        stage["components"].push_back({{"type", "AllModLoader"}, {"listMapId", entries}});
        WriteStage("bot-song", stage);
    }
};

}  // namespace nf::test
