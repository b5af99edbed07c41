/*
 * Turns JSON text into a document, then checks its fields and sends failures, with file and dotted
 * path, to a JsonErrors sink. LoadFile reads the text and hands it to Parse, which parses it for
 * the values and walks it a second time for repeated keys. A JsonReader then wraps one value: the
 * typed checks look a key up with Find and write the caller's output only after their tests pass.
 * Child steps down a level with a longer path. Readers refer to the document and the sink, so both
 * must outlive them.
 */
#include "engine/platform/JsonReader.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/platform/Files.h"

void JsonErrors::Add(const std::string& file, const std::string& field, const std::string& reason) {
  // In Keep::First mode a failure is dropped once one is recorded. ok() compares with the list's
  // size at construction, so entries already in a shared list do not count.
  if (keep_ == Keep::First && !ok()) return;
  list_->push_back({file, field, reason});
}

namespace {
// Walks a document once, without building it, and reports every key given twice in one object
// with the path where it stands. (The parser's own callbacks rescan each container as it closes,
// which is quadratic in a long list.)
class DuplicateKeys final : public nlohmann::json_sax<Json> {
 public:
  DuplicateKeys(const std::string& file, JsonErrors& out) : file_(file), out_(out) {}
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    Level& top = stack_.back();
    top.key = k;
    // insert reports false for a key already in the set, so a key given three times yields two
    // failures.
    if (!top.keys.insert(k).second) out_.Add(file_, Join(top.path, k), "duplicate key (only one value may be given)");
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Level {
    bool array = false;
    std::string path;
    std::string key;   // the current key of an object
    size_t count = 0;  // elements seen in an array
    std::set<std::string> keys;
  };
  static std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
  // The path of the value that starts now.
  std::string Here() {
    if (stack_.empty()) return "";
    Level& top = stack_.back();
    // The post-increment gives this container its index and counts it at once; Value() counts the
    // scalars. In {"list": [1, {"a": 1, "a": 2}]} the 1 raises count to 1, the object gets
    // list[1], and the repeat is reported as list[1].a.
    if (top.array) return top.path + "[" + std::to_string(top.count++) + "]";
    return Join(top.path, top.key);
  }
  bool Value() {
    if (!stack_.empty() && stack_.back().array) ++stack_.back().count;
    return true;
  }
  bool Open(bool array) {
    Level l;
    // Here() must run before the push, while the top of the stack is still the parent.
    l.path = Here();
    l.array = array;
    stack_.push_back(std::move(l));
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }
  const std::string& file_;
  JsonErrors& out_;
  std::vector<Level> stack_;
};

// A range's ends as a person wrote them: 0.05, 86400 (no float noise, no exponent).
std::string Bound(double v) {
  std::string s = std::to_string(v);
  // The point ends the stripping: 86400.000000 shrinks to 86400. and keeps the zeros of its whole
  // part, then the point goes too.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}
}  // namespace

std::optional<Json> JsonReader::Parse(std::string_view text, const std::string& file, JsonErrors& errors) {
  std::string why;
  auto j = JsonUtil::Parse(text, &why);
  if (!j) {
    errors.Add(file, JsonError::kWholeFile, why);
    return std::nullopt;
  }
  // The parser keeps the last of two equal keys; in an input file that is a mistake to report.
  DuplicateKeys dups(file, errors);
  // Repeated keys neither stop the walk nor discard the document, so a caller must look at errors
  // as well as at the returned value.
  Json::sax_parse(text, &dups);
  return j;
}

std::optional<Json> JsonReader::LoadFile(const std::string& path, size_t maxBytes, JsonErrors& errors) {
  std::string why;
  auto text = Files::Read(path, &why, maxBytes);
  if (!text) {
    errors.Add(path, JsonError::kWholeFile, "cannot be read (" + why + ")");
    return std::nullopt;
  }
  return Parse(*text, path, errors);
}

std::string JsonReader::Print(double v) {
  char buf[32];
  // %g keeps six significant digits, so 1234567 prints as 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string JsonReader::Field(std::string_view key) const {
  if (key.empty()) return path_;
  if (path_.empty()) return std::string(key);
  return path_ + "." + std::string(key);
}

bool JsonReader::Fail(std::string_view key, const std::string& why) const {
  // A muted reader records nothing but still returns false, so its checks fail quietly.
  if (!mute_) errors_.Add(file_, Field(key), why);
  return false;
}

const Json* JsonReader::Find(const char* key) const {
  if (!j_.is_object()) return nullptr;
  auto it = j_.find(key);
  return it == j_.end() ? nullptr : &*it;
}

bool JsonReader::Number(const char* key, double& out, double lo, double hi, bool required, const char* reason) const {
  const Json* v = Find(key);
  // An absent optional key gives false without a failure, so false alone does not tell a caller
  // that the input is bad; the sink does.
  if (!v) return required ? Fail(key, "missing") : false;
  if (!v->is_number()) return Fail(key, reason ? reason : "must be a number");
  const double d = v->get<double>();
  // NaN compares false with both bounds, so the range test alone would let it through.
  if (!std::isfinite(d) || d < lo || d > hi) return Fail(key, reason ? reason : "must be between " + Bound(lo) + " and " + Bound(hi));
  out = d;
  return true;
}

bool JsonReader::Number(const char* key, float& out, double lo, double hi, bool required, const char* reason) const {
  double d = out;
  if (!Number(key, d, lo, hi, required, reason)) return false;
  out = static_cast<float>(d);  // the range is a float's, so the cast is defined
  return true;
}

bool JsonReader::Integer(const char* key, long long& out, long long lo, long long hi, bool required, const char* reason) const {
  const Json* v = Find(key);
  if (!v) return required ? Fail(key, "missing") : false;
  // The parser stores 3.0 and 1e3 as floating point, so both are refused here although their
  // values are whole.
  if (!v->is_number_integer()) return Fail(key, reason ? reason : "must be a whole number");
  // An unsigned value beyond the signed range would wrap if read as signed.
  const bool huge = v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX);
  // For 9223372036854775808 huge is true and LLONG_MAX only fills n: the test below fails on huge
  // before it looks at n.
  const long long n = huge ? LLONG_MAX : v->get<long long>();
  if (huge || n < lo || n > hi)
    return Fail(key, reason ? reason : "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
  out = n;
  return true;
}

bool JsonReader::Integer(const char* key, int& out, long long lo, long long hi, bool required, const char* reason) const {
  long long n = out;
  // The bounds are narrowed to int first, so the cast below cannot overflow: with hi 5000000000
  // the limit checked and printed is 2147483647.
  if (!Integer(key, n, std::max<long long>(lo, INT_MIN), std::min<long long>(hi, INT_MAX), required, reason)) return false;
  out = static_cast<int>(n);
  return true;
}

bool JsonReader::Bool(const char* key, bool& out, bool required) const {
  const Json* v = Find(key);
  if (!v) return required ? Fail(key, "missing") : false;
  if (!v->is_boolean()) return Fail(key, "must be true or false");
  out = v->get<bool>();
  return true;
}

bool JsonReader::Text(const char* key, std::string& out, bool required) const {
  const Json* v = Find(key);
  if (!v) return required ? Fail(key, "missing") : false;
  if (!v->is_string()) return Fail(key, "must be a string");
  out = v->get<std::string>();
  return true;
}

bool JsonReader::Range(const char* key, double& min, double& max, double lo, double hi) const {
  const Json* v = Find(key);
  if (!v) return false;
  if (!v->is_array()) {
    if (!Number(key, min, lo, hi)) return false;
    max = min;
    return true;
  }
  if (v->size() != 2) return Fail(key, "must be a number or [min, max]");
  // Both ends are read into locals, so that [1, "x"] leaves min as it was.
  double a = min, b = max;
  auto end = [&](size_t i, double& out) {
    const Json& e = (*v)[i];
    const std::string at = "[" + std::to_string(i) + "]";
    if (!e.is_number()) return Fail(std::string(key) + at, "must be a number");
    const double d = e.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) return Fail(std::string(key) + at, "must be between " + Bound(lo) + " and " + Bound(hi));
    out = d;
    return true;
  };
  if (!end(0, a) || !end(1, b)) return false;
  if (a > b) return Fail(key, "min is more than max");
  min = a;
  max = b;
  return true;
}

