/*
 * Draws the overlay as plain text blocks on a canvas of its own and refills them from the ad
 * system while it is open. Create makes the object or hands back the existing one; Awake claims
 * the shared instance, builds the panel and applies the start flag. From then on Update drives
 * everything: the key switches the panel, and a timer calls Refresh. Refresh takes one
 * AdInspection and spreads it over the blocks by position, with FormatBlock and the helpers below
 * turning its values into coloured rich text.
 */
#include "game/ui/AdInspector.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdInspection.h"
#include "game/ads/Mng.h"
#include "game/ui/UiKit.h"

namespace {
// Above the game's canvases and the sandbox's ads, so it reads over a full-screen ad too.
constexpr int kSortingOrder = 32500;
constexpr const char* kGreen = "#3fc24e";
constexpr const char* kRed = "#f0474f";
constexpr const char* kYellow = "#ffc02e";
constexpr const char* kGrey = "#8a8fa0";
constexpr const char* kTitle = "#7fb2ff";

// Five decimals keep small revenues apart: 0.0125 reads $0.01250 and 0.01254 reads $0.01254.
// snprintf stays within the 32 bytes, so a huge value is cut short instead of running over the
// buffer.
std::string Money(double usd) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "$%.5f", usd);
  return buf;
}

std::string Colored(const char* color, const std::string& text) { return std::string("<color=") + color + ">" + text + "</color>"; }

// Long unit ids keep their distinctive end.
std::string Short(const std::string& id) { return id.size() <= 20 ? id : "..." + id.substr(id.size() - 12); }

// Serves the state of a format's walk as well as that of a single unit. A status not named here
// falls through to grey, so a new one still shows, just without a colour of its own.
const char* StatusColor(const std::string& status) {
  if (status == "loaded") return kGreen;
  if (status == "failed") return kRed;
  if (status == "loading" || status == "none") return kYellow;
  return kGrey;
}

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold for bytes above 127.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A bid that is not ready returns before its revenue is read, so no price appears beside it. A
// ready bid of 0.0125 above the threshold, with an empty slot, reads "MAX  $0.01250  ready  beats
// T".
std::string BidLine(const char* name, const AdInspection::Bid& b) {
  std::string line = std::string(name) + "  ";
  if (!b.ready) return line + Colored(kGrey, "nothing ready");
  line += Money(b.revenue);
  if (!b.slot.empty()) line += "  " + b.slot;
  line += "  " + Colored(kGreen, "ready");
  if (b.beatsThreshold) line += "  " + Colored(kGreen, "beats T");
  return line;
}

// Positions count from the parent's top left corner, so y grows more negative further down.
// Raycasts are off so that the text does not catch taps meant for what lies under it.
Text* Block(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, float fontSize) {
  GameObject* g = UiKit::Node(name, parent, {0, 1}, {0, 1}, pos, size);
  auto* t = g->AddComponent<Text>("", fontSize);
  t->alignment = TextAnchor::UpperLeft;
  t->raycastTarget = false;
  t->color = Color::Hex(0xe8ecf4);
  return t;
}
}  // namespace

AdInspector* AdInspector::Create() {
  if (ins_) return ins_.get();
  GameObject* root = GameObject::Create("AdInspector");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1920, 1080};
  canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
  canvas->sortingOrder = kSortingOrder;
  DontDestroyOnLoad(root);
  return root->AddComponent<AdInspector>();
}

void AdInspector::Awake() {
  // A second inspector removes its whole object and returns before Build, so the first keeps both
  // the shared reference and its panel.
  if (ins_ && ins_.get() != this) {
    Destroy(gameObject());
    return;
  }
  ins_ = this;
  Build();
  SetOpen(openAtStart);
}

void AdInspector::OnDestroy() {
  // A duplicate being destroyed must not clear the reference, which belongs to the first
  // inspector.
  if (ins_.get() == this) ins_.reset();
}

void AdInspector::Build() {
  GameObject* panel = UiKit::Stretched("Panel", &transform());
  RectOf(panel)->Stretch(24, 24, 24, 24);
  auto* bg = panel->AddComponent<Image>();
  bg->color = Color::Hex(0x070a14, 0.9f);
  bg->raycastTarget = false;
  Transform* p = &panel->transform();
  Text* title = Block("Title", p, {28, -16}, {900, 48}, 34);
  title->bold = true;
  title->text = Colored(kTitle, "Ad inspector") + Colored(kGrey, "   F9 closes");
  onScreen_ = Block("OnScreen", p, {28, -66}, {1800, 60}, 24);
  // Three columns, two rows: banner, MREC, interstitial; rewarded, app-open, the last events.
  const float colW = 608, rowH = 440, top = -136;
  // The remainder picks the column and the quotient the row. Block 4 has column 1 and row 1, so x
  // is 28 + 608 = 636 and y is -136 - 440 = -576.
  for (size_t i = 0; i < 5; ++i) {
    const float x = 28 + colW * static_cast<float>(i % 3), y = top - rowH * static_cast<float>(i / 3);
    blocks_.emplace_back(Block("Format" + std::to_string(i), p, {x, y}, {colW - 24, rowH - 16}, 23));
  }
  // Takes the sixth cell, which the loop leaves free: x is 28 + 1216 = 1244, in the second row.
  events_ = Block("Events", p, {28 + colW * 2, top - rowH}, {colW - 24, rowH - 16}, 21);
  panel_ = panel;
}

