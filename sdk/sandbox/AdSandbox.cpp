/*
 * Simulates ad networks for the engine it belongs to: it draws repeatable load outcomes, runs
 * delayed callbacks, and puts full-screen ads and forms over the game. Configure stores settings
 * outside the engine, and a sandbox reads them once, when Current first creates it. Delays go
 * through After into a timer list, which RenderPhase empties into the engine's dispatcher. A
 * full-screen item passes from ShowFullScreen to BuildOverlay, is advanced by UpdateOverlay and
 * ends in Close. Ads, background state and trips out of the app all feed one pause decision in
 * SyncPause.
 */
#include "sdk/sandbox/AdSandbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/sandbox/SandboxView.h"

namespace {
// Held in a function-local static, so the settings outlive an engine and also apply to the next
// one.
struct Config {
  std::shared_ptr<const SandboxInventory> inventory;
  uint32_t seed = 0;
};
Config& Configured() {
  static Config c;
  return c;
}

// Unlike std::hash, this gives the same value on every platform, so a unit's random stream is the
// same everywhere for the same seed.
uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

std::string Money(double usd) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "$%.5f", usd);
  return buf;
}

GameObject* UiChild(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject* g = GameObject::Create(name, parent);
  RectOf(g)->Place(anchor, {0.5f, 0.5f}, pos, size);
  return g;
}

Text* Label(const char* name, Transform* parent, const std::string& text, float size, Vector2 pos, bool bold = false) {
  GameObject* g = UiChild(name, parent, {0.5f, 1.f}, pos, {1040, size * 1.6f});
  auto* t = g->AddComponent<Text>(text, size);
  t->bold = bold;
  t->raycastTarget = false;
  return t;
}
}  // namespace

AdSandbox::AdSandbox() {
  // An empty inventory stands in when none was configured, so the rest of the class can use
  // inventory_ without a null check.
  inventory_ = Configured().inventory ? Configured().inventory : std::make_shared<const SandboxInventory>();
  seed_ = Configured().seed;
}

AdSandbox::~AdSandbox() {
  // The engine is going away with the app held: give the application back its unpaused state.
  if (pausedByUs_) Application::SetPaused(false);
}

void AdSandbox::Configure(std::shared_ptr<const SandboxInventory> inventory, uint32_t seed) {
  // The device the inventory describes; without one, the desktop's own id and a density of 1.
  const DeviceBehaviour device = inventory ? inventory->device() : DeviceBehaviour{};
  DeviceInfo::SetSecureIdOverride(device.id);
  DeviceInfo::SetDensity(device.density.value_or(1.f));
  Configured().inventory = std::move(inventory);
  Configured().seed = seed;
}

// Creates the sandbox on first use, whereas Existing only looks it up. Both return null without an
// engine.
AdSandbox* AdSandbox::Current() {
  Engine* e = Engine::Current();
  return e ? &e->GetOrCreateModule<AdSandbox>() : nullptr;
}

AdSandbox* AdSandbox::Existing() {
  Engine* e = Engine::Current();
  return e ? e->FindModule<AdSandbox>() : nullptr;
}

double AdSandbox::Now() { return Time::unscaledTime; }

// Gives each network and unit its own generator, seeded from the configured seed and the hashed
// key. How often other units load, and in what order, therefore does not change this unit's
// outcomes. The newline keeps pairs such as "ab" + "c" and "a" + "bc" apart.
AdSandbox::Stream& AdSandbox::StreamFor(const std::string& network, const std::string& unit) {
  const std::string key = network + "\n" + unit;
  auto it = streams_.find(key);
  if (it != streams_.end()) return it->second;
  const uint64_t h = Fnv1a(key);
  std::seed_seq seq{seed_, static_cast<uint32_t>(h), static_cast<uint32_t>(h >> 32)};
  Stream s;
  s.rng.seed(seq);
  return streams_.emplace(key, std::move(s)).first->second;
}

// Drops the low 8 bits of a 32-bit draw and divides by 2^24, giving a value from 0 up to but not
// including 1. A draw of 0x80000000, for example, gives 0.5.
double AdSandbox::NextUniform(Stream& s) { return static_cast<double>(s.rng() >> 8) * (1.0 / 16777216.0); }

// Takes its number from the same stream as Draw, so each call shifts the outcomes of the unit's
// later loads.
double AdSandbox::Uniform(const std::string& network, const std::string& unit) { return NextUniform(StreamFor(network, unit)); }

