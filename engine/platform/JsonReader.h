#pragma once
// The one reader of JSON files that a program takes as input (data files, settings, inventories):
// the file is read by one rule (LoadFile: a regular file within its size limit, parsed, every key
// once in each object), and its fields through typed and ranged checks that name the file, the
// field and the reason. Failures go to a sink that keeps every one (a loader that reports all it
// finds) or only the first (a loader that reports one line).
//
// A check reads the value under a key of the reader's object into `out` and returns true; a value
// that is missing (when it must be there), of the wrong type or out of range is a failure: `out`
// keeps what it held, so a caller's default stands. A key that is simply absent is no failure.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Json.h"

struct JsonError {
  static constexpr const char* kWholeFile = "(file)";  ///< the field of a failure of the whole file
  std::string file;
  std::string field;
  std::string reason;
  /// "file: field: reason", or "file: reason" for the whole file.
  std::string Message() const { return field == kWholeFile ? file + ": " + reason : file + ": " + field + ": " + reason; }
};

class JsonErrors {
 public:
  enum class Keep { First, All };
  /// Failures are kept in the sink's own list.
  explicit JsonErrors(Keep keep) : keep_(keep), list_(&own_) {}
  /// Failures are appended to `out`, which may hold others already.
  explicit JsonErrors(std::vector<JsonError>& out, Keep keep = Keep::All) : keep_(keep), list_(&out), base_(out.size()) {}
  JsonErrors(const JsonErrors&) = delete;
  JsonErrors& operator=(const JsonErrors&) = delete;

  void Add(const std::string& file, const std::string& field, const std::string& reason);
  /// True while nothing failed through this sink.
  bool ok() const { return list_->size() == base_; }
  /// The first failure as "file: field: reason" ("" when none).
  std::string First() const { return ok() ? std::string() : (*list_)[base_].Message(); }
  /// For a loader that reports one line: true while nothing failed, else false with the first
  /// failure in `error`.
  bool Report(std::string& error) const {
    if (!ok()) error = First();
    return ok();
  }
  const std::vector<JsonError>& list() const { return *list_; }

 private:
  Keep keep_;
  std::vector<JsonError> own_;
  std::vector<JsonError>* list_;
  size_t base_ = 0;
};

class JsonReader {
 public:
  /// Reads `value`, which stands at `path` ("" for the top) of `file`.
  JsonReader(const Json& value, const std::string& file, JsonErrors& errors, std::string path = "")
      : j_(value), file_(file), errors_(errors), path_(std::move(path)) {}

  /// The parsed file, or nothing with its failure in `errors` (as the whole file's: it cannot be
  /// read, it is not a regular file, it is larger than `maxBytes`, it is not JSON). A key given
  /// twice in one object is a failure of that key; the document is returned then.
  static std::optional<Json> LoadFile(const std::string& path, size_t maxBytes, JsonErrors& errors);
  /// The same for text already in memory; `file` names it in failures.
  static std::optional<Json> Parse(std::string_view text, const std::string& file, JsonErrors& errors);
  /// For a loader that reports one line: what `read` makes of the file (read with LoadFile) or of
  /// the text, or nothing with the first failure (of the file or of any field) in `error`.
  template <class Read>
  static auto LoadOrReport(const std::string& path, size_t maxBytes, std::string& error, Read read) {
    JsonErrors errors(JsonErrors::Keep::First);
    return ReadOrReport(LoadFile(path, maxBytes, errors), path, errors, error, read);
  }
  template <class Read>
  static auto ParseOrReport(std::string_view text, const std::string& file, std::string& error, Read read) {
    JsonErrors errors(JsonErrors::Keep::First);
    return ReadOrReport(Parse(text, file, errors), file, errors, error, read);
  }

  const Json& value() const { return j_; }
  const std::string& file() const { return file_; }
  /// The path of `key` below this reader's value ("" names the value itself).
  std::string Field(std::string_view key) const;
  /// Records a failure of `key` (see Field); always false.
  bool Fail(std::string_view key, const std::string& why) const;
  bool Has(const char* key) const { return j_.is_object() && j_.contains(key); }
  /// The value under `key` (null when absent or when this reader's value is not an object).
  const Json* Find(const char* key) const;

  // Typed and ranged checks. `reason`, when given, replaces the standard wording of a failure of
  // type or range ("must be a number", "must be between 0 and 1").
  bool Number(const char* key, double& out, double lo, double hi, bool required = false, const char* reason = nullptr) const;
  bool Number(const char* key, float& out, double lo, double hi, bool required = false, const char* reason = nullptr) const;
  bool Integer(const char* key, long long& out, long long lo, long long hi, bool required = false, const char* reason = nullptr) const;
  bool Integer(const char* key, int& out, long long lo, long long hi, bool required = false, const char* reason = nullptr) const;
  bool Bool(const char* key, bool& out, bool required = false) const;
  bool Text(const char* key, std::string& out, bool required = false) const;
  /// A number, or [min, max] with min ≤ max, each within [lo, hi]; a single number sets both ends.
  bool Range(const char* key, double& min, double& max, double lo, double hi) const;
  /// `n` (at most kMaxVector) finite numbers within ±`limit` in a list; `shape` names the form in a
  /// failure ("[x, y]").
  static constexpr size_t kMaxVector = 8;
  bool Vector(const char* key, double out[], size_t n, double limit, const char* shape, bool required = false) const;
  /// The same for a value that is not under a key (an element of a list); `field` names it.
  bool VectorOf(const Json& v, const std::string& field, double out[], size_t n, double limit, const char* shape) const;
  /// The list under `key` with at most `most` entries, or nothing (a failure when it is there but
  /// is not such a list, or when it is required and missing).
  const Json* Array(const char* key, size_t most, bool required = false) const;
  /// A reader of the object `v` at `sub` below this one; when `v` is not an object that is the
  /// one failure reported for it (its fields would otherwise each fail as missing).
  JsonReader Child(const Json& v, const std::string& sub) const;
  /// The value is an object holding no key but these; each other key is a failure ("unknown key").
  bool OnlyKeys(std::initializer_list<const char*> keys) const;
  /// The same, with the keys it may hold told by `known`.
  bool OnlyKeysWhere(const std::function<bool(const std::string&)>& known) const;

  /// A number as messages print it: 0.05, 86400, -1e+308.
  static std::string Print(double v);

 private:
  template <class Read>
  static auto ReadOrReport(const std::optional<Json>& doc, const std::string& file, JsonErrors& errors, std::string& error, Read read)
      -> std::optional<decltype(read(std::declval<const JsonReader&>()))> {
    if (!doc) {
      errors.Report(error);
      return std::nullopt;
    }
    auto value = read(JsonReader(*doc, file, errors));
    if (!errors.Report(error)) return std::nullopt;
    return value;
  }
  JsonReader(const Json& value, const std::string& file, JsonErrors& errors, std::string path, bool mute)
      : j_(value), file_(file), errors_(errors), path_(std::move(path)), mute_(mute) {}
  const Json& j_;
  std::string file_;
  JsonErrors& errors_;
  std::string path_;
  bool mute_ = false;
};
