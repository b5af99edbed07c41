#pragma once
// The scene data of the waterfall manager, read from data/ads/units.json: the five waterfall
// lists (entries name their ad unit by a name of the settings' "adUnits"), where banners go, the
// refresh and capping times, and the two MREC placeholders. docs/ADS.md describes the file.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "game/ads/DataIdAd.h"

struct Settings;

struct AdUnits {
  PosBanner posBanner = PosBanner::bottom;
  int timeRefreshBannerTarget = 25;
  int timeRefreshMrecTarget = 25;
  int timeCappingInterstitial = 30;
  Vector2 mrecMax, mrecAdmob;  ///< world positions of the MREC placeholders
  std::vector<DataIdAd> open, banner, mrec, interstitial, rewarded;

  /// Parses the file's text against the settings' unit names; nothing (and "file: field: reason")
  /// when it is bad. An AdMob entry must name an AdMob ad unit id.
  static std::optional<AdUnits> Parse(const std::string& text, const std::string& file, const Settings& settings, std::string& error);
  static std::optional<AdUnits> LoadFile(const std::string& path, const Settings& settings, std::string& error);
  /// The largest unit list file read.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;
};
