#pragma once
// One full-screen ad of a network (app-open, interstitial or rewarded), as the waterfall manager
// expects it of every network. The steps live here once; an adapter keeps one slot per ad it
// holds, makes its SDK's calls and calls the steps from its SDK's callbacks, in the order its
// network gives them:
//
//   Request(id, walk)   a load starts; the answers of earlier requests become stale
//   Wanted(ticket)      the load's answer is still wanted (false: the adapter drops the ad)
//   Loaded / LoadFailed the answer: a waterfall unit reports to its walk, the network's own unit
//                       (a fallback, a bidding unit) only changes its status
//   BeginShow()         at show time, once the adapter knows it holds a ready ad: the manager
//                       counts a full-screen ad on screen, the next return to the foreground shows
//                       no app-open ad, the format's show analytics, the interstitial retry
//                       cancelled, the show event, the loading screen held
//   Opened()            interstitials: their start analytics; app-open: the loading screen holds
//   Closed()            the ad has gone: the manager hears of the close (a rewarded request learns
//                       whether its reward was earned; app-open: the loading screen ends)
//   FailedToShow(used)  the ad did not show: the manager counts it gone (app-open: the loading
//                       screen ends); an ad used up by the failure also undoes the skip of the
//                       resume ad and asks for a fresh one (a network that keeps the ad loaded
//                       passes false)
//   Renew()             a fresh ad: a waterfall unit restarts its walk, an own unit reloads
//
// A slot destroyed while its ad is on screen (its adapter went) counts the ad as gone.
//
// The slot holds no SDK handle: the adapter keeps it next to the slot and releases it where its
// network does. All calls come on the main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "game/ads/Adapters.h"

class FullScreenSlot {
 public:
  /// Where the slot's unit comes from: the format's walk, or the network's own fixed unit.
  enum class Source { waterfall, own };
  /// One load request, as its answer hands it back.
  struct Ticket {
    uint32_t serial = 0;
    WalkId walk = 0;
    std::string id;
  };

  /// `showEvent`: the event-server event sent when it shows (null: none). `reloadOwn`: how an own
  /// unit loads again (Renew).
  FullScreenSlot(AdFormat format, Source source, const char* showEvent, std::function<void()> reloadOwn = {});
  ~FullScreenSlot();
  FullScreenSlot(FullScreenSlot&& other) noexcept;
  FullScreenSlot& operator=(FullScreenSlot&&) = delete;

  AdFormat format() const { return format_; }
  bool waterfall() const { return source_ == Source::waterfall; }
  const std::string& id() const { return id_; }
  WalkId walk() const { return walk_; }
  StatusAds status() const { return status_; }
  bool showing() const { return showing_; }

  Ticket Request(std::string id, WalkId walk = 0);
  /// True while `ticket` is the latest request and, for a waterfall unit, its walk the current
  /// one; a restarted walk's answer is logged as dropped.
  bool Wanted(const Ticket& ticket) const;
  void Loaded();
  void LoadFailed();
  /// Nothing held any more (the adapter released its handle).
  void Released() { status_ = StatusAds::none; }

  void BeginShow();
  void Opened();
  void Closed();
  void FailedToShow(bool usedUp = true);
  void Renew();

 private:
  AdFormat format_;
  Source source_;
  const char* showEvent_;
  std::function<void()> reloadOwn_;
  std::string id_;
  WalkId walk_ = 0;
  uint32_t serial_ = 0;
  StatusAds status_ = StatusAds::none;
  bool showing_ = false;
};