SandboxDraw AdSandbox::Draw(const std::string& network, const std::string& unit) {
  Stream& s = StreamFor(network, unit);
  const UnitBehaviour& b = inventory_->Unit(network, unit);
  // Every load takes the same four numbers, whatever it needs, so outcomes stay in step.
  const double uFill = NextUniform(s), uLatency = NextUniform(s), uEcpm = NextUniform(s), uError = NextUniform(s);
  SandboxDraw d;
  d.unit = &b;
  // Scripted outcomes come first, then chance. With the sequence {true, false} the first load
  // fills, the second does not, and the third depends on uFill being below b.fill. The position
  // moves on even when offline.
  d.fill = s.sequencePos < b.sequence.size() ? b.sequence[s.sequencePos++] : uFill < b.fill;
  if (offline_) {  // no request leaves the device
    d.fill = false;
    d.error = SandboxError{2, "Network error: the device is offline."};
    return d;
  }
  // Linear between the bounds: a range of 1 to 3 s with uLatency 0.25 gives 1.5 s.
  d.latency = b.latencyMin + (b.latencyMax - b.latencyMin) * uLatency;
  d.ecpm = b.ecpmMin + (b.ecpmMax - b.ecpmMin) * uEcpm;
  // With three errors and uError 0.5 the index is 1. With none, size() - 1 wraps to the largest
  // size_t and the index becomes 0, which the next line does not use.
  size_t i = std::min(b.errors.size() - 1, static_cast<size_t>(uError * static_cast<double>(b.errors.size())));
  d.error = b.errors.empty() ? SandboxError{} : b.errors[i];
  return d;
}

// Negative, infinite and NaN delays become 0. Even then the function does not run inside this
// call: it waits for RenderPhase to post it, and callers rely on that to finish their own changes
// first.
void AdSandbox::After(double seconds, std::function<void()> fn) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  timers_.push_back({Now() + seconds, nextOrder_++, std::move(fn)});
}

// The start-up time is counted from the first request and then kept, so later calls get the same
// moment.
double AdSandbox::NetworkReadyAt(const std::string& network) {
  auto it = readyAt_.find(network);
  if (it != readyAt_.end()) return it->second;
  return readyAt_[network] = Now() + inventory_->InitSeconds(network);
}

void AdSandbox::RemoveView(SandboxView* v) { views_.erase(std::remove(views_.begin(), views_.end(), v), views_.end()); }

bool AdSandbox::ShowFullScreen(FullScreenDef def) {
  // Ads and forms have separate places, so a form can open over an ad, but only one of each can
  // exist at a time.
  std::unique_ptr<FullScreen>& slot = def.form ? form_ : fullScreen_;
  if (slot) {
    if (!def.form) ++refused_;
    return false;
  }
  slot = std::make_unique<FullScreen>();
  slot->def = std::move(def);
  FullScreen* fs = slot.get();
  std::unique_ptr<FullScreen>* which = &slot;
  // The place is taken at once although the overlay is built later, so a second show in the same
  // frame is already refused.
  After(0, [this, fs, which] {
    if (which->get() != fs) return;
    BuildOverlay(*fs);
    fs->opened = true;
    fs->openedAt = Now();
    if (!fs->def.form) {
      shown_.push_back({fs->def.network, fs->def.format, fs->def.unit, fs->openedAt, -1, ""});
      // Keeps the latest 32 ads. The oldest goes first, so the ad on screen remains the last
      // entry, as Close expects.
      if (shown_.size() > 32) shown_.erase(shown_.begin());
    }
    // The pause is applied before onOpened, so the callback already finds the application paused.
    SyncPause();
    if (fs->def.onOpened) fs->def.onOpened();
  });
  return true;
}

// A rewarded ad is complete once its reward is earned, whatever its show time. Other ads need
// showSeconds to pass: with 5 s, closing at 3 s counts as skipped. A show time of 0 or less is
// complete at once.
bool AdSandbox::Completed(const FullScreen& fs) {
  const double shown = Now() - fs.openedAt;
  if (fs.def.rewardSeconds >= 0) return fs.rewarded;
  return fs.def.showSeconds <= 0 || shown >= fs.def.showSeconds;
}

void AdSandbox::Close(std::unique_ptr<FullScreen>& slot) {
  if (!slot || !slot->opened) return;
  // Emptying the place first lets SyncPause see that no ad is up, and lets a new ad be shown from
  // onClosed.
  std::unique_ptr<FullScreen> fs = std::move(slot);
  const bool completed = Completed(*fs);
  // A negative closedAt marks an entry whose ad is still up. Forms are not recorded, so they must
  // not touch the last entry.
  if (!fs->def.form && !shown_.empty() && shown_.back().closedAt < 0) {
    shown_.back().closedAt = Now();
    shown_.back().end = completed ? "completed" : "skipped";
  }
  if (fs->root) Destroy(fs->root.get());
  SyncPause();
  if (fs->def.onClosed) After(0, [cb = std::move(fs->def.onClosed), completed] { cb(completed); });
}