bool JsonReader::VectorOf(const Json& v, const std::string& field, double out[], size_t n, double limit, const char* shape) const {
  // Numbers collect here first, so a bad last element leaves out untouched. n is checked against
  // this buffer's size before anything is written to it.
  double got[kMaxVector];
  if (n > kMaxVector || !v.is_array() || v.size() != n) return Fail(field, std::string("must be ") + shape);
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) return Fail(field, std::string("must be ") + shape);
    got[i] = v[i].get<double>();
    if (!std::isfinite(got[i]) || std::fabs(got[i]) > limit)
      return Fail(field, std::string("must be ") + shape + ": " + Print(got[i]) + " is too large for a coordinate");
  }
  for (size_t i = 0; i < n; ++i) out[i] = got[i];
  return true;
}

bool JsonReader::Vector(const char* key, double out[], size_t n, double limit, const char* shape, bool required) const {
  const Json* v = Find(key);
  if (!v) return required ? Fail(key, "missing") : false;
  return VectorOf(*v, key, out, n, limit, shape);
}

const Json* JsonReader::Array(const char* key, size_t most, bool required) const {
  const Json* v = Find(key);
  if (!v) {
    if (required) Fail(key, "missing");
    return nullptr;
  }
  if (!v->is_array()) {
    Fail(key, "must be a list");
    return nullptr;
  }
  if (v->size() > most) {
    Fail(key, "has " + std::to_string(v->size()) + " entries; at most " + std::to_string(most) + " are allowed");
    return nullptr;
  }
  return v;
}

// sub may carry an index, as in items[3]. Muting passes on to the children of a muted reader, so
// one wrong value does not set off more failures further down.
JsonReader JsonReader::Child(const Json& v, const std::string& sub) const {
  const bool object = v.is_object();
  if (!object) Fail(sub, "must be an object");
  return JsonReader(v, file_, errors_, Field(sub), mute_ || !object);
}

bool JsonReader::OnlyKeys(std::initializer_list<const char*> keys) const {
  return OnlyKeysWhere([&](const std::string& key) {
    for (const char* k : keys)
      if (key == k) return true;
    return false;
  });
}

bool JsonReader::OnlyKeysWhere(const std::function<bool(const std::string&)>& known) const {
  // A value that is not an object gives false without recording a failure here.
  if (!j_.is_object()) return false;
  bool ok = true;
  // The loop goes on after an unknown key, so a sink that keeps all failures gets each one.
  for (auto it = j_.begin(); it != j_.end(); ++it)
    if (!known(it.key())) ok = Fail(it.key(), "unknown key");
  return ok;
}
