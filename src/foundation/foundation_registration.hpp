#pragma once

namespace nf {

// Registers the foundation's scene components (GameStatic).
void RegisterFoundationComponents();

}  // namespace nf
