#pragma once
// Keys that act as touches. On a desktop a mouse presses one lane at a time; keys bound to
// screen points add one touch each to the frame's input: Began on the frame the key goes
// down, Stationary while it is held, Ended on the frame it is released. The app applies
// the shared filter to every frame's snapshot before the engine sees it; screens bind and
// unbind their own keys. Judging never knows a touch came from a key.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/input.hpp"

namespace nf::platform {

class KeyTouches {
public:
    // Finger ids of key touches start here, far from the ids the platform gives fingers.
    static constexpr int kFirstFingerId = 1000;

    static KeyTouches& Shared();

    // `key` is an SDL-style key name ("d", "left"); `screenPoint` in pixels of the game area.
    void Bind(std::string_view key, glm::vec2 screenPoint);
    void Unbind(std::string_view key);
    void Clear();
    bool empty() const { return bindings_.empty(); }
    size_t size() const { return bindings_.size(); }

    // The setting's text form: "key=x,y;key=x,y". Entries that do not parse are skipped
    // (and logged); returns how many were bound.
    int BindFromText(std::string_view text);

    // Appends the touches of the bound keys to the snapshot.
    void Apply(InputSnapshot& snapshot) const;

private:
    struct Binding {
        glm::vec2 point;
        int fingerId;
    };
    std::map<std::string, Binding, std::less<>> bindings_;
    int nextFinger_ = kFirstFingerId;
};

}  // namespace nf::platform
