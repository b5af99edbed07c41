#pragma once
// The skin catalogue: every skin the shop sells, in display order, each bought with coins or
// claimed by watching a rewarded ad, and the tween an entry plays when it is selected.
//
// The shipped catalogue is data/skins.json (docs/DATA.md), read at start-up with the player's rig:
// a name must be one of the rig's skins, or the shop would sell a look the player cannot wear.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Json.h"
#include "engine/rig/SkeletonData.h"
#include "engine/tween/Ease.h"

/// One skin of the catalogue.
struct SkinConfig {
  std::string skinName;        ///< the skin's name in the character's rig; also what the record stores
  std::string skinSprite;      ///< the entry's icon
  int price = 0;               ///< coins
  bool isClaimedByAds = false; ///< true: claimed by watching a rewarded ad instead of paying
};

/// The selection tween of a shop entry: the entry's scale goes towards `endValue` over `duration`
/// seconds along `curve` (a curve that ends at 0 brings it back: a pop).
struct TweenAnimationConfig {
  AnimationCurve curve = AnimationCurve::Linear01();
  Ease easeType = Ease::OutBack;  ///< kept with the asset; the shop eases by `curve`
  float duration = 0.5f;          ///< seconds
  float endValue = 0;             ///< the scale reached
};

class SkinPoolSO {
 public:
  SkeletonDataAsset skeletonAsset;       ///< the character the skins belong to
  std::vector<SkinConfig> skinConfigs;   ///< in display order
  TweenAnimationConfig selection;        ///< every entry's selection tween

  const std::vector<SkinConfig>& SkinConfigs() const { return skinConfigs; }
  /// The first entry named `skinName`; null, with the error line "Skin <name> not found in
  /// SkinPoolSO.", when there is none.
  const SkinConfig* GetSkinConfig(const std::string& skinName) const;

  /// The most entries a catalogue may list.
  static constexpr size_t kMaxSkins = 100;
  /// Reads a catalogue document (parsed already, duplicate keys refused by the caller). Every name
  /// must be a skin of `rig`; an entry without `skinSprite` keeps it empty for the caller to fill.
  /// Nothing, with "file: field: reason" in `error`, when anything is wrong.
  static std::optional<SkinPoolSO> FromJson(const Json& doc, const std::string& file, const SkeletonDataAsset& rig,
                                            std::string& error);
};
