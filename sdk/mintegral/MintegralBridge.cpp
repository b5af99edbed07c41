/*
 * Plays the ad SDK's Java side in C++: the game calls methods by name, and answers go back as
 * named messages to one receiver object. Each unit is a slot keyed by kind and id, which moves
 * from a bid through a delayed answer to loaded, and a full-screen slot then to on screen and used
 * up. Outcomes and delays come from AdSandbox, and its timers call back through weak pointers, so
 * a dropped bridge falls silent. Initialize must have completed, and the slot must exist, before a
 * bid is accepted. Banners share one wanted flag, and Redraw picks which of them is drawn.
 */
#include "sdk/mintegral/MintegralBridge.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/platform/AndroidBridge.h"
#include "sdk/sandbox/AdSandbox.h"
#include "sdk/sandbox/SandboxLog.h"
#include "sdk/sandbox/SandboxView.h"

namespace mintegral {
namespace {

enum class Kind { banner, interstitial, rewarded };

// Bidding state and latest ad of one unit. A slot stays in its map for the life of the bridge. The
// ad's values are overwritten by each filled answer, while a failed one only clears `loaded`. A
// negative clickSeconds means the ad does not click itself.
struct Slot {
  Kind kind = Kind::banner;
  std::string id;
  bool bidding = false;
  bool loaded = false;
  bool onScreen = false;        // a full-screen ad of the slot is up
  bool impressionSent = false;  // banners: once per loaded ad
  double ecpm = 0;
  double showSeconds = 5, rewardSeconds = 5, clickSeconds = -1;
  // Goes up by one with each filled answer, so a delayed click can tell whether the ad it was
  // meant for is still the one in the slot.
  uint64_t serial = 0;  // of the loaded ad
  std::unique_ptr<SandboxView> view;  // banners
};

const char* KindName(Kind k) {
  switch (k) {
    case Kind::banner: return "banner";
    case Kind::interstitial: return "interstitial";
    case Kind::rewarded: return "rewarded";
  }
  return "banner";
}

// Message names per kind: bid result, loaded, failed, closed.
struct Names {
  const char *bid, *loaded, *failed, *closed;
};
// The empty closed name for banners is never sent: only Show uses that field, and Call reaches
// Show for the two full-screen kinds alone.
Names NamesOf(Kind k) {
  switch (k) {
    case Kind::banner: return {"BannerBidSus", "BannerLoaded", "BannerLoadFail", ""};
    case Kind::interstitial: return {"InterstitialsBidSus", "InterstitialLoaded", "InterstitialLoadFail", "InterstitialClose"};
    case Kind::rewarded: return {"RewardedBidSus", "RewardedLoaded", "RewardedLoadFail", "RewardedClose"};
  }
  return {"", "", "", ""};
}

std::string EcpmText(double ecpm) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", ecpm);
  return buf;
}

class Bridge : public JavaObject, public std::enable_shared_from_this<Bridge> {
 public:
  explicit Bridge(std::string receiver) : JavaObject(kBridgeClass), receiver_(std::move(receiver)) {}

  // Picks a method by name and argument signature together; "ssiiz", for example, is two strings,
  // two ints and a bool. Returning nullopt means no such method, while a known method that has
  // nothing to say returns an empty JavaValue, so the two must not be swapped.
  std::optional<JavaValue> Call(const std::string& method, const JavaArgs& a) override {
    using AndroidBridge::Matches;
    if (method == "Initialize" && Matches(a, "osss")) return Initialize(a[2].String(), a[3].String());
    if (method == "NewBanner" && Matches(a, "ssiiz")) return NewBanner(a[0].String(), a[1].String(), a[2].Int(), a[3].Int(), a[4].Bool());
    if (method == "NewInterstitial" && Matches(a, "ss")) return NewSlot(Kind::interstitial, a[0].String(), a[1].String());
    if (method == "NewRewarded" && Matches(a, "ss")) return NewSlot(Kind::rewarded, a[0].String(), a[1].String());
    if (method == "BiddingBanner" && Matches(a, "s")) return Bid(Kind::banner, a[0].String());
    if (method == "BiddingInterstitial" && Matches(a, "s")) return Bid(Kind::interstitial, a[0].String());
    if (method == "BiddingRewarded" && Matches(a, "s")) return Bid(Kind::rewarded, a[0].String());
    if (method == "ShowBanner" && Matches(a, "")) return ShowBanner(true);
    if (method == "HideBanner" && Matches(a, "")) return ShowBanner(false);
    if (method == "ShowInterstitial" && Matches(a, "s")) return Show(Kind::interstitial, a[0].String());
    if (method == "ShowRewarded" && Matches(a, "s")) return Show(Kind::rewarded, a[0].String());
    return std::nullopt;
  }

