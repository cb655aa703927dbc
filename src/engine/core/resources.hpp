#pragma once
// Resources by logical path from the content folder ("Prefabs/NoteBox", "Data/Weeks").
// A logical path is looked up under files::ContentPath() with files::JoinRooted (absolute
// parts and ".." are refused), with the type's file extensions tried in order.
//
//   SceneObject* t = Resources::Load<SceneObject>("Prefabs/Box");  // template (.json); copy with Instantiate
//   auto text  = Resources::Load<TextAsset>("Texts/Credits");        // .txt .json .csv .bytes
//   auto weeks = Resources::Load<WeekTable>("Data/Weeks");           // a DataAsset type (.json)
//   auto req   = Resources::LoadAsync<WeekTable>("Data/Weeks");      // co_yield req; then req->asset
//
// Data assets: derive from DataAsset and give the type a static VisitFields (plain fields
// only; references are refused in data files). Repeated loads of a path return the same
// instance until UnloadUnusedAssets drops the ones nobody else holds. Templates are loaded
// once per path and kept.
// Other asset kinds (audio clips, sprites, ...) plug in with RegisterLoader<T>.
// Missing resources return null with a warning naming the path; malformed files, unknown
// fields and wrong value kinds log an error naming the file and field, and the rest loads.
#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace nf {

class DataAsset {
public:
    virtual ~DataAsset() = default;
    std::string name;   // file stem
};

class TextAsset {
public:
    std::string name;
    std::string text;
    const std::string& bytes() const { return text; }
};

template <class T>
class ResourceRequest : public AsyncOperation {
public:
    std::shared_ptr<T> asset;
    void Finish(std::shared_ptr<T> a) {
        asset = std::move(a);
        Complete();
    }
};

class TemplateRequest : public AsyncOperation {
public:
    Handle<SceneObject> asset;
    void Finish(SceneObject* a) {
        asset = a;
        Complete();
    }
};

namespace serialize {
// Reads plain fields through a visit function; references are refused, unknown names logged.
void ReadPlainFields(const nlohmann::json& obj, const std::string& fileLabel, const std::string& typeName,
                     const std::function<void(FieldVisitor&)>& visit);
}

struct Resources {
    using RawLoader = std::function<std::shared_ptr<void>(const std::filesystem::path& file, const std::string& logicalPath)>;

    template <class T>
    static auto Load(std::string_view path) {
        if constexpr (std::is_same_v<T, SceneObject>) return LoadTemplate(path);
        else return std::static_pointer_cast<T>(LoadShared(typeid(T), path, LoaderFor<T>()));
    }

    template <class T>
    static auto LoadAsync(std::string_view path) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            auto req = std::make_shared<TemplateRequest>();
            Defer([req, p = std::string(path)] { req->Finish(LoadTemplate(p)); });
            return req;
        } else {
            auto req = std::make_shared<ResourceRequest<T>>();
            Defer([req, p = std::string(path)] { req->Finish(Load<T>(p)); });
            return req;
        }
    }

    // Every resource of the type directly in the folder, by file name order.
    template <class T>
    static auto LoadAll(std::string_view folder) {
        const Loader& l = LoaderFor<T>();
        std::vector<decltype(Load<T>(std::string_view{}))> out;
        for (const std::string& p : ListFolder(folder, l.extensions))
            if (auto a = Load<T>(p)) out.push_back(a);
        return out;
    }

    // Drops cached shared assets nobody else holds. Returns how many were dropped.
    static int UnloadUnusedAssets();
    // Forgets every cached asset and template (tests; content folder changes).
    static void Clear();

    struct Loader {
        std::vector<std::string> extensions;   // with the dot, tried in order
        RawLoader load;
    };
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::filesystem::path&, const std::string&)> fn) {
        Loaders()[std::type_index(typeid(T))] = Loader{std::move(extensions), [fn](const auto& f, const auto& p) {
                                                           return std::static_pointer_cast<void>(fn(f, p));
                                                       }};
    }

    // The file a logical path names (first existing extension), or nullopt.
    static std::optional<std::filesystem::path> Locate(std::string_view logicalPath, const std::vector<std::string>& extensions);

    // Engine internals: finishes pending async loads (once per frame, after the start phase).
    static void ProcessPending();
    static void Defer(std::function<void()> fn);

private:
    static SceneObject* LoadTemplate(std::string_view path);
    static std::shared_ptr<void> LoadShared(std::type_index type, std::string_view path, const Loader& loader);
    static std::vector<std::string> ListFolder(std::string_view folder, const std::vector<std::string>& extensions);
    static std::map<std::type_index, Loader>& Loaders();

    template <class T>
    static const Loader& LoaderFor() {
        auto& m = Loaders();
        auto it = m.find(std::type_index(typeid(T)));
        if (it != m.end()) return it->second;
        if constexpr (std::is_same_v<T, TextAsset>) {
            return m[std::type_index(typeid(T))] = Loader{{".txt", ".json", ".csv", ".bytes", ""}, &LoadText};
        } else if constexpr (std::is_base_of_v<DataAsset, T>) {
            static_assert(std::is_default_constructible_v<T>, "data assets need a default constructor");
            return m[std::type_index(typeid(T))] = Loader{{".json"}, [](const std::filesystem::path& f, const std::string& p) {
                                                              auto a = std::make_shared<T>();
                                                              if (!ReadData(f, p, detail::PrettyTypeName(typeid(T).name()),
                                                                            [&](FieldVisitor& v) {
                                                                                if constexpr (requires { T::VisitFields(v, *a); })
                                                                                    T::VisitFields(v, *a);
                                                                            }))
                                                                  return std::shared_ptr<void>();
                                                              a->name = f.stem().string();
                                                              return std::static_pointer_cast<void>(a);
                                                          }};
        } else {
            static const Loader none{};
            return none;
        }
    }
    static std::shared_ptr<void> LoadText(const std::filesystem::path& file, const std::string& logical);
    static bool ReadData(const std::filesystem::path& file, const std::string& logical, const std::string& typeName,
                         const std::function<void(FieldVisitor&)>& visit);
};

}  // namespace nf
