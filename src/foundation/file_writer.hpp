#pragma once
// Whole-file access by path for downloaded files (images and the like).
//
// Paths are the caller's strings, either relative to the persistent data folder or
// absolute inside it. A path that leaves the data folder is refused (writes return "",
// reads return none). Writes create missing folders, replace the whole file atomically,
// return the path argument unchanged, and report failure by "" instead of raising.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

class IFileStorage {
public:
    virtual ~IFileStorage() = default;
    virtual bool FileExists(std::string_view path) = 0;
    virtual bool DeleteFile(std::string_view path) = 0;
    virtual std::optional<std::string> ReadTextFile(std::string_view path) = 0;
    virtual std::optional<std::vector<uint8_t>> ReadBytesFile(std::string_view path) = 0;
    virtual std::string WriteTextFile(std::string_view path, std::string_view text) = 0;
    virtual std::string WriteBytesFile(std::string_view path, std::span<const uint8_t> data) = 0;
};

class FileWriter : public IFileStorage {
public:
    bool FileExists(std::string_view path) override;
    bool DeleteFile(std::string_view path) override;  // false when refused or not deleted
    std::optional<std::string> ReadTextFile(std::string_view path) override;
    std::optional<std::vector<uint8_t>> ReadBytesFile(std::string_view path) override;
    std::string WriteTextFile(std::string_view path, std::string_view text) override;
    std::string WriteBytesFile(std::string_view path, std::span<const uint8_t> data) override;

    // The file path inside the persistent data folder, or none when path leaves it.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);
};

}  // namespace nf
