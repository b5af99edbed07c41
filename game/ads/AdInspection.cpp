/*
 * Takes a snapshot of the ad waterfalls and turns its bids into JSON. Read copies each format's
 * walk state out of the manager, then asks the MAX and Mintegral adapters for their offers and
 * judges them against the threshold it has just read; the on-screen ads and recent events come
 * last. BidsJson works from that copy alone, so it does not matter if the walks have moved on
 * since.
 */
#include "game/ads/AdInspection.h"

#include <nlohmann/json.hpp>

#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"
#include "sdk/sandbox/AdSandbox.h"

namespace {
// Revenue is filled in even when nothing is ready, but a bid must be ready and strictly higher to
// win: against a threshold of 0.002, 0.003 wins and 0.002 does not.
AdInspection::Bid MaxBid(bool ready, double revenue, const std::optional<double>& t) {
  AdInspection::Bid b;
  b.ready = ready;
  b.revenue = revenue;
  b.beatsThreshold = ready && t && revenue > *t;
  return b;
}

AdInspection::Bid MintegralBid(const std::optional<SlotMintegral>& slot, const std::optional<double>& t) {
  AdInspection::Bid b;
  if (!slot) return b;
  b.ready = true;
  b.revenue = slot->ecpm / 1000;
  b.slot = slot->id;
  // eCPM counts a thousand impressions, so the threshold is scaled up to match: an eCPM of 3 beats
  // a threshold of 0.002, since 3 > 2.
  b.beatsThreshold = t && slot->ecpm > *t * 1000;
  return b;
}
}  // namespace

AdInspection AdInspection::Read(const Mng& mng) {
  AdInspection out;
  AdapterMax* max = mng.max.get();
  AdapterMintegral* mintegral = mng.mintegral.get();
  for (AdFormat f : {AdFormat::banner, AdFormat::mrec, AdFormat::interstitial, AdFormat::rewarded, AdFormat::open}) {
    const AdWalk& w = mng.Walk(f);
    Format fm;
    fm.format = f;
    fm.index = w.index;
    fm.loading = w.loading;
    fm.status = w.status;
    fm.threshold = Mng::Threshold(w.list, w.index);
    for (int i = 0; i < static_cast<int>(w.list.size()); ++i) {
      const DataIdAd& d = w.list[static_cast<size_t>(i)];
      Entry e{d.id, d.network, d.revenue, "-"};
      // With three entries, index 1 and loading set, the statuses are failed, loading and the
      // dash; with index -1 all three keep the dash.
      if (w.index >= 0 && i < w.index) e.status = "failed";
      if (i == w.index) e.status = w.loading ? "loading" : StatusAdsName(w.status);
      fm.entries.push_back(e);
    }
    // Asking the adapters what they hold changes nothing.
    switch (f) {
      case AdFormat::banner:
        if (max) fm.max = MaxBid(max->isBannerLoaded, max->revenueBanner, fm.threshold);
        if (mintegral) fm.mintegral = MintegralBid(mintegral->GetBannerAd(), fm.threshold);
        break;
      case AdFormat::mrec:
        if (max) fm.max = MaxBid(max->isMrecLoaded, max->revenueMrec, fm.threshold);
        break;
      case AdFormat::interstitial:
        if (max) fm.max = MaxBid(max->IsInterstitialLoaded(), max->revenueInterstitial, fm.threshold);
        if (mintegral) fm.mintegral = MintegralBid(mintegral->GetInterstitialAd(), fm.threshold);
        break;
      case AdFormat::rewarded:
        if (max) fm.max = MaxBid(max->IsRewardedAdLoaded(), max->revenueRewarded, fm.threshold);
        if (mintegral) fm.mintegral = MintegralBid(mintegral->GetRewardedAd(), fm.threshold);
        break;
      case AdFormat::open:
        break;
    }
    out.formats.push_back(std::move(fm));
  }
  if (AdSandbox* s = AdSandbox::Existing()) {
    const nlohmann::json screen = s->OnScreen();
    for (const auto& v : screen["views"])
      out.onScreen.push_back(v["network"].get<std::string>() + " " + v["format"].get<std::string>() + " " + v["unit"].get<std::string>());
    if (!screen["fullScreen"].is_null()) {
      const auto& f = screen["fullScreen"];
      out.onScreen.push_back(f["network"].get<std::string>() + " " + f["format"].get<std::string>() + " " + f["unit"].get<std::string>());
    }
  }
  out.events = AdServices::RecentEvents();
  return out;
}

nlohmann::json AdInspection::BidsJson() const {
  auto bid = [](const std::optional<Bid>& b) -> nlohmann::json {
    // An absent bidder becomes null, while one with nothing ready is still an object, with ready
    // false.
    if (!b) return nullptr;
    nlohmann::json j{{"ready", b->ready}, {"revenue", b->revenue}, {"beatsThreshold", b->beatsThreshold}};
    if (!b->slot.empty()) j["slot"] = b->slot;
    return j;
  };
  nlohmann::json out = nlohmann::json::object();
  for (const Format& f : formats) {
    // App-open is left out here, since Read gives it no bids.
    if (!f.max && !f.mintegral) continue;
    out[AdFormatName(f.format)] = {{"index", f.index},
                                   {"threshold", f.threshold ? nlohmann::json(*f.threshold) : nlohmann::json(nullptr)},
                                   {"max", bid(f.max)},
                                   {"mintegral", bid(f.mintegral)}};
  }
  return out;
}
