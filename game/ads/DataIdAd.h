#pragma once
// An ad unit of a waterfall list, and the small enumerations the whole ad mediation shares.
#include <optional>
#include <string>

/// The ad network of a list entry, and the argument of the manager's banner and MREC switches
/// (`cross`: no network, every banner or MREC hidden). The names are also text: event names end
/// with them and remote fix lists give them.
enum class Network { admob = 0, unity = 1, mintegral = 2, max = 3, cross = 4 };

/// Load state of a waterfall banner or MREC (and of a Unity Ads ad).
enum class StatusAds { none = 0, loaded = 1, failed = 2 };

/// Where banners are placed.
enum class PosBanner { top = 0, bottom = 1 };

const char* NetworkName(Network n);
/// The network with exactly this name; nothing for any other text.
std::optional<Network> ParseNetwork(const std::string& name);
const char* StatusAdsName(StatusAds s);
const char* PosBannerName(PosBanner p);

struct DataIdAd {
  std::string id;           ///< the network's ad unit id; compared exactly
  double revenue = 0;       ///< expected revenue of one impression, US dollars
  Network network = Network::admob;

  DataIdAd() = default;
  DataIdAd(std::string adUnitId, double value, Network net) : id(std::move(adUnitId)), revenue(value), network(net) {}
};