bool AdInspector::isOpen() const { return panel_ && panel_->activeSelf(); }

// The texts are not updated while the panel is hidden, so opening refreshes at once instead of
// showing old values until the timer runs out. Before Build has made the panel the call does
// nothing.
void AdInspector::SetOpen(bool open) {
  if (!panel_) return;
  panel_->SetActive(open);
  sinceRefresh_ = 0;
  if (open) Refresh();
}

void AdInspector::Update() {
  if (Input::GetKeyDown(kToggleKey)) SetOpen(!isOpen());
  if (!isOpen()) return;
  // Unscaled: the game's time stands still under a full-screen ad, the reading should not.
  sinceRefresh_ += Time::unscaledDeltaTime;
  // The timer restarts from zero and drops the remainder, so a long frame brings one refresh and
  // not a burst of them.
  if (sinceRefresh_ >= kRefreshSeconds) {
    sinceRefresh_ = 0;
    Refresh();
  }
}

// The format index is not checked here; the caller keeps it below the size of a.formats, as the
// loop in Refresh does.
std::string AdInspector::FormatBlock(const AdInspection& a, size_t format) {
  const AdInspection::Format& f = a.formats[format];
  std::string s = Colored(kTitle, Upper(AdFormatName(f.format))) + "   index " + std::to_string(f.index);
  // A load in progress takes precedence over the stored status.
  const std::string walk = f.loading ? "loading" : StatusAdsName(f.status);
  s += "  " + Colored(StatusColor(walk), walk) + "\n";
  if (f.entries.empty()) s += Colored(kGrey, "  no units in the list") + "\n";
  for (size_t i = 0; i < f.entries.size(); ++i) {
    const AdInspection::Entry& e = f.entries[i];
    // The arrow marks the row the walk's index points at. An index outside the list matches no
    // row, and the list then shows without an arrow.
    s += (static_cast<int>(i) == f.index ? "> " : "   ") + std::to_string(i) + "  " + NetworkName(e.network) + "  " + Short(e.id) + "  " +
         Money(e.revenue) + "  " + Colored(StatusColor(e.status), e.status) + "\n";
  }
  // The threshold line stays even without a value and gives the reason, while a missing bid drops
  // its line altogether.
  s += "T  " + (f.threshold ? Money(*f.threshold) : Colored(kGrey, "none (index below 1)")) + "\n";
  if (f.max) s += BidLine("MAX", *f.max) + "\n";
  if (f.mintegral) s += BidLine("Mintegral", *f.mintegral) + "\n";
  return s;
}

void AdInspector::Refresh() {
  Mng* m = Mng::ins();
  // Without an ad system the blocks are emptied, so figures from an earlier reading do not stay up
  // beside the message.
  if (!m) {
    if (onScreen_) onScreen_->text = Colored(kGrey, "No ad system in this run.");
    for (Ref<Text>& b : blocks_)
      if (b) b->text.clear();
    if (events_) events_->text.clear();
    return;
  }
  // One reading feeds all the blocks, so they describe the same moment.
  const AdInspection a = AdInspection::Read(*m);
  std::string screen = "On screen: ";
  if (a.onScreen.empty()) screen += Colored(kGrey, "nothing");
  for (size_t i = 0; i < a.onScreen.size(); ++i) screen += (i ? "  |  " : "") + Colored(kYellow, a.onScreen[i]);
  if (onScreen_) onScreen_->text = screen;
  // Bounded by both lists, so a reading with fewer formats than blocks is not read past its end.
  for (size_t i = 0; i < blocks_.size() && i < a.formats.size(); ++i)
    if (blocks_[i]) blocks_[i]->text = FormatBlock(a, i);
  std::string ev = Colored(kTitle, "LAST EVENTS") + "\n";
  if (a.events.empty()) ev += Colored(kGrey, "none yet");
  for (auto it = a.events.rbegin(); it != a.events.rend(); ++it) ev += *it + "\n";  // newest first
  if (events_) events_->text = ev;
}

void AdInspector::DumpState(nlohmann::json& out) const { out["open"] = isOpen(); }
