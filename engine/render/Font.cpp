/*
 * Measures, lays out and renders text through SDL_ttf, with all state in one lazily built
 * FontState. Layout cuts text into words, wraps them by cached widths and joins neighbours of one
 * colour into pieces. RunBitmap renders a string once and keeps the picture, and NextFrame
 * advances the clock by which unused pictures are dropped.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/platform/Log.h"

namespace {
const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FontState {
  // Set before the first attempt, so a failed start is logged once and not retried.
  bool triedInit = false;
  bool ok = false;
  std::map<std::pair<bool, int>, TTF_Font*> fonts;
  struct Cached {
    std::unique_ptr<Bitmap> bmp;
    int64_t lastUsed = 0;
  };
  std::unordered_map<std::string, Cached> runs;
  std::unordered_map<std::string, int> widths;
  int64_t frame = 0;
  // Fonts must be closed before TTF_Quit, which ends the library they belong to.
  ~FontState() {
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    if (ok) TTF_Quit();
  }
};
FontState& St() {
  static FontState s;
  return s;
}

TTF_Font* FontFor(bool bold, int px) {
  FontState& s = St();
  if (!Fonts::Available()) return nullptr;
  auto key = std::make_pair(bold, px);
  if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(bold ? kBold : kRegular, px);
  if (!f) f = TTF_OpenFont(kRegular, px);
  if (!f) LogError(std::string("Fonts: cannot open DejaVu Sans: ") + TTF_GetError());
  else TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A null is stored too, so a size that failed to open is neither retried nor logged again.
  s.fonts[key] = f;
  return f;
}

// Size and weight come before the bar, so the text may hold any characters without clashing: bold
// "Hi" at 24 is "24b|Hi".
std::string Key(std::string_view text, bool bold, int px) {
  std::string k = std::to_string(px);
  k += bold ? 'b' : 'r';
  k += '|';
  k += text;
  return k;
}

int TextWidth(std::string_view text, bool bold, int px) {
  if (text.empty()) return 0;
  FontState& s = St();
  std::string k = Key(text, bold, px);
  if (auto it = s.widths.find(k); it != s.widths.end()) return it->second;
  TTF_Font* f = FontFor(bold, px);
  int w = 0, h = 0;
  if (f) TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h);
  // Dropping the whole cache bounds its memory. It costs only time, since widths are measured
  // again on demand.
  if (s.widths.size() > 20000) s.widths.clear();
  s.widths[k] = w;
  return w;
}
}  // namespace

float TextLayout::Width() const {
  float w = 0;
  for (float l : lineWidths) w = std::max(w, l);
  return w;
}

bool Fonts::Available() {
  FontState& s = St();
  if (!s.triedInit) {
    s.triedInit = true;
    if (TTF_WasInit() || TTF_Init() == 0) {
      TTF_Font* probe = TTF_OpenFont(kRegular, 16);
      s.ok = probe != nullptr;
      if (probe) TTF_CloseFont(probe);
      else LogError(std::string("Fonts: cannot open ") + kRegular + ": text will not be drawn");
    } else {
      LogError(std::string("Fonts: SDL_ttf failed to start: ") + TTF_GetError());
    }
  }
  return s.ok;
}

int Fonts::SnapSize(float pixels) {
  // Written as a negation so that NaN also gives 0.
  if (!(pixels > 0)) return 0;
  if (pixels <= 12) return std::max(1, static_cast<int>(std::lround(pixels)));
  // Above 12 pixels, sizes snap to powers of 1.06, so text that scales smoothly needs few fonts
  // and pictures. For example, 30 lies nearest to step 58, about 29.36, and becomes 29.
  const float step = std::log(1.06f);
  float snapped = std::exp(std::round(std::log(pixels) / step) * step);
  return std::clamp(static_cast<int>(std::lround(snapped)), 1, 512);
}

TextLayout Fonts::Layout(std::string_view text, const TextStyle& style, int px, float wrapWidth) {
  TextLayout out;
  out.pixelSize = px;
  TTF_Font* f = px > 0 ? FontFor(style.bold, px) : nullptr;
  if (!f) return out;
  out.lineHeight = static_cast<float>(TTF_FontLineSkip(f)) * style.lineSpacing;
  std::vector<TextRun> runs = style.richText ? RichText::Parse(text, style.color)
                                             : std::vector<TextRun>{{std::string(text), style.color, false}};
  // Words (with the spaces after them) in order, each of one colour.
  struct Word {
    std::string text;
    Color color;
    bool tinted;
    bool newline;
  };
  std::vector<Word> words;
  for (auto& r : runs) {
    size_t i = 0;
    while (i < r.text.size()) {
      if (r.text[i] == '\n') {
        words.push_back({"", r.color, r.tinted, true});
        ++i;
        continue;
      }
      // A word takes its trailing spaces with it, so a wrapped line never starts with the spaces
      // that separated it from the previous word.
      size_t j = i;
      while (j < r.text.size() && r.text[j] != ' ' && r.text[j] != '\n') ++j;
      while (j < r.text.size() && r.text[j] == ' ') ++j;
      words.push_back({r.text.substr(i, j - i), r.color, r.tinted, false});
      i = j;
    }
  }
  int line = 0;
  float x = 0;
  out.lineWidths.push_back(0);
  // Trailing spaces count neither towards the wrap test nor in the line's reported width.
  auto trimmedWidth = [&](const std::string& w) {
    size_t end = w.find_last_not_of(' ');
    return end == std::string::npos ? 0.f : static_cast<float>(TextWidth(std::string_view(w).substr(0, end + 1), style.bold, px));
  };
  for (auto& w : words) {
    if (w.newline) {
      ++line;
      x = 0;
      out.lineWidths.push_back(0);
      continue;
    }
    float ww = static_cast<float>(TextWidth(w.text, style.bold, px));
    // The x > 0 test leaves a word wider than the limit alone at the start of its line instead of
    // adding empty lines. Half a pixel of slack absorbs rounding: with a limit of 100 and x at 60,
    // a word 40 wide stays.
    if (wrapWidth > 0 && x > 0 && x + trimmedWidth(w.text) > wrapWidth + 0.5f) {
      ++line;
      x = 0;
      out.lineWidths.push_back(0);
    }
    // Same colour as the previous piece on this line: extend it, so a line renders in few pictures.
    if (!out.pieces.empty() && out.pieces.back().line == line && out.pieces.back().color == w.color &&
        out.pieces.back().tinted == w.tinted) {
      out.pieces.back().text += w.text;
      // The joined text is measured afresh because kerning can make it differ from the sum of its
      // parts.
      out.pieces.back().width = static_cast<float>(TextWidth(out.pieces.back().text, style.bold, px));
    } else {
      out.pieces.push_back({w.text, w.color, w.tinted, x, line, ww});
    }
    x = out.pieces.back().x + out.pieces.back().width;
    // Line widths are overwritten with each word, so the last piece on a line sets its final
    // value.
    out.lineWidths[line] = out.pieces.back().x + trimmedWidth(out.pieces.back().text);
  }
  return out;
}

// The cache owns the returned bitmap. The pointer holds until NextFrame drops the entry, so
// callers should ask again each frame, which also renews lastUsed.
const Bitmap* Fonts::RunBitmap(std::string_view text, bool bold, int px) {
  if (text.empty() || text.find_first_not_of(' ') == std::string_view::npos) return nullptr;
  FontState& s = St();
  std::string k = Key(text, bold, px);
  if (auto it = s.runs.find(k); it != s.runs.end()) {
    it->second.lastUsed = s.frame;
    return it->second.bmp.get();
  }
  TTF_Font* f = FontFor(bold, px);
  if (!f) return nullptr;
  // Rendered in white, so the picture carries only the glyph shapes in its alpha and the cache key
  // needs no colour.
  SDL_Surface* surf = TTF_RenderUTF8_Blended(f, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) return nullptr;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surf);
  if (!conv) return nullptr;
  auto bmp = std::make_unique<Bitmap>(conv->w, conv->h);
  SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y) {
    // Rows are found through pitch, in bytes, because a surface may pad them, while the bitmap's
    // rows are packed. ARGB8888 matches the bitmap's own pixel layout, so they copy unchanged.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
    std::copy(row, row + conv->w, bmp->data() + static_cast<size_t>(y) * conv->w);
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  // Taken before the move, which leaves bmp empty.
  const Bitmap* raw = bmp.get();
  s.runs[k] = {std::move(bmp), s.frame};
  return raw;
}

std::pair<int, int> Fonts::RunSize(std::string_view text, bool bold, int px) {
  if (text.empty() || text.find_first_not_of(' ') == std::string_view::npos) return {0, 0};
  TTF_Font* f = FontFor(bold, px);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return {0, 0};
  return {w, h};
}

void Fonts::NextFrame(int keepFrames) {
  FontState& s = St();
  ++s.frame;
  // Sweeping every 30th call keeps the cost low, so an entry can outlive keepFrames by up to 29
  // frames. With keepFrames 60, a run last used at frame 10 survives the sweep at 60 and goes at
  // 90.
  if (s.frame % 30 != 0) return;
  for (auto it = s.runs.begin(); it != s.runs.end();) {
    if (s.frame - it->second.lastUsed > keepFrames) it = s.runs.erase(it);
    else ++it;
  }
}
