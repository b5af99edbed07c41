#pragma once
// Reads a value out of a JSON document by a path, for the script's `expect` lines:
//
//   frame
//   objects["Canvas/Panel/Play"].components.Button.interactable
//   objects["Hero"].position[0]
//   game.coins
//
// Segments are names joined by dots, ["quoted keys"] (for names with dots, slashes or spaces) and
// [indices]. Comparisons: == != < <= > >= (numbers with a small tolerance), contains (text or
// array), exists, missing.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace JsonPath {
/// The value at `path`, or null when the path does not lead anywhere (`error` says where it broke).
const nlohmann::json* Find(const nlohmann::json& doc, std::string_view path, std::string* error = nullptr);
/// Parses an expected value as written in a script: a JSON literal, else the word as a string.
nlohmann::json ParseValue(std::string_view text);
/// Evaluates `actual OP expected`; false with a reason for an unknown operator or a type mismatch.
bool Compare(const nlohmann::json* actual, std::string_view op, const nlohmann::json& expected, std::string* why = nullptr);
}  // namespace JsonPath