 private:
  using Slots = std::map<std::string, std::unique_ptr<Slot>>;

  void Send(const char* method, const std::string& arg) const { AndroidBridge::SendMessage(receiver_, method, arg); }

  // Runs `fn` on this bridge `seconds` from now, unless the bridge is gone by then.
  void After(double seconds, std::function<void(Bridge&)> fn) {
    AdSandbox* s = AdSandbox::Current();
    if (!s) return;
    std::weak_ptr<Bridge> weak = weak_from_this();
    s->After(seconds, [weak, fn = std::move(fn)] {
      if (auto self = weak.lock()) fn(*self);
    });
  }

  Slots& SlotsOf(Kind k) { return k == Kind::banner ? banners_ : k == Kind::interstitial ? interstitials_ : rewardeds_; }
  Slot* Find(Kind k, const std::string& id) {
    auto it = SlotsOf(k).find(id);
    return it == SlotsOf(k).end() ? nullptr : it->second.get();
  }

  JavaValue Initialize(const std::string& appId, const std::string& appKey) {
    AdSandbox* s = AdSandbox::Current();
    if (!s) return {};
    if (appId.empty() || appKey.empty()) {
      SandboxLog::Line("mintegral: no app id or app key; the SDK did not start");
      return {};
    }
    // The sandbox fixes the ready time when it is first asked, so a repeated Initialize waits only
    // for what is left. With readiness at 4 s and a call at 3 s the wait is 1 s; after 4 s it is
    // 0, and the message still arrives later through the timer.
    const double wait = std::max(0.0, s->NetworkReadyAt(kNetwork) - AdSandbox::Now());
    After(wait, [](Bridge& b) {
      b.initialized_ = true;
      SandboxLog::Line("mintegral: initialised");
      b.Send("InitializationComplete", "");
    });
    return {};
  }

  Slot* Add(Kind k, const std::string& placement, const std::string& unit) {
    const std::string id = placement + "_" + unit;
    // A duplicate keeps the existing slot with its loaded ad. Each kind has its own map, so
    // "home_12" can be both a banner and a rewarded slot.
    if (Find(k, id)) {
      SandboxLog::Line(std::string("mintegral ") + KindName(k) + " " + id + ": the slot exists; ignored");
      return nullptr;
    }
    auto slot = std::make_unique<Slot>();
    slot->kind = k;
    slot->id = id;
    Slot* raw = slot.get();
    SlotsOf(k)[id] = std::move(slot);
    // The pointer stays valid after the move, since the map owns the Slot through a unique_ptr and
    // no method erases entries.
    return raw;
  }

  JavaValue NewSlot(Kind k, const std::string& placement, const std::string& unit) {
    Add(k, placement, unit);
    return {};
  }

