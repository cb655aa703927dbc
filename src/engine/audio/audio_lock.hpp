#pragma once
// The one lock of the audio layer. Every piece of state the device thread reads while
// mixing (sources, clips' sample data, the system clock) is changed only under it.
// Mixer group volumes have their own lock, always taken after this one.
#include <mutex>

namespace nf::detail {
std::mutex& AudioMutex();
}
