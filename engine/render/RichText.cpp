/*
 * Splits text with colour tags into runs of one colour each. Parse walks the text once, keeping a
 * stack of open colours and reading each tag's value with ParseColor; Strip joins the runs back
 * into plain text. Whatever is not a colour tag stays in the text as written.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <cctype>
#include <map>

// `out` is written only on success, so a caller's colour survives a failed parse.
bool RichText::ParseColor(std::string_view s, Color& out) {
  // Each end is checked by itself, so a quote on one side only is also dropped.
  if (!s.empty() && (s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
  if (!s.empty() && (s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
  if (!s.empty() && s[0] == '#') {
    std::string_view h = s.substr(1);
    if (h.size() != 6 && h.size() != 8) return false;
    uint32_t v = 0;
    for (char ch : h) {
      int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
              : (ch >= 'a' && ch <= 'f')                   ? ch - 'a' + 10
              : (ch >= 'A' && ch <= 'F')                   ? ch - 'A' + 10
                                                           : -1;
      if (d < 0) return false;
      // Eight hex digits fill the 32 bits exactly, so the length check above also rules out
      // overflow.
      v = v * 16 + static_cast<uint32_t>(d);
    }
    // With eight digits the last two are alpha: #ff000080 gives red with alpha 128/255, about 0.5.
    if (h.size() == 6) out = Color::Hex(v);
    else out = Color::Hex(v >> 8, (v & 0xff) / 255.f);
    return true;
  }
  static const std::map<std::string, uint32_t, std::less<>> names = {
      {"aqua", 0x00ffff},   {"black", 0x000000}, {"blue", 0x0000ff},    {"brown", 0xa52a2a},  {"cyan", 0x00ffff},
      {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000}, {"grey", 0x808080}, {"gray", 0x808080},
      {"lightblue", 0xadd8e6}, {"lime", 0x00ff00}, {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},
      {"olive", 0x808000},  {"orange", 0xffa500}, {"purple", 0x800080}, {"red", 0xff0000},    {"silver", 0xc0c0c0},
      {"teal", 0x008080},   {"white", 0xffffff}, {"yellow", 0xffff00}};
  std::string lower(s);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  auto it = names.find(lower);
  if (it == names.end()) return false;
  out = Color::Hex(it->second);
  return true;
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  struct Level {
    Color color;
    bool tinted;
  };
  std::vector<Level> stack;
  auto current = [&]() { return stack.empty() ? Level{base, false} : stack.back(); };
  auto emit = [&](std::string_view piece) {
    if (piece.empty()) return;
    Level l = current();
    // Neighbouring pieces with the same look are merged, so a lone '<' doesn't split a run.
    // `tinted` counts too, because DrawText treats the alpha of tinted runs differently even when
    // the colours match.
    if (!runs.empty() && runs.back().color == l.color && runs.back().tinted == l.tinted) runs.back().text += piece;
    else runs.push_back({std::string(piece), l.color, l.tinted});
  };
  size_t i = 0;
  while (i < text.size()) {
    size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) {
      emit(text.substr(i));
      break;
    }
    emit(text.substr(i, lt - i));
    size_t gt = text.find('>', lt + 1);
    size_t nextLt = text.find('<', lt + 1);
    // In "a < b <color=red>c" the first '<' meets another '<' before any '>', so it is text and
    // the real tag is still found.
    if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
      emit(text.substr(lt, 1));  // a lone '<' is text
      i = lt + 1;
      continue;
    }
    std::string_view tag = text.substr(lt + 1, gt - lt - 1);
    if (tag.rfind("color=", 0) == 0) {
      Color c;
      // An unknown colour still opens a level, so its closing tag pairs up.
      if (RichText::ParseColor(tag.substr(6), c)) stack.push_back({c, true});
      else stack.push_back(current());
    } else if (tag == "/color") {
      // A closing tag without an opening one is dropped. A colour left open lasts to the end of
      // the text.
      if (!stack.empty()) stack.pop_back();
    } else {
      emit(text.substr(lt, gt - lt + 1));
    }
    i = gt + 1;
  }
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  // The base colour doesn't matter here, as only the text of the runs is used.
  for (auto& r : Parse(text, Color::white())) out += r.text;
  return out;
}
