#pragma once
// Hostile forms of a reader's file, and the check every reader must pass for each of them.
//
// A reader row names one file the game reads (where it lives under a fresh folder, a real
// file's text as the valid sample, what its errors call it) and how the game reads it. Each
// hostile form replaces that file: 20,000-deep nesting, a wrong type at each level of the
// sample, truncation at each tenth, NaN and 1e309 numbers, a 50 MB string, an empty file and
// a directory in its place. The check: the read is refused (or, for a wrong type a lenient
// reader may take, at least survives), every error is one line, one of them names the file
// (and the line and column where the text is not JSON), nothing crashes, and the same reader
// then reads the valid sample again without an error.
//
// Readers of binary files (audio, images) set `json = false`: they get the forms that apply
// to any file (truncation, empty, a directory, a 50 MB file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"

namespace nf::test::hostile {

struct Reader {
    std::string name;            // row name in test output
    std::string file;            // relative to the folder the reader is pointed at
    std::string valid;           // a real file's bytes
    std::string names;           // what an error about the file must contain
    bool json = true;
    std::function<bool()> load;  // reads the file; true when it was taken
};

struct Form {
    std::string name;
    std::string bytes;
    bool directory = false;  // a folder in the file's place
    bool mustRefuse = true;  // false: a lenient reader may take it (wrong types)
    bool placed = false;     // the error gives the line and column
};

inline std::string Deep(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The sample with `member` added as the first member of its root object.
inline std::string WithFirstMember(const std::string& valid, const std::string& member) {
    size_t brace = valid.find('{');
    if (brace == std::string::npos) return "{" + member + "}";
    return valid.substr(0, brace + 1) + member + "," + valid.substr(brace + 1);
}

// A value of another kind than `v`.
inline nlohmann::ordered_json WrongKind(const nlohmann::ordered_json& v) {
    if (v.is_string()) return 7;
    if (v.is_number()) return "seven";
    if (v.is_boolean()) return nlohmann::ordered_json::array({1});
    if (v.is_array()) return nlohmann::ordered_json::object({{"wrong", true}});
    if (v.is_object()) return nlohmann::ordered_json::array({"wrong"});
    return "null was here";
}

// For each level of the sample: every value at that level along the first path down (the
// members of the root, then of its first container, ...) replaced in turn by a value of
// another kind. At most `perLevel` values per level.
inline std::vector<Form> WrongTypes(const std::string& valid, size_t perLevel = 12) {
    std::vector<Form> out;
    auto root = nlohmann::ordered_json::parse(valid, nullptr, false);
    if (root.is_discarded()) return out;
    std::vector<nlohmann::ordered_json::json_pointer> level{nlohmann::ordered_json::json_pointer()};
    for (int depth = 0; !level.empty() && depth < 64; ++depth) {
        std::vector<nlohmann::ordered_json::json_pointer> next;
        const auto& base = root[level.front()];
        if (base.is_object()) {
            for (auto it = base.begin(); it != base.end() && next.size() < perLevel; ++it)
                next.push_back(level.front() / it.key());
        } else if (base.is_array()) {
            for (size_t i = 0; i < base.size() && next.size() < perLevel; ++i) next.push_back(level.front() / i);
        }
        for (const auto& p : next) {
            auto copy = root;
            copy[p] = WrongKind(copy[p]);
            out.push_back({"wrong type at " + p.to_string(), copy.dump(1), false, false, false});
        }
        // Descend into the first container of this level.
        level.clear();
        for (const auto& p : next)
            if (root[p].is_structured() && !root[p].empty()) {
                level.push_back(p);
                break;
            }
    }
    return out;
}

inline std::vector<Form> FormsFor(const Reader& r) {
    std::vector<Form> out;
    const std::string& v = r.valid;
    for (int tenth = 1; tenth < 10; ++tenth)
        out.push_back({"cut at " + std::to_string(tenth) + "/10", v.substr(0, v.size() * tenth / 10), false, true, r.json});
    out.push_back({"empty file", "", false, true, false});
    out.push_back({"directory", "", true, true, false});
    if (!r.json) {
        out.push_back({"50 MB of noise", std::string(size_t{50} << 20, 'x'), false, true, false});
        return out;
    }
    out.push_back({"20000-deep nesting", Deep(20000), false, true, true});
    out.push_back({"20000-deep member", WithFirstMember(v, "\"deep\": " + Deep(20000)), false, true, true});
    out.push_back({"NaN", WithFirstMember(v, "\"n\": NaN"), false, true, true});
    out.push_back({"1e309", WithFirstMember(v, "\"n\": 1e309"), false, true, true});
    out.push_back({"50 MB string", WithFirstMember(v, "\"s\": \"" + std::string(size_t{50} << 20, 'a') + "\""), false, true, true});
    for (auto& f : WrongTypes(v)) out.push_back(std::move(f));
    return out;
}

inline void Put(const std::filesystem::path& path, const Form& form) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path.parent_path());
    if (form.directory) {
        std::filesystem::create_directories(path / "inside");
        return;
    }
    std::ofstream(path, std::ios::binary) << form.bytes;
}

inline std::vector<std::string> Errors(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& e : log.entries())
        if (e.level == LogLevel::Error) out.push_back(e.text);
    return out;
}

// Runs one reader through every hostile form, the files placed under `root`.
inline void CheckReader(const Reader& r, const std::filesystem::path& root) {
    const std::filesystem::path path = root / r.file;
    for (const Form& form : FormsFor(r)) {
        SCOPED_TRACE(r.name + " / " + form.name);
        bool taken = false;
        std::vector<std::string> errors;
        {
            Put(path, form);
            LogCapture log;
            taken = r.load();
            errors = Errors(log);
        }
        if (form.mustRefuse) {
            EXPECT_FALSE(taken);
            EXPECT_FALSE(errors.empty());
        }
        bool named = false, placed = false;
        for (const std::string& e : errors) {
            EXPECT_EQ(e.find('\n'), std::string::npos) << e;
            EXPECT_LT(e.size(), 2000u) << e.substr(0, 200);
            if (e.find(r.names) != std::string::npos) {
                named = true;
                placed = placed || (e.find("line ") != std::string::npos && e.find(", column ") != std::string::npos);
            }
        }
        if (!errors.empty()) {
            EXPECT_TRUE(named) << "no error names " << r.names << "; first: " << errors.front();
        }
        if (form.placed) {
            EXPECT_TRUE(placed) << (errors.empty() ? std::string("no error") : errors.front());
        }

        // The game goes on: the valid file reads cleanly right after.
        Put(path, Form{"valid", r.valid});
        LogCapture log;
        EXPECT_TRUE(r.load());
        EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();
    }
}

// The reader table's test body: every form refused, then the engine still runs its frames.
inline void CheckReaderAndTheGameGoesOn(const Reader& r, const std::filesystem::path& root) {
    HeadlessHarness h;
    CheckReader(r, root);
    const int before = h.frame();
    h.Step(3);
    EXPECT_EQ(h.frame(), before + 3);
}

// A row's name as a test name (spaces become underscores).
inline std::string RowName(const ::testing::TestParamInfo<Reader>& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (c == ' ') c = '_';
    return n;
}

}  // namespace nf::test::hostile
