#pragma once
// The remote configuration as the screens see it so far: the typed key getter and the
// instance's load event. Handlers subscribe through a scoped connection, so a handler of a
// scene component ends with that component even when the configuration lives on.
//
//   conn = RemoteConfig::ins->onRemoteConfigLoad.Connect([this] { Evaluate(); });
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"

namespace nf {

class RemoteConfigEvent;

// Ends its subscription when destroyed or reassigned.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Handle<Component> owner, RemoteConfigEvent* event, int id) : owner_(owner), event_(event), id_(id) {}
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& o) noexcept { *this = std::move(o); }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept;
    ~ScopedConnection() { Disconnect(); }
    void Disconnect();
    bool connected() const { return id_ != 0 && owner_; }

private:
    Handle<Component> owner_;      // the event's owner; the event is gone with it
    RemoteConfigEvent* event_ = nullptr;
    int id_ = 0;
};

class RemoteConfigEvent {
public:
    ScopedConnection Connect(Handle<Component> owner, std::function<void()> fn);
    void Remove(int id) { handlers_.erase(id); }
    void Invoke();
    size_t size() const { return handlers_.size(); }

private:
    std::map<int, std::function<void()>> handlers_;
    int next_ = 1;
};

class RemoteConfig : public MonoBehaviour {
public:
    static inline Handle<RemoteConfig> ins;
    bool isLoad = false;
    RemoteConfigEvent onRemoteConfigLoad;

    static void VisitFields(FieldVisitor& v, RemoteConfig& self) { v.field("isLoad", self.isLoad); }

    // The key's current text: the remote value when loaded, else the one cached in the
    // preferences under the same key, else "".
    static std::string GetRemoteString(std::string_view key);
    // The text parsed as a whole number; `fallback` when empty or not a number.
    static int GetRemoteInt(std::string_view key, int fallback);

    // Marks the values loaded and runs every handler.
    void NotifyLoaded();
    ScopedConnection Subscribe(std::function<void()> fn) { return onRemoteConfigLoad.Connect(Handle<Component>(this), std::move(fn)); }

    void Awake() override { ins = this; }
};

}  // namespace nf
