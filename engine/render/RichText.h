#pragma once
// The rich-text colour tag of UI texts: "<color=green>100</color>" or "<color=#FF8800>…</color>".
// Tags nest; an unclosed tag colours to the end; a stray closing tag is dropped; any other tag
// (or a malformed one) stays in the text as written, so nothing a designer types can break a label.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

struct TextRun {
  std::string text;
  Color color;
  bool tinted = false;  ///< false: the run uses the label's own colour
};

namespace RichText {
/// Splits `text` into runs of one colour each (adjacent runs of one colour merged).
std::vector<TextRun> Parse(std::string_view text, Color base);
/// The text with the colour tags removed.
std::string Strip(std::string_view text);
/// A colour name ("green", "orange", …) or "#RRGGBB" / "#RRGGBBAA"; false when unknown.
bool ParseColor(std::string_view s, Color& out);
}  // namespace RichText
