/*
 * Reads a remote value with the stored preferences as the fallback, and tells subscribers when
 * values have loaded. NotifyLoaded sets isLoad before Invoke, so handlers already see it raised.
 */
#include "services/remote_config.hpp"

#include "engine/core/process_state.hpp"
#include "engine/store/prefs.hpp"
#include "engine/text/text_format.hpp"
#include "platform/remote_values.hpp"

namespace nf {

NF_REGISTER_RESET("services.remote_config", [] { RemoteConfig::ins = {}; });

ScopedConnection& ScopedConnection::operator=(ScopedConnection&& o) noexcept {
    if (this == &o) return *this;
    Disconnect();
    owner_ = o.owner_;
    event_ = o.event_;
    id_ = o.id_;
    // Clearing the source keeps its destructor from removing the handler that was just taken over.
    o.id_ = 0;
    o.event_ = nullptr;
    return *this;
}

void ScopedConnection::Disconnect() {
    // The owner is tested first: the event is a member of it, so event_ dangles once that
    // component is gone.
    if (id_ != 0 && owner_ && event_) event_->Remove(id_);
    id_ = 0;
    event_ = nullptr;
}

ScopedConnection RemoteConfigEvent::Connect(Handle<Component> owner, std::function<void()> fn) {
    const int id = next_++;
    handlers_[id] = std::move(fn);
    return ScopedConnection(owner, this, id);
}

void RemoteConfigEvent::Invoke() {
    // A handler may connect or disconnect others: run over a copy.
    const std::map<int, std::function<void()>> handlers = handlers_;
    // The count check skips handlers removed earlier in this run; one connected meanwhile waits
    // for the next Invoke.
    for (const auto& [id, fn] : handlers)
        if (handlers_.count(id) && fn) fn();
}

std::string RemoteConfig::GetRemoteString(std::string_view key) {
    if (std::optional<std::string> v = analytics::RemoteValues::Instance().Get(key)) return *v;
    return PlayerPrefs::GetString(key, "");
}

int RemoteConfig::GetRemoteInt(std::string_view key, int fallback) {
    const std::string text = GetRemoteString(key);
    if (text.empty()) return fallback;
    return text::ParseInt(text).value_or(fallback);
}

void RemoteConfig::NotifyLoaded() {
    isLoad = true;
    onRemoteConfigLoad.Invoke();
}

}  // namespace nf
