#pragma once
// Object trees to and from JSON (scene files and templates), through the field visitors.
//
// An object node:
//   { "name": "Player", "tag": "Player", "layer": 0, "active": true, "ui": false,
//     "transform": { "localPosition": [0, 1, 0], "localEulerAngles": [0, 0, 90], "localScale": [1, 1, 1] },
//     "components": [ { "type": "Spinner", "enabled": true, "speed": 90, "target": "Player/Arm" } ],
//     "children": [ ... ] }
// A UI node ("ui": true) has a RectTransform whose "transform" takes anchorMin, anchorMax, pivot,
// sizeDelta, anchoredPosition, localEulerAngles, localScale and localZ.
// References are paths: in a scene file from the scene roots ("Player/Arm"); in a template
// from the template's root ("Arm"; "" for the root itself).
//
// Errors (unknown component type, unknown field, a value of the wrong kind, a reference to
// nothing) are logged with the file label, the field and its place in the file (e.g.
// objects[3].children[0].name) and skipped; the rest loads.
//
// Object trees are at most kMaxTreeDepth levels deep wherever they are walked (loading,
// writing, copying): deeper objects are left out with one error.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.hpp"

namespace nf::serialize {

inline constexpr int kMaxTreeDepth = 200;

// Builds the roots of a scene file ({"objects": [...]}) into the active scene and wakes them.
void LoadSceneObjects(const nlohmann::json& scene, const std::string& fileLabel);
// Builds a template (an object node) outside every scene. Null (with an error log) if the node
// is not an object.
SceneObject* LoadTemplate(const nlohmann::json& node, const std::string& fileLabel);
// Reads fields of one component from an object of name -> value (handles resolved from the
// scene roots). Unknown names are logged with the label.
void ReadFields(Component& c, const nlohmann::json& fields, const std::string& fileLabel);
// An object tree as a node (handles as paths relative to `root`, or from the scene roots if null).
nlohmann::json WriteObject(const SceneObject& o);

}  // namespace nf::serialize