  JavaValue NewBanner(const std::string& placement, const std::string& unit, int widthPx, int heightPx, bool isTop) {
    Slot* slot = Add(Kind::banner, placement, unit);
    if (!slot) return {};
    ViewPlacement p;
    p.anchor = isTop ? ViewPlacement::Anchor::Top : ViewPlacement::Anchor::Bottom;
    const float d = SandboxView::Density();
    // The game passes physical pixels and the view wants dp: 960 px at a density of 3 becomes 320
    // dp. Negative sizes count as 0.
    p.sizeDp = {static_cast<float>(std::max(0, widthPx)) / d, static_cast<float>(std::max(0, heightPx)) / d};
    slot->view = std::make_unique<SandboxView>("Mintegral", "banner", slot->id, p);
    // Stays hidden until Redraw picks this slot, which needs both a loaded ad and a ShowBanner.
    slot->view->SetVisible(false);
    std::weak_ptr<Bridge> weak = weak_from_this();
    const std::string id = slot->id;
    // The bridge owns the view through its slot, so a shared pointer captured here would form a
    // cycle and keep both alive.
    slot->view->SetOnClick([weak, id] {
      if (auto self = weak.lock()) self->Clicked(id);
    });
    return {};
  }

  // Reached by a tap on the view and by the timed click set in Redraw. A banner whose last bid
  // failed ignores it.
  void Clicked(const std::string& id) {
    Slot* slot = Find(Kind::banner, id);
    AdSandbox* s = AdSandbox::Current();
    if (!slot || !slot->loaded || !s) return;
    SandboxLog::Line("mintegral banner " + id + ": clicked");
    Send("BannerClick", id);
    s->LeaveApp(1);  // the click opened the browser for a moment
  }

  // Starts a bid and schedules its answers. The checks come before the draw, so an ignored bid
  // takes no outcome from the unit's stream and later results do not shift.
  JavaValue Bid(Kind k, const std::string& id) {
    AdSandbox* s = AdSandbox::Current();
    Slot* slot = Find(k, id);
    const std::string what = std::string("mintegral ") + KindName(k) + " " + id + ": ";
    if (!s || !initialized_ || !slot) {
      SandboxLog::Line(what + (slot ? "a bid before the start-up; ignored" : "no such slot; the bid is ignored"));
      return {};
    }
    if (slot->bidding || slot->onScreen) {
      SandboxLog::Line(what + (slot->bidding ? "a bid is under way; this one is ignored" : "its ad is on screen; the bid is ignored"));
      return {};
    }
    slot->bidding = true;
    const SandboxDraw d = s->Draw(kNetwork, id);
    // With a latency of 2 s the bid result goes out at 1 s and Answer runs at 2 s. At zero latency
    // both are due together, and the timer order still puts the bid result first.
    if (d.fill)
      After(d.latency / 2, [k, id, ecpm = d.ecpm](Bridge& b) {
        nlohmann::json bid{{"id", id}, {"ecpm", ecpm}};
        b.Send(NamesOf(k).bid, bid.dump());
      });
    After(d.latency, [k, id, d](Bridge& b) { b.Answer(k, id, d); });
    return {};
  }

  void Answer(Kind k, const std::string& id, const SandboxDraw& d) {
    Slot* slot = Find(k, id);
    if (!slot) return;
    // Cleared before any message goes out, so the game can bid again in reply to a load or a
    // failure.
    slot->bidding = false;
    const std::string what = std::string("mintegral ") + KindName(k) + " " + id + ": ";
    if (!d.fill) {
      // A failed bid also drops the ad the slot held before. For a banner, the Redraw below then
      // hides it and may bring up another loaded slot.
      slot->loaded = false;
      SandboxLog::Line(what + "no bid (" + d.error.message + ")");
      Send(NamesOf(k).failed, id);
      if (k == Kind::banner) Redraw();
      return;
    }
    slot->loaded = true;
    // A new ad may report its own impression. The flag is reset only here, so hiding and showing
    // the same banner does not count twice.
    slot->impressionSent = false;
    slot->ecpm = d.ecpm;
    slot->clickSeconds = d.unit->clickSeconds;
    ++slot->serial;
    slot->showSeconds = d.unit->showSeconds;
    slot->rewardSeconds = d.unit->rewardSeconds;
    if (slot->view) slot->view->SetFilled(d.ecpm);
    SandboxLog::Line(what + "loaded, bid eCPM " + EcpmText(d.ecpm));
    Send(NamesOf(k).loaded, id);
    if (k == Kind::banner) Redraw();
  }

