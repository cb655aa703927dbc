/*
 * Lets a test compare the order of lifecycle callbacks across objects: each Recorder callback
 * appends a line of text to one shared list.
 */
#pragma once
// Shared fixtures for the engine core tests.
#include <string>
#include <vector>

#include "engine/core/harness.hpp"

namespace nf::test {

// The list lives as long as the process and nothing here empties it, so entries carry over between
// tests until one clears it.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

// Records every callback as "<label>.<Callback>".
class Recorder : public MonoBehaviour {
public:
    std::string label = "R";
    int value = 0;
    static void VisitFields(FieldVisitor& v, Recorder& self) {
        v.field("label", self.label);
        v.field("value", self.value);
    }
    void rec(const char* what) { Events().push_back(label + "." + what); }

protected:
    void Awake() override { rec("Awake"); }
    void OnEnable() override { rec("OnEnable"); }
    // Adds the field value, for example "R.Start(3)", so a test can see what was set before Start
    // ran.
    void Start() override { Events().push_back(label + ".Start(" + std::to_string(value) + ")"); }
    void Update() override { rec("Update"); }
    void LateUpdate() override { rec("LateUpdate"); }
    void OnDisable() override { rec("OnDisable"); }
    void OnDestroy() override { rec("OnDestroy"); }
};

}  // namespace nf::test
