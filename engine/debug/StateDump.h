#pragma once
// A JSON snapshot of the running game for tests, scripts and developers (--dump-state, the
// script's `dump` and `expect`).
//
//   {
//     "frame": 120, "time": 2.0, "scene": "sandbox", "screen": {"width": 1280, "height": 720},
//     "objects": {
//       "Canvas/Panel/Play": { "name": "Play", "path": "Canvas/Panel/Play", "active": true,
//         "activeInHierarchy": true, "tag": "Untagged", "layer": 0,
//         "position": [x, y, z], "localPosition": [x, y, z],
//         "components": { "Button": { "enabled": true, "interactable": true, ... }, ... } },
//       ...
//     },
//     <provider name>: <what the provider writes>, ...
//   }
//
// Objects are keyed by their path of names; a second object with the same path gets "#2", a
// second component of one type "Image#2". Every object is listed, inactive ones too (with their
// flags), so a dump can show what is hidden. Each component adds its own fields (DumpState).
// The game adds top-level sections through named providers.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace StateDump {
using Provider = std::function<void(nlohmann::json& section)>;
/// Adds (or replaces) a top-level section filled by `p` at each dump.
void RegisterProvider(const std::string& name, Provider p);
void UnregisterProvider(const std::string& name);
/// The snapshot of the current engine.
nlohmann::json Build();
/// Writes Build() to a file (pretty-printed); false and a log line on failure.
bool Write(const std::string& path);
}  // namespace StateDump
