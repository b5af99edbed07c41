#pragma once
// A reading of the ad system at one moment, for the ad inspector and the state dump: per format
// the walk's list (each entry's network, revenue and status), the index, the bidding threshold
// and the bids of MAX and Mintegral beside it; what is on screen; the last ad events. It only
// reads: nothing is loaded, shown or changed.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/Adapters.h"

class Mng;

struct AdInspection {
  struct Entry {
    std::string id;
    Network network = Network::admob;
    double revenue = 0;   ///< dollars per impression
    std::string status;   ///< "failed" (passed by the walk), "loading", "loaded", "none" or "-" (not reached)
  };
  /// A bidder's offer for a format: what it holds and whether it beats the threshold.
  struct Bid {
    bool ready = false;
    double revenue = 0;  ///< dollars per impression (Mintegral: its eCPM / 1000)
    std::string slot;    ///< Mintegral: the slot id
    bool beatsThreshold = false;
  };
  struct Format {
    AdFormat format = AdFormat::open;
    std::vector<Entry> entries;
    int index = -1;
    bool loading = false;
    StatusAds status = StatusAds::none;
    std::optional<double> threshold;  ///< T in dollars, while an entry below the first is current
    std::optional<Bid> max, mintegral;  ///< the bidders that serve the format
  };

  std::vector<Format> formats;  ///< banner, MREC, interstitial, rewarded, app-open
  std::vector<std::string> onScreen;  ///< "network format unit" of each banner, MREC and full-screen ad drawn
  std::vector<std::string> events;    ///< the last ad events, oldest first

  static AdInspection Read(const Mng& mng);
  /// The bids section of the state dump: per format the index, the threshold and both bids.
  nlohmann::json BidsJson() const;
};
