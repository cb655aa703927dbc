/*
 * Finds files under the content folder by logical path (no extension), turns them into shared
 * assets or object templates, and caches the results. LoadShared checks the cache, asks Locate for
 * the file and passes it to the type's loader; LoadTemplate follows the same path with JSON and
 * its own cache. Failures are logged and not cached, so a later request tries the disk again. The
 * caches and the queue of deferred functions sit in one static state that is used without a lock.
 */
#include "engine/core/resources.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/serialize.hpp"
#include "engine/json/json.hpp"
#include "engine/json/json_file.hpp"
#include "engine/store/files.hpp"

namespace nf {

namespace {
struct ResourceState {
    // The type is part of the key, so one path can be cached as two asset types. The pointers are
    // untyped, but shared_ptr still runs the deleter it was created with.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> shared;
    std::map<std::string, Handle<SceneObject>> templates;
    std::vector<std::function<void()>> pending;
};
ResourceState& rs() {
    static ResourceState s;
    return s;
}

// Fills fields from a JSON object by name and notes in seen which names it met, so that
// ReadPlainFields can report the keys left over. It keeps a reference to the object, which must
// outlive the reader.
class PlainReader : public FieldVisitor {
public:
    PlainReader(const nlohmann::json& o, std::string label, std::string type)
        : obj(o), label_(std::move(label)), type_(std::move(type)) {}
    const nlohmann::json& obj;
    std::vector<std::string> seen;
    void plain(std::string_view n, const PlainRef& r) override {
        auto it = obj.find(std::string(n));
        // A missing key leaves the field at its present value, so defaults stand.
        if (it == obj.end()) return;
        // Noted before the conversion, so a field with a bad value is reported once and not again
        // as unknown. The catch below confines the failure to this field; the visit goes on.
        seen.emplace_back(n);
        try {
            r.set(r.value, *it);
        } catch (const std::exception& e) {
            Debug::LogError(label_ + ": field \"" + std::string(n) + "\" of " + type_ + ": " + std::string(n) + ": " +
                            json::PlainReason(e.what()));
        }
    }
    void handle(std::string_view n, HandleBase&, const HandleType&) override { refuse(n); }
    void handleList(std::string_view n, const HandleListRef&) override { refuse(n); }
    void refuse(std::string_view n) {
        if (!obj.contains(std::string(n))) return;
        seen.emplace_back(n);
        Debug::LogError(label_ + ": field \"" + std::string(n) + "\" of " + type_ + ": references are not allowed in data files");
    }

private:
    std::string label_, type_;
};
}  // namespace

namespace serialize {
void ReadPlainFields(const nlohmann::json& obj, const std::string& label, const std::string& typeName,
                     const std::function<void(FieldVisitor&)>& visit) {
    if (!obj.is_object()) {
        Debug::LogError(label + ": expected a JSON object of fields for " + typeName);
        return;
    }
    PlainReader r(obj, label, typeName);
    // Must run before the key check, since it fills seen. For {"speed":3,"sped":4} and a type with
    // only speed, seen holds "speed" and "sped" is reported.
    visit(r);
    for (auto& [k, v] : obj.items())
        if (std::find(r.seen.begin(), r.seen.end(), k) == r.seen.end())
            Debug::LogError(label + ": unknown field \"" + k + "\" in " + typeName);
}
}  // namespace serialize

std::map<std::type_index, Resources::Loader>& Resources::Loaders() {
    // Built on first call, so loaders can be added during static initialisation.
    static std::map<std::type_index, Loader> m;
    return m;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view logical, const std::vector<std::string>& exts) {
    // Extensions are tried in the order given and the first regular file wins. Something else
    // under that name, such as a directory, is logged and the search moves on to the next
    // extension.
    for (const std::string& ext : exts) {
        auto p = files::JoinRooted(files::ContentPath(), std::string(logical) + ext);
        std::error_code ec;  // a name too long for the file system is not there
        if (!p) continue;
        auto status = std::filesystem::status(*p, ec);
        if (std::filesystem::is_regular_file(status)) return p;
        if (std::filesystem::exists(status))
            Debug::LogError("Resources: " + std::string(logical) + ext + " cannot be read: " +
                            (std::filesystem::is_directory(status) ? "Is a directory" : "not a regular file"));
    }
    return std::nullopt;
}

std::shared_ptr<void> Resources::LoadText(const std::filesystem::path& file, const std::string& logical) {
    std::string reason;
    auto text = files::ReadFileText(file, &reason);
    if (!text) {
        Debug::LogError("Resource " + logical + " (" + file.filename().string() + ") cannot be read: " + reason);
        return nullptr;
    }
    auto a = std::make_shared<TextAsset>();
    a->name = file.stem().string();
    a->text = std::move(*text);
    return a;
}

// True means the file was read and parsed. Problems with its fields are logged by ReadPlainFields
// and do not change the result.
bool Resources::ReadData(const std::filesystem::path& file, const std::string& logical, const std::string& typeName,
                         const std::function<void(FieldVisitor&)>& visit) {
    std::string label = logical + file.extension().string();
    std::string error;
    auto j = json::ReadJsonFile(file, label, &error);
    if (!j) {
        Debug::LogError(error);
        return false;
    }
    serialize::ReadPlainFields(*j, label, typeName, visit);
    return true;
}

std::shared_ptr<void> Resources::LoadShared(std::type_index type, std::string_view path, const Loader& loader) {
    if (!loader.load) {
        Debug::LogError("Resources: no loader for the asset type asked for \"" + std::string(path) + "\"");
        return nullptr;
    }
    auto key = std::make_pair(type, std::string(path));
    auto& cache = rs().shared;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto file = Locate(path, loader.extensions);
    if (!file) {
        Debug::LogWarning("Resources: nothing at \"" + std::string(path) + "\"");
        return nullptr;
    }
    std::shared_ptr<void> a;
    try {
        a = loader.load(*file, std::string(path));
    } catch (const std::exception& e) {
        Debug::LogError("Resources: loading \"" + std::string(path) + "\" failed: " + e.what());
    }
    // Null results stay out of the cache, whether the loader returned null or threw. The key is
    // looked up afresh here, so a loader may load other assets in the meantime.
    if (a) cache[key] = a;
    return a;
}

SceneObject* Resources::LoadTemplate(std::string_view path) {
    auto& t = rs().templates;
    if (auto it = t.find(std::string(path)); it != t.end()) {
        // A cached handle can outlive its object. A dead one is dropped and the template is read
        // from disk again.
        if (SceneObject* o = it->second.get()) return o;
        t.erase(it);
    }
    auto file = Locate(path, {".json"});
    if (!file) {
        Debug::LogWarning("Resources: no template at \"" + std::string(path) + "\"");
        return nullptr;
    }
    std::string label = std::string(path) + ".json";
    std::string error;
    auto j = json::ReadJsonFile(*file, label, &error);
    if (!j) {
        Debug::LogError(error);
        return nullptr;
    }
    SceneObject* o = serialize::LoadTemplate(*j, label);
    if (o) t[std::string(path)] = o;
    return o;
}

// Returns sorted logical names without extensions, not descending into subfolders. With "a.json",
// "a.txt" and "b.txt" in "music" and both extensions asked for, the result is "music/a",
// "music/b". An empty folder means the content root, and its names get no prefix.
std::vector<std::string> Resources::ListFolder(std::string_view folder, const std::vector<std::string>& exts) {
    std::vector<std::string> out;
    std::filesystem::path dir = files::ContentPath();
    if (!folder.empty()) {
        auto p = files::JoinRooted(files::ContentPath(), folder);
        if (!p) {
            Debug::LogError("Resources: refused folder \"" + std::string(folder) + "\"");
            return out;
        }
        dir = *p;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    std::vector<std::string> stems;
    // Stepped by hand with increment(ec), because a range-for would throw on a directory error.
    // Here an error ends the loop and the names gathered so far are returned.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& e = *it;
        if (!e.is_regular_file(ec)) continue;
        std::string ext = e.path().extension().string();
        if (std::find(exts.begin(), exts.end(), ext) == exts.end() || ext.empty()) continue;
        std::string stem = e.path().stem().string();
        if (std::find(stems.begin(), stems.end(), stem) == stems.end()) stems.push_back(stem);
    }
    std::sort(stems.begin(), stems.end());
    std::string prefix = folder.empty() ? "" : std::string(folder) + (folder.back() == '/' ? "" : "/");
    for (auto& s : stems) out.push_back(prefix + s);
    return out;
}

int Resources::UnloadUnusedAssets() {
    int n = 0;
    auto& c = rs().shared;
    for (auto it = c.begin(); it != c.end();) {
        // A count of 1 means that only the cache still holds the asset. Templates are not touched
        // here.
        if (it->second.use_count() == 1) {
            it = c.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

void Resources::Clear() {
    rs().shared.clear();
    rs().templates.clear();
    // Deferred functions still waiting are dropped without being run.
    rs().pending.clear();
}

void Resources::Defer(std::function<void()> fn) { rs().pending.push_back(std::move(fn)); }

void Resources::ProcessPending() {
    // The queue is moved out before anything runs, so a function that calls Defer does not disturb
    // this loop; its addition waits for the next call. The clear is needed because a moved-from
    // vector has unspecified contents.
    auto due = std::move(rs().pending);
    rs().pending.clear();
    for (auto& f : due) f();
}

}  // namespace nf
