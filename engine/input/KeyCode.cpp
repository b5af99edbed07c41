/*
 * Converts between key codes and their text names. Names are looked up in a table of lower-case
 * names and aliases built once; the reverse direction computes the name from the range the code
 * falls in. Both rely on letters, digits and function keys being contiguous and in order in the
 * enum, so a reordering there changes the results here.
 */
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {
const std::map<std::string, KeyCode>& Names() {
  static const std::map<std::string, KeyCode> m = [] {
    std::map<std::string, KeyCode> t;
    for (int i = 0; i < 26; ++i) t[std::string(1, static_cast<char>('a' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
    for (int i = 0; i < 10; ++i) {
      auto k = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
      t[std::string("alpha").append(std::to_string(i))] = k;
      // A bare digit is an alias: "7" and "alpha7" both give Alpha7.
      t[std::to_string(i)] = k;
    }
    // Names count from 1 and offsets from 0: i = 11 stores "f12" as F1 + 11.
    for (int i = 0; i < 12; ++i) t[std::string("f").append(std::to_string(i + 1))] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i);
    t["space"] = KeyCode::Space;
    t["return"] = t["enter"] = KeyCode::Return;
    t["escape"] = t["esc"] = KeyCode::Escape;
    t["backspace"] = KeyCode::Backspace;
    t["tab"] = KeyCode::Tab;
    t["delete"] = KeyCode::Delete;
    t["leftarrow"] = t["left"] = KeyCode::LeftArrow;
    t["rightarrow"] = t["right"] = KeyCode::RightArrow;
    t["uparrow"] = t["up"] = KeyCode::UpArrow;
    t["downarrow"] = t["down"] = KeyCode::DownArrow;
    t["leftshift"] = t["shift"] = KeyCode::LeftShift;
    t["rightshift"] = KeyCode::RightShift;
    t["leftcontrol"] = t["ctrl"] = KeyCode::LeftControl;
    t["rightcontrol"] = KeyCode::RightControl;
    return t;
  }();
  return m;
}
}  // namespace

KeyCode KeyFromName(std::string_view name) {
  std::string s(name);
  // The unsigned char parameter matters: std::tolower has undefined behaviour for negative char
  // values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  auto it = Names().find(s);
  // An unknown name yields None, not an error.
  return it == Names().end() ? KeyCode::None : it->second;
}

std::string KeyName(KeyCode k) {
  // Indexed by distance from Space, so the entries must follow the enum's order up to
  // RightControl; a key added in that run needs its entry here.
  static const char* fixed[] = {"Space", "Return", "Escape", "Backspace", "Tab", "Delete", "LeftArrow", "RightArrow",
                                "UpArrow", "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl"};
  int v = static_cast<int>(k);
  if (k >= KeyCode::A && k <= KeyCode::Z) return std::string(1, static_cast<char>('A' + v - static_cast<int>(KeyCode::A)));
  if (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9) return std::string("Alpha").append(std::to_string(v - static_cast<int>(KeyCode::Alpha0)));
  if (k >= KeyCode::Space && k <= KeyCode::RightControl) return fixed[v - static_cast<int>(KeyCode::Space)];
  if (k >= KeyCode::F1 && k <= KeyCode::F12) return std::string("F").append(std::to_string(v - static_cast<int>(KeyCode::F1) + 1));
  return "None";
}
