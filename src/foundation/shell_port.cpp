/*
 * Forwards static calls to the registered app shell, so callers need not know the shell's own
 * classes. Two pointers are kept, and Get prefers the one in Slot over the one in AppShell. Apart
 * from IsOverlayShown, the forwarders fetch the port through PortFor, which logs when neither is
 * set. Neither pointer is owned here, so a port must stay alive while it is registered.
 */
#include "foundation/shell_port.hpp"

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"

namespace nf {

namespace {

// The port, or nullptr with a log line naming the call that went nowhere.
IShellPort* PortFor(const char* call) {
    IShellPort* port = ShellPort::Get();
    if (!port) Debug::LogWarning(std::string("ShellPort: no shell registered for ") + call);
    return port;
}

}  // namespace

IShellPort*& ShellPort::Slot() {
    static IShellPort* port = nullptr;
    return port;
}

IShellPort*& ShellPort::AppShell() {
    static IShellPort* port = nullptr;
    return port;
}

// Clears only Slot: a port placed by Set goes away, and the one given to SetAppShell answers
// again.
NF_REGISTER_RESET("foundation.shell_port", [] { ShellPort::Set(nullptr); });

void ShellPort::ShowToast(const std::string& text) {
    if (IShellPort* p = PortFor("ShowToast")) p->ShowToast(text);
}
bool ShellPort::ShowPopup(const std::string& title, const std::string& text, const std::string& button,
                          std::function<void()> onButton) {
    IShellPort* p = PortFor("ShowPopup");
    // With no port, onButton is dropped without running and the caller gets false.
    return p && p->ShowPopup(title, text, button, std::move(onButton));
}
void ShellPort::StartLoading(float seconds) {
    if (IShellPort* p = PortFor("StartLoading")) p->StartLoading(seconds);
}
void ShellPort::EndLoading(float seconds) {
    if (IShellPort* p = PortFor("EndLoading")) p->EndLoading(seconds);
}
void ShellPort::ShowLoadingText(const std::string& text) {
    if (IShellPort* p = PortFor("ShowLoadingText")) p->ShowLoadingText(text);
}
void ShellPort::StartSceneLoading() {
    if (IShellPort* p = PortFor("StartSceneLoading")) p->StartSceneLoading();
}
void ShellPort::EndSceneLoading() {
    if (IShellPort* p = PortFor("EndSceneLoading")) p->EndSceneLoading();
}
void ShellPort::ShowSceneLoadingText(const std::string& text) {
    if (IShellPort* p = PortFor("ShowSceneLoadingText")) p->ShowSceneLoadingText(text);
}
bool ShellPort::IsOverlayShown() {
    // Goes straight to Get, so a missing shell reads as no overlay and logs nothing.
    IShellPort* p = Get();
    return p && p->IsOverlayShown();
}
bool ShellPort::IsImageCached(std::string_view name) {
    IShellPort* p = PortFor("IsImageCached");
    return p && p->IsImageCached(name);
}

}  // namespace nf