void AdSandbox::CloseFullScreen() { Close(fullScreen_); }
void AdSandbox::CloseForm() { Close(form_); }

// Shared by the Visit button, Click and the timed click; the flag limits an ad to one onClicked
// however often they fire.
void AdSandbox::ClickOverlay(FullScreen& fs) {
  if (!fs.opened || fs.clicked) return;
  fs.clicked = true;
  if (fs.def.onClicked) After(0, fs.def.onClicked);
}

// An open ad takes the click even if it was clicked before. Otherwise only the first visible view
// in the list gets it.
bool AdSandbox::Click() {
  if (fullScreen_ && fullScreen_->opened) {
    ClickOverlay(*fullScreen_);
    return true;
  }
  for (SandboxView* v : views_)
    if (v->visible()) return v->Click();
  return false;
}

void AdSandbox::SetBackground(bool away) {
  background_ = away;
  SyncPause();
}

void AdSandbox::LeaveApp(double seconds) {
  // A count rather than a flag, so trips may overlap: with one of 1 s and one of 3 s begun
  // together, the app stays paused until the second ends.
  ++away_;
  SyncPause();
  After(seconds, [this] {
    --away_;
    SyncPause();
  });
}

// Draw fails every load while this is set. Going back online sets the override to a local network
// rather than removing it.
void AdSandbox::SetOffline(bool offline) {
  offline_ = offline;
  Application::SetReachabilityOverride(offline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork);
}

// Pauses while any of three causes holds: background, a trip out of the app, or an open ad.
// Closing an ad during a trip therefore does not resume the game. Only changes reach Application,
// and an open form alone does not pause.
void AdSandbox::SyncPause() {
  const bool adUp = fullScreen_ && fullScreen_->opened;
  const bool want = background_ || away_ > 0 || adUp;
  if (want == pausedByUs_) return;
  pausedByUs_ = want;
  Application::SetPaused(want);
}

void AdSandbox::BuildOverlay(FullScreen& fs) {
  const FullScreenDef& s = fs.def;
  GameObject* root = GameObject::Create("AdOverlay " + s.network + " " + s.format);
  root->AddComponent<Canvas>()->sortingOrder = kOverlaySortingOrder;
  // The backdrop is the top-most raycast target everywhere, so no press or drag reaches the game.
  GameObject* backdrop = GameObject::Create("Backdrop", &root->transform());
  RectOf(backdrop)->Stretch();
  backdrop->AddComponent<Image>()->color = Color::Hex(0x05060a, 0.8f);  // the game shows faintly under it
  GameObject* card = UiChild("Card", &root->transform(), {0.5f, 0.5f}, {0, 0}, {1120, 640});
  card->AddComponent<Image>()->color = Color::Hex(0x263244);
  Transform* c = &card->transform();
  Label("Title", c, s.title, 60, {0, -70}, true);
  Label("Network", c, s.network + "  " + s.format, 44, {0, -170});
  Label("Unit", c, s.unit, 32, {0, -240});
  // eCPM is dollars per thousand impressions, so 2.5 reads as "$0.00250 per impression (eCPM
  // 2.50000)"; substr(1) removes the second dollar sign.
  if (s.showsRevenue) Label("Revenue", c, Money(s.ecpm / 1000) + " per impression (eCPM " + Money(s.ecpm).substr(1) + ")", 34, {0, -310});
  fs.status = Label("Status", c, "", 30, {0, -380});
  auto button = [c](const char* name, Vector2 pos, uint32_t color, const std::string& caption, std::function<void()> onClick) {
    GameObject* b = UiChild(name, c, {0.5f, 0.f}, pos, {300, 100});
    b->AddComponent<Image>()->color = Color::Hex(color);
    b->AddComponent<Button>()->onClick.Add(std::move(onClick));
    GameObject* label = GameObject::Create("Label", &b->transform());
    RectOf(label)->Stretch();
    auto* t = label->AddComponent<Text>(caption, 40);
    t->bold = true;
    t->raycastTarget = false;
    return t;
  };
  FullScreen* self = &fs;
  if (s.form) {
    button("Close", {0, 90}, 0x3d7bd9, s.closeCaption, [this] { CloseForm(); });
    // One layer above the ads, so a form opened during an ad can be seen and pressed.
    root->GetComponent<Canvas>()->sortingOrder = kOverlaySortingOrder + 1;
  } else {
    fs.caption = button("Close", {170, 90}, 0x3d7bd9, Completed(fs) ? s.closeCaption : "Skip", [this] { CloseFullScreen(); });
    button("Visit", {-170, 90}, 0x4a8f5c, "Visit", [this, self] { ClickOverlay(*self); });
  }
  // Keeps the overlay through a scene change made while it is up.
  DontDestroyOnLoad(root);
  fs.root = root;
}

