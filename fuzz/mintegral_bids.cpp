// The Mintegral bridge's messages to the adapter: bid results ({"id", "ecpm"} as JSON text) and
// the load, close, click and impression callbacks that name a slot. The input is lines, each one
// message: its first byte picks the message, the rest is its text. A message never makes or drops
// a slot; a bid is taken only when it is an object of a string "id" naming a slot of its format
// and a finite "ecpm" of at least 0, and then changes that slot's eCPM alone.
#include <cmath>
#include <string_view>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "fuzz/FuzzSupport.h"
#include "game/ads/Mng.h"
#include "game/ads/mintegral/MngMintegral.h"
#include "sdk/sandbox/AdSandbox.h"

namespace {
using Kind = MngMintegral::Kind;

// A bridge class that answers every call with nothing, so only the input's messages reach the
// adapter.
struct SilentBridge : JavaObject {
  SilentBridge() : JavaObject("com.drov.mintergral.Mng") {}
  std::optional<JavaValue> Call(const std::string&, const JavaArgs&) override { return std::optional<JavaValue>(std::in_place); }
};

struct Message {
  const char* method;
  Kind kind;
  bool bid;
};
constexpr Message kMessages[] = {
    {"BannerBidSus", Kind::banner, true},          {"InterstitialsBidSus", Kind::interstitial, true}, {"RewardedBidSus", Kind::rewarded, true},
    {"BannerLoaded", Kind::banner, false},         {"BannerLoadFail", Kind::banner, false},           {"BannerClick", Kind::banner, false},
    {"BannerImpression", Kind::banner, false},     {"InterstitialLoaded", Kind::interstitial, false}, {"InterstitialLoadFail", Kind::interstitial, false},
    {"InterstitialShowed", Kind::interstitial, false}, {"InterstitialClose", Kind::interstitial, false}, {"RewardedLoaded", Kind::rewarded, false},
    {"RewardedLoadFail", Kind::rewarded, false},   {"RewardedClose", Kind::rewarded, false},
};

// Made once and never destroyed: at exit the engine would outlive the registries its objects leave.
Engine* engine = nullptr;
MngMintegral* adapter = nullptr;

struct Seen {
  std::string id;
  double ecpm;
  int isLoaded;
};
std::vector<Seen> Look(Kind k) {
  std::vector<Seen> out;
  for (const MngMintegral::Slot& s : adapter->Slots(k)) out.push_back({s.id, s.ecpm, s.isLoaded});
  return out;
}

/// The slot a well-formed bid names and the eCPM it offers; empty when the text is no such bid.
std::optional<std::pair<std::string, double>> WellFormedBid(const std::string& text) {
  auto doc = JsonUtil::Parse(text);
  if (!doc || !doc->is_object() || !doc->contains("id") || !(*doc)["id"].is_string() || !doc->contains("ecpm")) return std::nullopt;
  const Json& e = (*doc)["ecpm"];
  if (!e.is_number() || !std::isfinite(e.get<double>()) || e.get<double>() < 0) return std::nullopt;
  return std::make_pair((*doc)["id"].get<std::string>(), e.get<double>());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  static PrefsStore prefs;
  Prefs::Use(&prefs);
  AdSandbox::Configure(nullptr, 0);
  JavaClassDef def;
  def.construct = [](const JavaArgs&) -> std::shared_ptr<JavaObject> { return std::make_shared<SilentBridge>(); };
  AndroidBridge::RegisterClass("com.drov.mintergral.Mng", def);
  engine = new Engine();
  Mng* mng = nullptr;
  {
    ConstructionScope scope;
    mng = GameObject::Create("Mng")->AddComponent<Mng>();
    adapter = GameObject::Create("MngMintegral", &mng->transform())->AddComponent<MngMintegral>();
    adapter->appId = "app";
    adapter->appKey = "key";
    adapter->idInterstitialLow = {"pl", "ul"};
    adapter->idBanners = {{"pb", "ub"}, {"pc", "uc"}};
    adapter->idInterstitials = {{"p1", "u1"}, {"p2", "u2"}};
    adapter->idRewardeds = {{"pr", "ur"}};
    mng->mintegral = adapter;
  }
  // The slots are made once the SDK has started and the manager loads ads.
  adapter->OnJavaMessage("InitializationComplete", "");
  mng->isStartLoadAd = true;
  for (int i = 0; i < 6; ++i) engine->Tick(1.f / 60.f);
  fuzz::Check(adapter->Slots(Kind::banner).size() == 2 && adapter->Slots(Kind::interstitial).size() == 3 &&
                  adapter->Slots(Kind::rewarded).size() == 1,
              "the slots of the id tables are made");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzz::Text(data, size);
  for (size_t at = 0; at < input.size();) {
    size_t end = input.find('\n', at);
    if (end == std::string::npos) end = input.size();
    const std::string_view line(input.data() + at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    const Message& m = kMessages[static_cast<unsigned char>(line[0]) % std::size(kMessages)];
    const std::string text(line.substr(1));

    const std::vector<Seen> before[3] = {Look(Kind::banner), Look(Kind::interstitial), Look(Kind::rewarded)};
    fuzz::Check(adapter->OnJavaMessage(m.method, text), "every bridge message is the adapter's");
    for (Kind k : {Kind::banner, Kind::interstitial, Kind::rewarded}) {
      const std::vector<Seen> now = Look(k), &was = before[static_cast<int>(k)];
      fuzz::Check(now.size() == was.size(), "a message neither makes nor drops a slot");
      const auto bid = m.bid && m.kind == k ? WellFormedBid(text) : std::nullopt;
      for (size_t i = 0; i < now.size(); ++i) {
        fuzz::Check(now[i].id == was[i].id, "a slot keeps its id");
        fuzz::Check(std::isfinite(now[i].ecpm) && now[i].ecpm >= 0, "an eCPM is a finite number of at least 0");
        fuzz::Check(now[i].isLoaded >= -1 && now[i].isLoaded <= 1, "a load state is new, ready or used up");
        if (m.bid) {
          const bool taken = bid && bid->first == now[i].id;  // no slot here is on screen
          fuzz::Check(now[i].ecpm == (taken ? bid->second : was[i].ecpm), "a bid sets the eCPM of the slot it names, and only a bid of its format");
          fuzz::Check(now[i].isLoaded == was[i].isLoaded, "a bid leaves the load state");
        }
      }
    }
  }
  return 0;
}
