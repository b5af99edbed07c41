#pragma once
// The text side of remote configuration, as plain functions of text (no engine, no files): the
// document the remote configuration stand-in fetches, and the typed readings of one value.
//
// The document (a file or an HTTP answer) is the vendor's fetch answer: a JSON object whose
// "entries" object maps parameter keys to values; other top-level keys are ignored. A value is
// text as the service keeps it: a JSON string as it stands, a number or a boolean as its JSON
// text, an array or an object as its compact JSON text (so ad unit lists can be written as
// JSON). Keys are 1 to 256 letters, digits or underscores, not starting with a digit; at most
// 3000 entries in a document of at most 1 MiB; null values are refused.
//
// Typed readings follow the vendor's Android library, on the text trimmed of leading and trailing
// characters up to the space:
//   boolean  "1", "true", "t", "yes", "y", "on" are true; "0", "false", "f", "no", "n", "off" and
//            the empty text are false (letters in any case); anything else does not convert;
//   long     an optional sign and decimal digits within the 64-bit range; anything else (a
//            decimal point, an exponent, spaces inside, the empty text) does not convert;
//   double   a decimal or hexadecimal floating-point number with an optional sign, exponent and
//            "f"/"d" suffix, or "NaN" / "Infinity"; a magnitude beyond the range reads as infinity
//            or 0; anything else does not convert.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace firebase::remote_config {

using RemoteValues = std::map<std::string, std::string>;

constexpr size_t kMaxDocumentBytes = 1u << 20;
constexpr size_t kMaxEntries = 3000;
constexpr size_t kMaxKeyLength = 256;

/// The values of a fetched document; nothing (and the reason in `error`) when it breaks the rules.
std::optional<RemoteValues> ParseRemoteDocument(std::string_view text, std::string& error);

std::optional<bool> ToBoolean(std::string_view text);
std::optional<int64_t> ToLong(std::string_view text);
std::optional<double> ToDouble(std::string_view text);

}  // namespace firebase::remote_config