// Advances one overlay by a frame. The reward is checked before the closing time: if both are 5 s,
// the ad still closes as completed and onRewarded is queued ahead of onClosed.
void AdSandbox::UpdateOverlay(std::unique_ptr<FullScreen>& slot) {
  FullScreen* fs = slot.get();
  if (!fs || !fs->opened) return;
  const double shown = Now() - fs->openedAt;
  const FullScreenDef& s = fs->def;
  if (s.rewardSeconds >= 0 && !fs->rewarded && shown >= s.rewardSeconds) {
    fs->rewarded = true;
    if (s.onRewarded) After(0, s.onRewarded);
  }
  if (s.clickSeconds >= 0 && shown >= s.clickSeconds) ClickOverlay(*fs);
  if (fs->status) {
    std::string line;
    if (s.rewardSeconds >= 0) {
      // Rounded up, so a 5 s reward shows "Reward in 2 s" at 3.2 s and does not read 0 before it
      // is earned.
      line = fs->rewarded ? "Reward earned" : "Reward in " + std::to_string(static_cast<int>(std::ceil(s.rewardSeconds - shown))) + " s";
    }
    if (s.showSeconds > 0) {
      if (!line.empty()) line += "   ";
      line += "closes by itself in " + std::to_string(std::max(0, static_cast<int>(std::ceil(s.showSeconds - shown)))) + " s";
    }
    fs->status->text = line;
  }
  if (fs->caption && !s.form) fs->caption->text = Completed(*fs) ? s.closeCaption : "Skip";
  // Must stay last: Close destroys the item that fs and s refer to.
  if (s.showSeconds > 0 && shown >= s.showSeconds) Close(slot);
}

void AdSandbox::RenderPhase() {
  // Overlays are updated before the timers are collected, so callbacks they queue with zero delay
  // can be posted in this same pass.
  UpdateOverlay(fullScreen_);
  UpdateOverlay(form_);
  for (SandboxView* v : views_) v->Layout();
  if (timers_.empty()) return;
  const double now = Now();
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  // Several timers can fall due in one frame. Sorting by due time and then by order of creation
  // runs them as if each had been on time, and std::sort alone does not keep ties in order.
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  Dispatcher& d = Engine::Current()->dispatcher();
  for (Timer& t : due) d.Post(std::move(t.fn));
}

// Reports the current state as JSON. An ad or form that has been accepted but not yet opened
// appears as null, and an ad still up has a closedAt of -1 in the history.
nlohmann::json AdSandbox::OnScreen() const {
  nlohmann::json views = nlohmann::json::array();
  for (const SandboxView* v : views_) {
    if (!v->visible()) continue;
    nlohmann::json j;
    v->Dump(j);
    views.push_back(j);
  }
  nlohmann::json out{{"views", views}, {"fullScreen", nullptr}, {"form", nullptr}};
  if (fullScreen_ && fullScreen_->opened) {
    const FullScreenDef& s = fullScreen_->def;
    out["fullScreen"] = {{"network", s.network}, {"format", s.format}, {"unit", s.unit}, {"ecpm", s.ecpm},
                         {"shownFor", Now() - fullScreen_->openedAt}, {"rewarded", fullScreen_->rewarded}};
  }
  if (form_ && form_->opened) out["form"] = {{"title", form_->def.title}, {"shownFor", Now() - form_->openedAt}};
  // What was shown, so a run can check that no two ads were ever up at once.
  nlohmann::json shown = nlohmann::json::array();
  for (const Shown& a : shown_)
    shown.push_back({{"network", a.network}, {"format", a.format}, {"unit", a.unit}, {"openedAt", a.openedAt},
                     {"closedAt", a.closedAt}, {"end", a.end}});
  out["shown"] = shown;
  out["refused"] = refused_;
  out["background"] = background_ || away_ > 0;
  out["offline"] = offline_;
  return out;
}
