#pragma once
// A reference to a shared asset (audio clip, sprite, animator controller, ...) kept in a
// component field. In scene and template files it is the asset's logical path; the asset is
// loaded through Resources the first time it is read. Copies (Instantiate) share the asset.
//
//   nf::AssetRef<nf::AudioClip> clip;          // field
//   v.field("clip", self.clip);                 // "clip": "Audio/confirmMenu"
//   if (auto c = clip.get()) ...                // nullptr when the path is empty or missing
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/resources.hpp"

namespace nf {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)), resolved_(true) {}  // NOLINT: implicit by design
    explicit AssetRef(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    void SetPath(std::string path) {
        path_ = std::move(path);
        asset_.reset();
        resolved_ = false;
    }
    void Set(std::shared_ptr<T> asset) {
        asset_ = std::move(asset);
        resolved_ = true;
    }

    // The asset, loading it on first use; nullptr when there is none.
    const std::shared_ptr<T>& shared() const {
        if (!resolved_) {
            resolved_ = true;
            if (!path_.empty()) asset_ = Resources::Load<T>(path_);
        }
        return asset_;
    }
    T* get() const { return shared().get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::string path_;
    mutable std::shared_ptr<T> asset_;
    mutable bool resolved_ = false;
};

template <class T>
void to_json(nlohmann::json& j, const AssetRef<T>& r) {
    j = r.path();
}

template <class T>
void from_json(const nlohmann::json& j, AssetRef<T>& r) {
    if (j.is_null()) {
        r.SetPath("");
        return;
    }
    r.SetPath(j.get<std::string>());  // a non-text value throws: the loader logs the field
}

}  // namespace nf
