#pragma once
// Fresh folders for tests that write files: each call empties the folder it returns.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace nf::test {

// Empties `dir` (making it and its parents when missing) and returns it.
inline std::filesystem::path FreshDir(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// `leaf` under $NF_TEST_TMP (the test runner sets it), else under <build>/test-tmp.
inline std::filesystem::path FreshBuildTmpDir(const std::string& leaf) {
    const char* base = std::getenv("NF_TEST_TMP");
    return FreshDir(std::filesystem::path(base ? base : NF_TEST_BINARY_DIR "/test-tmp") / leaf);
}

// `leaf`_<pid> under $NF_TEST_TMP when it is set and not empty, else under the system's temp folder.
inline std::filesystem::path FreshProcessTmpDir(const std::string& leaf) {
    const char* base = std::getenv("NF_TEST_TMP");
    return FreshDir(std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().string()) /
                    (leaf + "_" + std::to_string(::getpid())));
}

}  // namespace nf::test
