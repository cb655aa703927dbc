#pragma once
// The app shell's part of the game's registration: its component types, its overlays, popups
// and toasts behind the calls the lower folders make (ShellPort), and its screens (home,
// intro, mode select, small screens, network status) with their button operations.
namespace nf {

void RegisterShellComponents();
// Safe to call again.
void RegisterShellScreenComponents();

}  // namespace nf
