/*
 * Turns the ad enumerations into their text names and back; ParseNetwork searches through
 * NetworkName, so both directions share one set of spellings.
 */
#include "game/ads/DataIdAd.h"

const char* NetworkName(Network n) {
  switch (n) {
    case Network::admob: return "admob";
    case Network::unity: return "unity";
    case Network::mintegral: return "mintegral";
    case Network::max: return "max";
    case Network::cross: return "cross";
  }
  // Reached only by a value outside the enumeration, which then reads as no network.
  return "cross";
}

std::optional<Network> ParseNetwork(const std::string& name) {
  for (Network n : {Network::admob, Network::unity, Network::mintegral, Network::max, Network::cross})
    if (name == NetworkName(n)) return n;
  return std::nullopt;
}

const char* StatusAdsName(StatusAds s) {
  switch (s) {
    case StatusAds::none: return "none";
    case StatusAds::loaded: return "loaded";
    case StatusAds::failed: return "failed";
  }
  return "none";
}

const char* PosBannerName(PosBanner p) { return p == PosBanner::top ? "top" : "bottom"; }
