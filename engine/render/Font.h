#pragma once
// TrueType text through SDL_ttf: the system's DejaVu Sans (regular and bold), text laid out in
// lines (word wrap, rich-text colour runs), and white pictures of each run cached by content.
//
// Sizes are snapped to steps of about 6 % so a label that scales in (a popup growing from 0)
// reuses a few font sizes instead of opening one per frame; the picture is scaled the rest.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/RichText.h"

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyle {
  float fontSize = 36;   ///< in the local units the text is drawn in (canvas units for UI)
  bool bold = false;
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;      ///< wrap words at the box width; false: lines run past it
  bool richText = true;  ///< honour <color=…> tags
  float lineSpacing = 1;
};

struct TextLayout {
  struct Piece {
    std::string text;
    Color color;
    bool tinted = false;
    float x = 0;  ///< pixels from the line's start
    int line = 0;
    float width = 0;
  };
  std::vector<Piece> pieces;
  std::vector<float> lineWidths;  ///< pixels
  float lineHeight = 0;           ///< pixels, spacing included
  int pixelSize = 0;              ///< the font size the layout was made for
  float Width() const;
  float Height() const { return lineHeight * static_cast<float>(lineWidths.size()); }
};

namespace Fonts {
/// False when the font files cannot be opened (text then draws nothing, logged once).
bool Available();
/// The size used for a wanted pixel size (the nearest step).
int SnapSize(float pixels);
/// Lays out `text` at `pixelSize` within `wrapWidth` pixels (<= 0: no wrapping).
TextLayout Layout(std::string_view text, const TextStyle& style, int pixelSize, float wrapWidth);
/// The white picture of one run of text; null for empty text or no font. Valid for this frame.
const Bitmap* RunBitmap(std::string_view text, bool bold, int pixelSize);
/// Width and height of RunBitmap's picture of the run, without making it ({0, 0} when it makes none).
std::pair<int, int> RunSize(std::string_view text, bool bold, int pixelSize);
/// Forgets run pictures not used for `frames` calls of NextFrame.
void NextFrame(int keepFrames = 120);
}  // namespace Fonts
