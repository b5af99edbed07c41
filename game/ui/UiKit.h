#pragma once
// The building blocks of the screens' layouts (the scene data of the home screen, the door and
// the popups): laid-out nodes, pictures, labels and buttons in the game's look. Sizes and
// positions are reference units of the 1920x1080 canvas.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Font.h"
#include "engine/scene/GameObject.h"

class Image;
class Text;
class Button;
class Canvas;
class RectTransform;

namespace UiKit {

/// Colours of the game's UI, shared so the screens match.
namespace Palette {
inline constexpr uint32_t kInk = 0x1b1530;      ///< outlines and shadows
inline constexpr uint32_t kGreen = 0x3fc24e;    ///< go, continue, buy
inline constexpr uint32_t kYellow = 0xffc02e;   ///< coins, highlights
inline constexpr uint32_t kRed = 0xf0474f;      ///< close, lose, no
inline constexpr uint32_t kBlue = 0x4b8cf0;     ///< neutral actions
inline constexpr uint32_t kPurple = 0x7b4fe0;   ///< the spin wheel, specials
inline constexpr uint32_t kPanel = 0xfff4dc;    ///< popup paper
inline constexpr uint32_t kText = 0x3a2a55;     ///< text on paper
}  // namespace Palette

/// A node with a rect: anchored at `anchor` (0..1 of the parent), standing on `pivot`.
GameObject* Node(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size);
/// A node filling its parent.
GameObject* Stretched(const std::string& name, Transform* parent);
/// An image on `g`; pictures take no taps unless `raycast`.
Image* Picture(GameObject* g, std::string_view sprite, Color color = Color::white(), bool sliced = false, bool raycast = false);
/// A label; with `shadow` a dark copy sits under it (for static text on busy backgrounds).
Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vector2 anchor, Vector2 pivot,
            Vector2 pos, Vector2 box, Color color = Color::white(), TextAnchor align = TextAnchor::MiddleCenter,
            bool shadow = false);
/// A rounded game button tinted `color` with a bold caption (and an optional icon left of it).
Button* TextButton(const std::string& name, Transform* parent, const std::string& caption, uint32_t color, Vector2 anchor,
                   Vector2 pos, Vector2 size, float fontSize = 56, std::string_view icon = {});
/// A round button with an icon.
Button* IconButton(const std::string& name, Transform* parent, std::string_view icon, uint32_t color, Vector2 anchor, Vector2 pos,
                   float size);
/// Sets a label's text, and its shadow's when it has one.
void SetLabel(Text* label, const std::string& text);
/// Brings the layout of `t` and of every rect above it up to date now, top down: what the canvas
/// does each frame, for objects read while they are still being switched on.
void SyncLayout(Transform* t);
/// The caption text of a button made above.
Text* Caption(Button* b);
/// Sets the label smaller, when its text does not fit its box (across; and down too when it wraps),
/// rather than letting it spill out. Never below `smallest` units.
void FitText(Text* label, float smallest = 16);

/// What a screen draws at its foot, kept clear of a banner shown there: each rectangle added stands
/// raised by the banner's height (never more than half the canvas) and comes down when it goes.
/// With `onlyWhatIsCovered`, they rise only as far as the banner would reach over the lowest of
/// them (plus a small gap): a screen whose foot already stands clear of a short banner keeps its
/// layout.
class FootLift {
 public:
  explicit FootLift(bool onlyWhatIsCovered = false) : onlyWhatIsCovered_(onlyWhatIsCovered) {}
  /// Remembers the rectangle with its position now (as built), anchored at the parent's foot.
  void Add(RectTransform* rt);
  /// Follows the banner now; true when the rectangles moved.
  bool Apply(const Canvas* canvas);
  /// Canvas units the rectangles stand raised now.
  float Lift() const { return lift_; }

 private:
  std::vector<std::pair<Ref<RectTransform>, Vector2>> items_;
  float lift_ = 0;
  bool onlyWhatIsCovered_;
  float lowestEdge_ = 0;  // canvas units from the foot to the lowest bottom edge, as built
};

}  // namespace UiKit
