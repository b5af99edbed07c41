#pragma once
// The machinery shared by the sandbox ad networks: seeded draws from the inventory, timers whose
// callbacks reach the game through the engine's main-thread dispatcher, the banner and MREC views
// on screen, and the full-screen overlay.
//
// Timing contract (the one the real networks keep): a callback never runs inside the call that
// caused it. After(s, fn) runs fn at the start of a later frame, once `s` unscaled seconds have
// passed; the network classes drop it there when the ad it belongs to has been destroyed.
//
// Draws are deterministic for a seed: each (network, unit) pair has its own generator, seeded from
// the run's seed and the pair's name, so one unit's loads never shift another unit's outcomes.
//
// The full-screen overlay is a top-most canvas whose backdrop takes every pointer event. It shows
// the network, format, unit and revenue, closes on its button (Skip before the ad's end, Close
// after) or by itself after the unit's show time, can be clicked (its Visit button, or by itself
// after the unit's click time), and holds the application paused (Application::SetPaused) while it
// is up. One ad at a time; a form (consent) has a slot of its own above it and pauses nothing.
//
// The sandbox is also the device: the app going to the background and back (SetBackground; a
// click on a banner leaves for the browser for a second), the network going offline (SetOffline:
// every load fails), and the device's id and density from the inventory's "device" section.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "sdk/sandbox/SandboxInventory.h"

class GameObject;
class SandboxView;
class Text;

/// One load's outcome, drawn from the unit's behaviour.
struct SandboxDraw {
  bool fill = true;
  double latency = 0;  ///< seconds
  double ecpm = 0;     ///< US dollars per thousand impressions
  SandboxError error;
  const UnitBehaviour* unit = nullptr;  ///< owned by the inventory, valid while the sandbox lives
};

/// What a full-screen ad shows and how long; the callbacks run in later frames.
struct FullScreenDef {
  std::string network, format, unit;
  double ecpm = 0;                 ///< US dollars per thousand impressions
  double showSeconds = 5;          ///< closes itself after this; 0 waits for a tap
  double rewardSeconds = -1;       ///< < 0: no reward; else watching this long earns it
  double clickSeconds = -1;        ///< >= 0: the player clicks it after this long on screen
  bool form = false;               ///< a form (consent): its own slot, above any ad, pausing nothing
  bool showsRevenue = true;
  std::string title = "Sandbox ad";
  std::string closeCaption = "Close";
  std::function<void()> onOpened, onRewarded, onClicked;
  /// `completed`: watched to its end (its reward earned, or its show time reached); false when
  /// closed before (skipped).
  std::function<void(bool completed)> onClosed;
};

class AdSandbox : public EngineModule {
 public:
  AdSandbox();
  ~AdSandbox() override;

  /// The inventory and seed sandboxes read when they are made (the executable sets them from
  /// --ad-inventory and --seed; without a call, built-in defaults and seed 0).
  static void Configure(std::shared_ptr<const SandboxInventory> inventory, uint32_t seed);
  /// The sandbox of the running engine, made on first use; null without an engine.
  static AdSandbox* Current();
  /// The running engine's sandbox when one was made, else null (never makes one).
  static AdSandbox* Existing();

  const SandboxInventory& inventory() const { return *inventory_; }
  SandboxDraw Draw(const std::string& network, const std::string& unit);
  /// A uniform draw in [0, 1) from the unit's generator (show failures and the like).
  double Uniform(const std::string& network, const std::string& unit);

  /// A number that grows with each call (response ids), counted per engine.
  uint64_t NextSerial() { return ++serial_; }

  /// Unscaled seconds since the engine started (the clock of latencies and show times).
  static double Now();
  /// Runs `fn` through the dispatcher in a later frame, `seconds` from now at the earliest.
  void After(double seconds, std::function<void()> fn);
  /// When the network's start-up is over (starting it now when it has not begun).
  double NetworkReadyAt(const std::string& network);
  bool NetworkStarted(const std::string& network) const { return readyAt_.count(network) > 0; }

  /// Shows a full-screen overlay (a form in the form slot); false (nothing shown, the refusal
  /// counted) while another one is up in that slot.
  bool ShowFullScreen(FullScreenDef def);
  /// Closes the ad as its button does (before its end this is the skip action): the app resumes
  /// and onClosed follows in a later frame.
  void CloseFullScreen();
  /// Clicks the ad on screen (once); else the first banner or MREC on screen. False: nothing to click.
  bool Click();
  /// Answers the form as its button does.
  void CloseForm();
  bool FullScreenUp() const { return fullScreen_ != nullptr; }
  bool FormUp() const { return form_ != nullptr; }

  /// The app in the background (true) or back in front; held paused while away.
  void SetBackground(bool away);
  /// The app leaves for `seconds` (a click opened the browser) and comes back by itself.
  void LeaveApp(double seconds);
  /// The device's network: offline, every load fails with a network error (and the app reads the
  /// network as unreachable).
  void SetOffline(bool offline);
  bool offline() const { return offline_; }

  void AddView(SandboxView* v) { views_.push_back(v); }
  void RemoveView(SandboxView* v);
  /// Banners and MRECs on screen and the full-screen ad, for state dumps.
  nlohmann::json OnScreen() const;

  /// Frame hook: due timers go to the dispatcher; the overlay's clock and views' layout advance.
  void RenderPhase() override;

  /// Sorting orders of the sandbox canvases: above any game canvas.
  static constexpr int kViewSortingOrder = 30000;
  static constexpr int kOverlaySortingOrder = 32000;

 private:
  struct Timer {
    double due;
    uint64_t order;
    std::function<void()> fn;
  };
  struct Stream {
    std::mt19937 rng;
    size_t sequencePos = 0;
  };
  struct FullScreen {
    FullScreenDef def;
    double openedAt = 0;
    bool opened = false;
    bool rewarded = false;
    bool clicked = false;
    Ref<GameObject> root;
    Ref<Text> status, caption;
  };
  /// One ad shown, for the dump: when it was on screen and how it ended.
  struct Shown {
    std::string network, format, unit;
    double openedAt = 0, closedAt = -1;
    std::string end;  ///< "completed", "skipped", "" while up
  };
  Stream& StreamFor(const std::string& network, const std::string& unit);
  double NextUniform(Stream& s);
  void BuildOverlay(FullScreen& fs);
  void UpdateOverlay(std::unique_ptr<FullScreen>& slot);
  void Close(std::unique_ptr<FullScreen>& slot);
  void ClickOverlay(FullScreen& fs);
  static bool Completed(const FullScreen& fs);
  /// Pauses the app while an ad covers it or it is away, and resumes it when neither holds.
  void SyncPause();

  std::shared_ptr<const SandboxInventory> inventory_;
  uint32_t seed_ = 0;
  std::unordered_map<std::string, Stream> streams_;
  std::unordered_map<std::string, double> readyAt_;
  std::vector<Timer> timers_;
  uint64_t nextOrder_ = 0;
  uint64_t serial_ = 0;
  std::unique_ptr<FullScreen> fullScreen_, form_;
  std::vector<Shown> shown_;
  int refused_ = 0;
  bool background_ = false;
  int away_ = 0;
  bool offline_ = false;
  bool pausedByUs_ = false;
  std::vector<SandboxView*> views_;
};
