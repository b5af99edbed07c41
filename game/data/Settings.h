#pragma once
// The game's settings (data/settings.json, or --settings FILE): the addresses of the event server,
// the store page and the remote configuration, the ad networks' app ids and keys, and the ad unit
// ids by name. Values that differ between builds live here, never in code. Loaded once at start and checked; keys are never
// logged or dumped.
#include <map>
#include <optional>
#include <string>
#include <vector>

class JsonReader;

struct Settings {
  std::string eventServer;  ///< base address of the event server (http or https)
  std::string storePage;    ///< the game's store page, opened by the rating popup
  /// Where remote configuration comes from: a file (relative to the data folder) or an http(s)
  /// address; empty for none.
  std::string remoteConfig;
  struct Admob {
    std::string appId;
    std::string openAdLow, bannerLow, mrecLow, interstitialLow;  ///< fallback ad units
  } admob;
  struct Max {
    std::string sdkKey;  ///< the stored form of the SDK key
    std::string interstitial, rewarded, banner, mrec;
  } max;
  struct Mintegral {
    std::string appId, appKey;
    /// A Mintegral ad slot: its placement and unit ids.
    struct Unit {
      std::string placement, unit;
    };
    Unit interstitialLow;  ///< the fallback interstitial
    std::vector<Unit> banners, interstitials, rewardeds;
  } mintegral;
  struct UnityAds {
    std::string gameId, interstitialLow;
  } unityAds;
  struct Adjust {
    std::string appToken;
    std::string environment = "sandbox";
  } adjust;
  /// Ad unit ids by the names the waterfall lists (data/ads/units.json) use.
  std::map<std::string, std::string> adUnits;

  /// Parses settings text; nothing (and "file: field: reason" in `error`) when it is bad.
  static std::optional<Settings> Parse(const std::string& text, const std::string& file, std::string& error);
  static std::optional<Settings> LoadFile(const std::string& path, std::string& error);
  /// Reads a parsed settings file; failures go to the reader's sink.
  static Settings Read(const JsonReader& top);
  /// The largest settings file read.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;
  /// True for an AdMob ad unit id: "ca-app-pub-" digits "/" digits.
  static bool IsAdmobUnitId(const std::string& id);
  /// True for an AdMob app id: "ca-app-pub-" digits "~" digits.
  static bool IsAdmobAppId(const std::string& id);

  /// The settings in use (set once at start; empty until then).
  static void Set(Settings s);
  static bool Loaded();
  static const Settings& Current();
  static void Reset();
};
