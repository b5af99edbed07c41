/*
 * Looks up a value in a JSON tree by a textual path and compares it with an expected one. Split
 * breaks up the whole path first, so a malformed one fails before the document is read. Find then
 * walks down the segments and returns a pointer into the caller's document, which must outlive it;
 * Compare accepts that pointer, null included.
 */
#include "engine/debug/JsonPath.h"

#include <cmath>
#include <vector>

namespace {
// An index of 0 or more selects an array element; -1 means the key is used.
struct Seg {
  std::string key;
  long index = -1;
};

bool Split(std::string_view p, std::vector<Seg>& out, std::string* err) {
  size_t i = 0;
  while (i < p.size()) {
    if (p[i] == '.') {
      ++i;
      continue;
    }
    if (p[i] == '[') {
      size_t j = i + 1;
      if (j < p.size() && (p[j] == '"' || p[j] == '\'')) {
        char q = p[j];
        // Quoted keys have no escapes: the next matching quote ends the key and must be followed
        // directly by ].
        size_t end = p.find(q, j + 1);
        if (end == std::string_view::npos || end + 1 >= p.size() || p[end + 1] != ']') {
          if (err) *err = "unclosed [\"…\"] in the path";
          return false;
        }
        out.push_back({std::string(p.substr(j + 1, end - j - 1)), -1});
        i = end + 2;
      } else {
        size_t end = p.find(']', j);
        if (end == std::string_view::npos) {
          if (err) *err = "unclosed [ in the path";
          return false;
        }
        std::string num(p.substr(j, end - j));
        char* stop = nullptr;
        long v = std::strtol(num.c_str(), &stop, 10);
        if (num.empty() || *stop) out.push_back({num, -1});  // [name] without quotes
        else out.push_back({"", v});
        i = end + 1;
      }
      continue;
    }
    size_t j = i;
    while (j < p.size() && p[j] != '.' && p[j] != '[') ++j;
    out.push_back({std::string(p.substr(i, j - i)), -1});
    i = j;
  }
  return true;
}
}  // namespace

// An empty path has no segments and returns the document itself.
const nlohmann::json* JsonPath::Find(const nlohmann::json& doc, std::string_view path, std::string* err) {
  std::vector<Seg> segs;
  if (!Split(path, segs, err)) return nullptr;
  const nlohmann::json* cur = &doc;
  std::string walked;
  for (auto& s : segs) {
    if (s.index >= 0) {
      if (!cur->is_array() || static_cast<size_t>(s.index) >= cur->size()) {
        if (err) *err = "no element [" + std::to_string(s.index) + "] at '" + walked + "'";
        return nullptr;
      }
      cur = &(*cur)[static_cast<size_t>(s.index)];
      walked += "[" + std::to_string(s.index) + "]";
    } else {
      if (!cur->is_object() || !cur->contains(s.key)) {
        if (err) *err = "no field '" + s.key + "'" + (walked.empty() ? "" : " under '" + walked + "'");
        return nullptr;
      }
      cur = &(*cur)[s.key];
      walked += (walked.empty() ? "" : ".") + s.key;
    }
  }
  return cur;
}

nlohmann::json JsonPath::ParseValue(std::string_view text) {
  // Exceptions are off, so bad JSON comes back as discarded: 3 becomes a number, Hero a string.
  auto v = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!v.is_discarded()) return v;
  return std::string(text);
}

bool JsonPath::Compare(const nlohmann::json* a, std::string_view op, const nlohmann::json& e, std::string* why) {
  auto fail = [&](const std::string& m) {
    if (why) *why = m;
    return false;
  };
  // These two come before the null check because a missing value is a valid answer for them.
  if (op == "exists") return a != nullptr;
  if (op == "missing") return a == nullptr;
  if (!a) return fail("the path leads nowhere");
  if (op == "contains") {
    if (a->is_string() && e.is_string()) return a->get<std::string>().find(e.get<std::string>()) != std::string::npos;
    if (a->is_array()) {
      for (auto& x : *a)
        if (x == e) return true;
      return false;
    }
    return fail("contains needs a text or an array");
  }
  bool num = a->is_number() && e.is_number();
  if (op == "==" || op == "!=") {
    bool eq;
    if (num) {
      double x = a->get<double>(), y = e.get<double>();
      // The tolerance grows with the values: 1000 and 1000.05 are equal (about 0.1 allowed), while
      // small values get 0.0001.
      eq = std::fabs(x - y) <= 1e-4 * std::fmax(1.0, std::fmax(std::fabs(x), std::fabs(y)));
    } else {
      eq = *a == e;
    }
    return op == "==" ? eq : !eq;
  }
  if (op == "<" || op == "<=" || op == ">" || op == ">=") {
    if (!num) return fail(std::string(op) + " needs two numbers");
    // Ordering uses no tolerance: 1.00005 == 1 holds, yet 1.00005 <= 1 does not.
    double x = a->get<double>(), y = e.get<double>();
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    return x >= y;
  }
  return fail("unknown comparison '" + std::string(op) + "'");
}
