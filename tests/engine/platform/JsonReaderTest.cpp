#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/JsonReader.h"

namespace {

// Each check against one small document: what it reads, or the field and reason it reports, and
// that a failed check leaves the caller's default.
struct CheckCase {
  const char* label;
  const char* doc;
  std::function<bool(const JsonReader&, std::string& got)> check;
  const char* expected;  // what was read, or the failure's "field: reason"
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.label; }

class Checks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Checks, ReadOrNameTheFieldAndReason) {
  const CheckCase& c = GetParam();
  std::vector<JsonError> list;
  JsonErrors errors(list);
  const Json doc = Json::parse(c.doc);
  JsonReader top(doc, "f.json", errors, "top");
  std::string got;
  const bool ok = c.check(top, got);
  if (errors.ok()) {
    EXPECT_TRUE(ok);
    EXPECT_EQ(got, c.expected);
  } else {
    EXPECT_FALSE(ok);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].field + ": " + list[0].reason, c.expected);
    EXPECT_EQ(got, "default") << "a failed check leaves the default";
  }
}

bool Num(const JsonReader& r, std::string& got, double lo, double hi) {
  double d = 0;
  got = "default";
  bool ok = r.Number("v", d, lo, hi, true);
  if (ok) got = JsonReader::Print(d);
  return ok;
}
bool Int(const JsonReader& r, std::string& got) {
  int n = 0;
  got = "default";
  bool ok = r.Integer("v", n, -5, 5, true);
  if (ok) got = std::to_string(n);
  return ok;
}
bool Range(const JsonReader& r, std::string& got) {
  double lo = 0, hi = 0;
  got = "default";
  bool ok = r.Range("v", lo, hi, 0, 10);
  if (ok) got = JsonReader::Print(lo) + ".." + JsonReader::Print(hi);
  return ok;
}
bool Vec(const JsonReader& r, std::string& got) {
  double v[2] = {0, 0};
  got = "default";
  bool ok = r.Vector("v", v, 2, 1e38, "[x, y]", true);
  if (ok) got = JsonReader::Print(v[0]) + "," + JsonReader::Print(v[1]);
  return ok;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Checks,
    ::testing::Values(
        CheckCase{"number", R"({"v": 0.5})", [](auto& r, auto& g) { return Num(r, g, 0, 1); }, "0.5"},
        CheckCase{"number_out_of_range", R"({"v": 1e6})", [](auto& r, auto& g) { return Num(r, g, 0.05, 86400); },
                  "top.v: must be between 0.05 and 86400"},
        CheckCase{"number_of_a_text", R"({"v": "1"})", [](auto& r, auto& g) { return Num(r, g, 0, 1); }, "top.v: must be a number"},
        CheckCase{"number_missing", R"({})", [](auto& r, auto& g) { return Num(r, g, 0, 1); }, "top.v: missing"},
        CheckCase{"integer", R"({"v": -5})", Int, "-5"},
        CheckCase{"integer_of_a_fraction", R"({"v": 2.5})", Int, "top.v: must be a whole number"},
        CheckCase{"integer_beyond_64_bits", R"({"v": 18446744073709551615})", Int, "top.v: must be between -5 and 5"},
        CheckCase{"bool", R"({"v": 1})",
                  [](auto& r, auto& g) {
                    bool b = false;
                    g = "default";
                    return r.Bool("v", b);
                  },
                  "top.v: must be true or false"},
        CheckCase{"text", R"({"v": "x"})",
                  [](auto& r, auto& g) {
                    g = "default";
                    return r.Text("v", g);
                  },
                  "x"},
        CheckCase{"range_of_one_number", R"({"v": 3})", Range, "3..3"},
        CheckCase{"range_of_two", R"({"v": [1, 2]})", Range, "1..2"},
        CheckCase{"range_backwards", R"({"v": [2, 1]})", Range, "top.v: min is more than max"},
        CheckCase{"range_end_out_of_range", R"({"v": [1, 20]})", Range, "top.v[1]: must be between 0 and 10"},
        CheckCase{"vector", R"({"v": [1.5, -2]})", Vec, "1.5,-2"},
        CheckCase{"vector_too_short", R"({"v": [1]})", Vec, "top.v: must be [x, y]"},
        CheckCase{"vector_beyond_float", R"({"v": [-1e308, 0]})", Vec, "top.v: must be [x, y]: -1e+308 is too large for a coordinate"},
        CheckCase{"array_too_long", R"({"v": [1, 2, 3]})",
                  [](auto& r, auto& g) {
                    g = "default";
                    return r.Array("v", 2) != nullptr;
                  },
                  "top.v: has 3 entries; at most 2 are allowed"},
        CheckCase{"unknown_key", R"({"v": 1, "w": 2})",
                  [](auto& r, auto& g) {
                    g = "default";
                    return r.OnlyKeys({"v"});
                  },
                  "top.w: unknown key"},
        // A section that is not an object is one failure, not one per field it lacks.
        CheckCase{"child_not_an_object", R"({"v": 7})",
                  [](auto& r, auto& g) {
                    g = "default";
                    JsonReader c = r.Child(*r.Find("v"), "v");
                    std::string s;
                    c.Text("a", s, true);
                    c.Text("b", s, true);
                    return false;
                  },
                  "top.v: must be an object"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(JsonErrors, KeepTheFirstOrEvery) {
  const Json doc = Json::parse(R"({"a": "x", "b": "y", "c": 1})");
  JsonErrors first(JsonErrors::Keep::First);
  std::vector<JsonError> all;
  JsonErrors every(all);
  for (JsonErrors* sink : {&first, &every}) {
    JsonReader r(doc, "f.json", *sink);
    int n = 0;
    r.Integer("a", n, 0, 1);
    r.Integer("b", n, 0, 1);
    r.Integer("c", n, 0, 1);
    EXPECT_EQ(n, 1);
  }
  EXPECT_EQ(first.list().size(), 1u);
  EXPECT_EQ(first.First(), "f.json: a: must be a whole number");
  EXPECT_EQ(all.size(), 2u);
  std::string error;
  EXPECT_FALSE(every.Report(error));
  EXPECT_EQ(error, "f.json: a: must be a whole number");
}

TEST(JsonReaderParse, AKeyGivenTwiceIsNamedWhereItStands) {
  std::vector<JsonError> list;
  JsonErrors errors(list);
  auto j = JsonReader::Parse(R"({"a": [{"b": 1, "b": 2}], "c": 1})", "f.json", errors);
  ASSERT_TRUE(j);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Message(), "f.json: a[0].b: duplicate key (only one value may be given)");
  EXPECT_FALSE(JsonReader::Parse("{\"a\": ", "f.json", errors));
  EXPECT_EQ(list.back().Message(), "f.json: not valid JSON at line 1, column 7") << "the whole file's failure names no field";
}

}  // namespace
