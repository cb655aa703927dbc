#pragma once
// A small reader and writer of the .NET binary object-graph format (MS-NRBF), limited
// to the two graphs the game keeps in its data files:
//   - System.Collections.Generic.List`1[[System.String, mscorlib, ...]]
//   - System.Collections.Generic.List`1[[System.Single, mscorlib, ...]]
// The reader is bounds-checked and accepts only the records those graphs are made of
// (header, one system class with members and types for the list, a string or single
// array, object strings, member references, nulls, message end). Any other record,
// class name, member layout or inconsistency makes it return nullopt. It never creates
// anything a file names; it only compares names. Bytes after the message end are ignored.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nf::nrbf {

std::vector<uint8_t> WriteStringList(const std::vector<std::string>& items);
std::vector<uint8_t> WriteFloatList(const std::vector<float>& items);

std::optional<std::vector<std::string>> ReadStringList(std::span<const uint8_t> data);
std::optional<std::vector<float>> ReadFloatList(std::span<const uint8_t> data);

// Upper bound of array lengths and list sizes the reader accepts.
inline constexpr int32_t kMaxElements = 1 << 20;

}  // namespace nf::nrbf