  JavaValue ShowBanner(bool show) {
    // Remembered even when nothing is loaded; Answer calls Redraw, so a banner that loads later
    // appears without another ShowBanner.
    bannerWanted_ = show;
    Redraw();
    return {};
  }

  // Draws the loaded banner with the highest bid while a banner is wanted, and no other.
  void Redraw() {
    Slot* best = nullptr;
    if (bannerWanted_)
      for (auto& [id, s] : banners_)
        if (s->loaded && (!best || s->ecpm > best->ecpm)) best = s.get();
    for (auto& [id, s] : banners_)
      if (s->view) s->view->SetVisible(s.get() == best);
    // The flag is set before the message, so a Redraw caused by the receiver's reply cannot report
    // the same ad again.
    if (best && !best->impressionSent) {
      best->impressionSent = true;
      SandboxLog::Line("mintegral banner " + best->id + ": on screen");
      Send("BannerImpression", best->id);
      if (best->clickSeconds >= 0)
        After(best->clickSeconds, [id = best->id, serial = best->serial](Bridge& b) {
          Slot* s = b.Find(Kind::banner, id);
          // The timed click counts only if the same ad is still loaded and drawn. A reload in
          // between raises the serial, and a hidden banner is not clicked.
          if (s && s->serial == serial && s->view && s->view->visible()) b.Clicked(id);
        });
    }
  }

  // Hands a loaded slot to the sandbox's shared full-screen place. If another ad is up, the slot
  // keeps its ad and can be shown later.
  JavaValue Show(Kind k, const std::string& id) {
    AdSandbox* s = AdSandbox::Current();
    Slot* slot = Find(k, id);
    const std::string what = std::string("mintegral ") + KindName(k) + " " + id + ": ";
    if (!s || !slot || !slot->loaded) {
      SandboxLog::Line(what + (slot ? "nothing loaded to show" : "no such slot to show"));
      return {};
    }
    FullScreenDef def;
    def.network = "Mintegral";
    def.format = KindName(k);
    def.unit = id;
    def.ecpm = slot->ecpm;
    def.showSeconds = slot->showSeconds;
    // A negative value tells the sandbox there is no reward to wait for, so completion is judged
    // by the show time instead.
    def.rewardSeconds = k == Kind::rewarded ? slot->rewardSeconds : -1;
    std::weak_ptr<Bridge> weak = weak_from_this();
    if (k == Kind::interstitial)
      def.onOpened = [weak, id] {
        if (auto self = weak.lock()) self->Send("InterstitialShowed", id);
      };
    def.onClosed = [weak, k, id](bool) {
      auto self = weak.lock();
      if (!self) return;
      // Cleared before the close message, because Bid refuses a slot that is on screen and the
      // game may bid again in reply.
      if (Slot* sl = self->Find(k, id)) sl->onScreen = false;
      self->Send(NamesOf(k).closed, id);
    };
    if (!s->ShowFullScreen(std::move(def))) {
      SandboxLog::Line(what + "another full-screen ad is up; nothing shown");
      return {};
    }
    // ShowFullScreen opens the ad through a later timer, so these flags are in place before
    // onOpened or onClosed can run.
    slot->loaded = false;  // used up until its next bid
    slot->onScreen = true;
    SandboxLog::Line(what + "showing");
    return {};
  }

  std::string receiver_;
  bool initialized_ = false;
  bool bannerWanted_ = false;
  Slots banners_, interstitials_, rewardeds_;
};
}  // namespace

// The class takes no constructor arguments; any given make construction fail. Each object built is
// a separate bridge with its own slots and start-up state, and it must be held by a shared_ptr for
// weak_from_this to work.
void RegisterBridgeClass(const std::string& receiverObject) {
  JavaClassDef def;
  def.construct = [receiverObject](const JavaArgs& args) -> std::shared_ptr<JavaObject> {
    if (!args.empty()) return nullptr;
    return std::make_shared<Bridge>(receiverObject);
  };
  AndroidBridge::RegisterClass(kBridgeClass, std::move(def));
}

}  // namespace mintegral
