#include "foundation/nrbf.hpp"

#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace nf::nrbf {
namespace {

static_assert(std::endian::native == std::endian::little, "NRBF is little-endian");

// Record kinds we read or write.
constexpr uint8_t kHeader = 0x00;
constexpr uint8_t kSystemClassWithMembersAndTypes = 0x04;
constexpr uint8_t kBinaryObjectString = 0x06;
constexpr uint8_t kMemberReference = 0x09;
constexpr uint8_t kObjectNull = 0x0A;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr uint8_t kObjectNullMultiple256 = 0x0D;
constexpr uint8_t kObjectNullMultiple = 0x0E;
constexpr uint8_t kArraySinglePrimitive = 0x0F;
constexpr uint8_t kArraySingleString = 0x11;

// Member type codes.
constexpr uint8_t kBinaryTypePrimitive = 0;
constexpr uint8_t kBinaryTypeStringArray = 6;
constexpr uint8_t kBinaryTypePrimitiveArray = 7;
constexpr uint8_t kPrimitiveInt32 = 8;
constexpr uint8_t kPrimitiveSingle = 11;

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kAssemblySuffix =
    ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

enum class Kind { Strings, Singles };

std::string_view ElementTypeName(Kind kind) {
    return kind == Kind::Strings ? "System.String" : "System.Single";
}

std::string ClassName(Kind kind) {
    return std::string(kListPrefix) + std::string(ElementTypeName(kind)) + std::string(kAssemblySuffix);
}

// Accepts the list class of the wanted element type from mscorlib, whatever the
// assembly's version fields say. Only compares text.
bool IsListClassName(std::string_view name, Kind kind) {
    std::string head = std::string(kListPrefix) + std::string(ElementTypeName(kind)) + ", mscorlib";
    if (name.substr(0, head.size()) != head) return false;
    std::string_view rest = name.substr(head.size());
    if (rest.size() < 2 || rest.substr(rest.size() - 2) != "]]") return false;
    rest.remove_suffix(2);
    if (!rest.empty() && rest.substr(0, 2) != ", ") return false;
    return rest.find_first_of("[]") == std::string_view::npos;
}

// ---- writing ------------------------------------------------------------------------

struct Out {
    std::vector<uint8_t> bytes;
    void u8(uint8_t v) { bytes.push_back(v); }
    void i32(int32_t v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void f32(float v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void lps(std::string_view s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            u8(b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
};

void WriteListHead(Out& out, Kind kind, int32_t size) {
    out.u8(kHeader);
    out.i32(1);   // root id
    out.i32(-1);  // header id
    out.i32(1);   // major version
    out.i32(0);   // minor version
    out.u8(kSystemClassWithMembersAndTypes);
    out.i32(1);
    out.lps(ClassName(kind));
    out.i32(3);
    out.lps("_items");
    out.lps("_size");
    out.lps("_version");
    out.u8(kind == Kind::Strings ? kBinaryTypeStringArray : kBinaryTypePrimitiveArray);
    out.u8(kBinaryTypePrimitive);
    out.u8(kBinaryTypePrimitive);
    if (kind == Kind::Singles) out.u8(kPrimitiveSingle);
    out.u8(kPrimitiveInt32);
    out.u8(kPrimitiveInt32);
    out.u8(kMemberReference);
    out.i32(2);     // _items -> the array below
    out.i32(size);  // _size
    out.i32(size);  // _version
}

// ---- reading ------------------------------------------------------------------------

struct Cursor {
    std::span<const uint8_t> data;
    size_t pos = 0;

    size_t remaining() const { return data.size() - pos; }
    bool u8(uint8_t& v) {
        if (remaining() < 1) return false;
        v = data[pos++];
        return true;
    }
    bool i32(int32_t& v) {
        if (remaining() < 4) return false;
        std::memcpy(&v, data.data() + pos, 4);
        pos += 4;
        return true;
    }
    bool f32(float& v) {
        if (remaining() < 4) return false;
        std::memcpy(&v, data.data() + pos, 4);
        pos += 4;
        return true;
    }
    bool lps(std::string& s) {
        uint32_t n = 0;
        for (int i = 0;; ++i) {
            uint8_t b;
            if (i == 5 || !u8(b)) return false;
            if (i == 4 && (b & 0xF8)) return false;  // more than 31 bits
            n |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (n > remaining()) return false;
        s.assign(reinterpret_cast<const char*>(data.data() + pos), n);
        pos += n;
        return true;
    }
    bool expect(uint8_t want) {
        uint8_t v;
        return u8(v) && v == want;
    }
    bool expectName(std::string_view want) {
        std::string s;
        return lps(s) && s == want;
    }
};

struct Graph {
    int32_t size = 0;
    int32_t itemsId = 0;
    int32_t arrayLength = -1;                 // -1: array not seen
    std::vector<int32_t> elements;            // string kind: string object ids, 0 = null
    std::vector<float> singles;               // single kind
    std::unordered_map<int32_t, std::string> strings;
};

bool NewId(std::unordered_set<int32_t>& ids, int32_t id) {
    return id > 0 && ids.insert(id).second;
}

bool ReadStringArray(Cursor& c, Graph& g, std::unordered_set<int32_t>& ids) {
    int32_t id, length;
    if (!c.i32(id) || id != g.itemsId || !NewId(ids, id)) return false;
    if (!c.i32(length) || length < 0 || length > kMaxElements) return false;
    g.arrayLength = length;
    g.elements.reserve(static_cast<size_t>(std::min<int64_t>(length, static_cast<int64_t>(c.remaining()))));
    while (static_cast<int32_t>(g.elements.size()) < length) {
        uint8_t rec;
        if (!c.u8(rec)) return false;
        int64_t room = length - static_cast<int64_t>(g.elements.size());
        switch (rec) {
            case kBinaryObjectString: {
                int32_t sid;
                std::string value;
                if (!c.i32(sid) || !NewId(ids, sid) || !c.lps(value)) return false;
                g.strings.emplace(sid, std::move(value));
                g.elements.push_back(sid);
                break;
            }
            case kMemberReference: {
                int32_t ref;
                if (!c.i32(ref) || ref <= 0) return false;
                g.elements.push_back(ref);
                break;
            }
            case kObjectNull:
                g.elements.push_back(0);
                break;
            case kObjectNullMultiple256: {
                uint8_t n;
                if (!c.u8(n) || n == 0 || n > room) return false;
                g.elements.insert(g.elements.end(), n, 0);
                break;
            }
            case kObjectNullMultiple: {
                int32_t n;
                if (!c.i32(n) || n <= 0 || n > room) return false;
                g.elements.insert(g.elements.end(), static_cast<size_t>(n), 0);
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

bool ReadSingleArray(Cursor& c, Graph& g, std::unordered_set<int32_t>& ids) {
    int32_t id, length;
    if (!c.i32(id) || id != g.itemsId || !NewId(ids, id)) return false;
    if (!c.i32(length) || length < 0 || length > kMaxElements) return false;
    if (!c.expect(kPrimitiveSingle)) return false;
    if (static_cast<uint64_t>(length) * 4 > c.remaining()) return false;
    g.arrayLength = length;
    g.singles.resize(static_cast<size_t>(length));
    for (float& f : g.singles) c.f32(f);
    return true;
}

std::optional<Graph> Parse(std::span<const uint8_t> data, Kind kind) {
    Cursor c{data};
    std::unordered_set<int32_t> ids;
    Graph g;

    int32_t rootId, headerId, major, minor;
    if (!c.expect(kHeader) || !c.i32(rootId) || !c.i32(headerId) || !c.i32(major) || !c.i32(minor))
        return std::nullopt;
    if (rootId <= 0 || major != 1 || minor != 0) return std::nullopt;

    // The root: the list object, described by its own member types.
    int32_t objectId, memberCount;
    std::string name;
    if (!c.expect(kSystemClassWithMembersAndTypes) || !c.i32(objectId) || objectId != rootId ||
        !NewId(ids, objectId))
        return std::nullopt;
    if (!c.lps(name) || !IsListClassName(name, kind)) return std::nullopt;
    if (!c.i32(memberCount) || memberCount != 3) return std::nullopt;
    if (!c.expectName("_items") || !c.expectName("_size") || !c.expectName("_version")) return std::nullopt;
    if (!c.expect(kind == Kind::Strings ? kBinaryTypeStringArray : kBinaryTypePrimitiveArray) ||
        !c.expect(kBinaryTypePrimitive) || !c.expect(kBinaryTypePrimitive))
        return std::nullopt;
    if (kind == Kind::Singles && !c.expect(kPrimitiveSingle)) return std::nullopt;
    if (!c.expect(kPrimitiveInt32) || !c.expect(kPrimitiveInt32)) return std::nullopt;
    int32_t version;
    if (!c.expect(kMemberReference) || !c.i32(g.itemsId) || g.itemsId <= 0 || !c.i32(g.size) ||
        !c.i32(version))
        return std::nullopt;
    if (g.size < 0 || g.size > kMaxElements) return std::nullopt;

    // The items array, then (for strings) any strings referenced from it, then the end.
    for (;;) {
        uint8_t rec;
        if (!c.u8(rec)) return std::nullopt;
        if (rec == kMessageEnd) break;
        if (rec == kArraySingleString && kind == Kind::Strings && g.arrayLength < 0) {
            if (!ReadStringArray(c, g, ids)) return std::nullopt;
        } else if (rec == kArraySinglePrimitive && kind == Kind::Singles && g.arrayLength < 0) {
            if (!ReadSingleArray(c, g, ids)) return std::nullopt;
        } else if (rec == kBinaryObjectString && kind == Kind::Strings && g.arrayLength >= 0) {
            int32_t sid;
            std::string value;
            if (!c.i32(sid) || !NewId(ids, sid) || !c.lps(value)) return std::nullopt;
            g.strings.emplace(sid, std::move(value));
        } else {
            return std::nullopt;
        }
    }
    if (g.arrayLength < 0 || g.size > g.arrayLength) return std::nullopt;
    return g;
}

}  // namespace

std::vector<uint8_t> WriteStringList(const std::vector<std::string>& items) {
    Out out;
    int32_t size = static_cast<int32_t>(items.size());
    WriteListHead(out, Kind::Strings, size);
    out.u8(kArraySingleString);
    out.i32(2);
    out.i32(size);
    int32_t id = 3;
    for (const std::string& s : items) {
        out.u8(kBinaryObjectString);
        out.i32(id++);
        out.lps(s);
    }
    out.u8(kMessageEnd);
    return std::move(out.bytes);
}

std::vector<uint8_t> WriteFloatList(const std::vector<float>& items) {
    Out out;
    int32_t size = static_cast<int32_t>(items.size());
    WriteListHead(out, Kind::Singles, size);
    out.u8(kArraySinglePrimitive);
    out.i32(2);
    out.i32(size);
    out.u8(kPrimitiveSingle);
    for (float f : items) out.f32(f);
    out.u8(kMessageEnd);
    return std::move(out.bytes);
}

std::optional<std::vector<std::string>> ReadStringList(std::span<const uint8_t> data) {
    auto g = Parse(data, Kind::Strings);
    if (!g) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(g->size));
    for (int32_t i = 0; i < g->size; ++i) {
        int32_t id = g->elements[static_cast<size_t>(i)];
        if (id == 0) {
            out.emplace_back();  // a null entry reads as an empty text
            continue;
        }
        auto it = g->strings.find(id);
        if (it == g->strings.end()) return std::nullopt;  // reference to no string
        out.push_back(it->second);
    }
    return out;
}

std::optional<std::vector<float>> ReadFloatList(std::span<const uint8_t> data) {
    auto g = Parse(data, Kind::Singles);
    if (!g) return std::nullopt;
    g->singles.resize(static_cast<size_t>(g->size));
    return std::move(g->singles);
}

}  // namespace nf::nrbf
