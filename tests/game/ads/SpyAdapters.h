/*
 * Stands in for the ad networks in tests of the waterfall manager. Each spy writes "network.Call
 * arguments" into one list owned by MngFixture, so a test can compare calls and their order across
 * networks. What a spy answers comes from plain fields the test sets beforehand, and an AdMob load
 * stays unanswered until the test reports a result to the manager with the recorded walk id. SetUp
 * must have handed a spy the list before its first call, since Put writes through the pointer
 * unchecked.
 */
#pragma once
// Adapters that record what the waterfall manager asks of them, with answers the test sets, and a
// fixture that builds the manager over them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "game/ads/Mng.h"

using Calls = std::vector<std::string>;

// The show flags start as false, so a test that sets none sees each AdMob show refused and the
// manager going on to its next choice.
struct SpyAdmob : AdapterAdmob {
  Calls* calls = nullptr;
  std::string lastId;
  WalkId lastWalk = 0;
  bool showInterstitial = false, showRewarded = false, showOpen = false, showInterstitialLow = false;
  void Put(std::string s) { calls->push_back("admob." + std::move(s)); }
  // Keeps the id and walk of the latest load, which the test needs to answer it. A newer load
  // overwrites them, so an older walk's id has to be copied first.
  void Load(const char* what, const std::string& id, WalkId w) {
    lastId = id;
    lastWalk = w;
    Put(std::string(what) + " " + id);
  }
  void Initialized() override { Put("Initialized"); }
  bool LoadAd(AdFormat f, const std::string& id, WalkId w) override {
    // Indexed by the enum's value, so the order must match the declaration of AdFormat.
    static const char* const names[] = {"LoadOpenAd", "LoadBannerAd", "LoadMrecAd", "LoadInterstitialAd", "LoadRewardedAd"};
    Load(names[static_cast<int>(f)], id, w);
    // True means the load was accepted, not that an ad arrived.
    return true;
  }
  // The comma operator records the call first and then yields the answer; the other one-line shows
  // work the same way.
  bool ShowOpenAds() override { return Put("ShowOpenAds"), showOpen; }
  bool ShowOpenAdsLow() override { return Put("ShowOpenAdsLow"), false; }
  void ShowBanner() override { Put("ShowBanner"); }
  void HideBanner() override { Put("HideBanner"); }
  void ShowMrec() override { Put("ShowMrec"); }
  void HideMrec() override { Put("HideMrec"); }
  // A shown interstitial cancels the request's retry, as every real adapter does.
  bool ShowInterstitialAd(const std::string& id) override { return Put("ShowInterstitialAd " + id), Showed(showInterstitial); }
  bool ShowInterstitialAdLow() override { return Put("ShowInterstitialAdLow"), Showed(showInterstitialLow); }
  void LoadInterstitialAdLow() override { Put("LoadInterstitialAdLow"); }
  bool ShowRewardedAd(const std::string& id, std::function<void()> reward) override {
    Put("ShowRewardedAd " + id);
    // The reward is kept only if the ad counts as shown; a refused request drops it.
    if (showRewarded) onReward = std::move(reward);
    return showRewarded;
  }
  // Passes the answer through. A show that succeeds calls into the manager, so Mng::ins() must be
  // alive then.
  bool Showed(bool shown) {
    if (shown) Mng::ins()->CancleShowInterstitialAgain();
    return shown;
  }
  std::function<void()> onReward;  ///< the last shown rewarded ad's reward
  void ShowBannerLow() override { Put("ShowBannerLow"); }
  void HideBannerLow() override { Put("HideBannerLow"); }
  void ShowMrecLow() override { Put("ShowMrecLow"); }
  void HideMrecLow() override { Put("HideMrecLow"); }
};

// Banner readiness and the revenues are not declared here: tests set the fields inherited from
// AdapterMax.
struct SpyMax : AdapterMax {
  Calls* calls = nullptr;
  bool interstitialReady = false, rewardedReady = false;
  void Put(std::string s) { calls->push_back("max." + std::move(s)); }
  void ShowBanner() override { Put("ShowBanner"); }
  void HideBanner() override { Put("HideBanner"); }
  void ShowMRec() override { Put("ShowMRec"); }
  void HideMRec() override { Put("HideMRec"); }
  bool IsInterstitialLoaded() override { return interstitialReady; }
  // Reports the ad as shown before returning, so the manager's follow-up runs inside its own
  // request.
  void ShowInterstitialAd(std::function<void()> onShowed) override {
    Put("ShowInterstitialAd");
    if (onShowed) onShowed();
  }
  bool IsRewardedAdLoaded() override { return rewardedReady; }
  // The reward callback is dropped, so a rewarded MAX ad grants nothing in these tests.
  void ShowRewardedAd(std::function<void()>) override { Put("ShowRewardedAd"); }
};

/// Unity Ads as the manager sees it: loads fail at once, as the null adapter's do (recorded), and
/// shows answer as told.
struct SpyUnity : AdapterUnityAds {
  Calls* calls = nullptr;
  bool showInterstitial = false, showRewarded = false, showInterstitialLow = false;
  std::function<void()> onReward, onClose;
  void Put(std::string s) { calls->push_back("unity." + std::move(s)); }
  bool LoadAd(AdFormat f, const std::string& id, WalkId w) override {
    // Loads of other formats are passed on without a record and so do not turn up in a test's call
    // list.
    if (f == AdFormat::interstitial || f == AdFormat::rewarded) Put(std::string("LoadAd ") + AdFormatName(f) + " " + id);
    return AdapterUnityAds::LoadAd(f, id, w);
  }
  bool ShowInterstitialAd(const DataIdAd& e) override { return Put("ShowInterstitialAd " + e.id), showInterstitial; }
  void LoadInterstitialLowAd() override { Put("LoadInterstitialLowAd"); }
  bool ShowInterstitialLowAd() override { return Put("ShowInterstitialLowAd"), showInterstitialLow; }
  bool ShowRewardedAd(const DataIdAd& e, std::function<void()> reward, std::function<void()> close) override {
    Put("ShowRewardedAd " + e.id);
    // Both callbacks are stored for the test to run later, and only when the show is accepted.
    if (showRewarded) onReward = std::move(reward), onClose = std::move(close);
    return showRewarded;
  }
};

struct SpyMintegral : AdapterMintegral {
  Calls* calls = nullptr;
  // An empty optional means no bid. The manager reads price and id from the slot, and the show
  // calls record that id.
  std::optional<SlotMintegral> banner, interstitial, rewarded;
  void Put(std::string s) { calls->push_back("mintegral." + std::move(s)); }
  std::optional<SlotMintegral> GetBannerAd() override { return banner; }
  void ShowBanner() override { Put("ShowBanner"); }
  void HideBanner() override { Put("HideBanner"); }
  std::optional<SlotMintegral> GetInterstitialAd() override { return interstitial; }
  void ShowInterstitialAd(const SlotMintegral& s) override { Put("ShowInterstitialAd " + s.id); }
  std::optional<SlotMintegral> GetRewardedAd() override { return rewarded; }
  void ShowRewardedAd(const SlotMintegral& s, std::function<void()>) override { Put("ShowRewardedAd " + s.id); }
};

/// Three AdMob entries per format at revenues 0.004, 0.002 and 0.001 dollars.
inline std::vector<DataIdAd> ThreeUnits(const std::string& prefix) {
  // Highest revenue first, which is the order a walk tries them in. With these prices the bidding
  // threshold is about 0.0026 at index 1 and 0.0013 at index 2.
  return {DataIdAd(prefix + "0", 0.004, Network::admob), DataIdAd(prefix + "1", 0.002, Network::admob),
          DataIdAd(prefix + "2", 0.001, Network::admob)};
}

// The spies are owned by the scene, and the raw pointers here are valid until TearDown clears it.
// The clearing also comes before `calls` is destroyed, so no spy is left with a dangling list.
struct MngFixture : ::testing::Test {
  PrefsStore prefs;
  Engine engine;
  Calls calls;
  Mng* mng = nullptr;
  SpyAdmob* admob = nullptr;
  SpyMax* max = nullptr;
  SpyMintegral* mintegral = nullptr;
  SpyUnity* unity = nullptr;

  void SetUp() override {
    // Comes before the manager is created, so it starts on this empty store. The first-win mark is
    // therefore unset, and interstitial tests set it themselves.
    Prefs::Use(&prefs);
    ConstructionScope scope;
    GameObject* root = GameObject::Create("Mng");
    mng = root->AddComponent<Mng>();
    admob = GameObject::Create("Admob", &root->transform())->AddComponent<SpyAdmob>();
    max = GameObject::Create("Max", &root->transform())->AddComponent<SpyMax>();
    mintegral = GameObject::Create("Mintegral", &root->transform())->AddComponent<SpyMintegral>();
    // One list for all spies is what makes the order between networks visible.
    admob->calls = max->calls = mintegral->calls = &calls;
    mng->admob = admob;
    mng->max = max;
    mng->mintegral = mintegral;
    unity = GameObject::Create("Unity", &root->transform())->AddComponent<SpyUnity>();
    unity->calls = &calls;
    mng->unityAds = unity;
    mng->Ids(AdFormat::open) = ThreeUnits("open");
    mng->Ids(AdFormat::banner) = ThreeUnits("banner");
    mng->Ids(AdFormat::mrec) = ThreeUnits("mrec");
    mng->Ids(AdFormat::interstitial) = ThreeUnits("inter");
    mng->Ids(AdFormat::rewarded) = ThreeUnits("reward");
  }
  void TearDown() override {
    // The scene goes before the preferences are taken away, in case a component still uses them on
    // its way out.
    engine.Clear();
    Prefs::Use(nullptr);
  }
  // Fixed steps of 1/60 s, so Tick(60 * 24) is 24 s of game time.
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.f / 60.f);
  }
  // Matches the whole text, arguments included, and looks back only as far as the last Take.
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  AdWalk& Walk(AdFormat f) { return mng->Walk(f); }
  /// What the test cares about: the calls since the last Take.
  Calls Take() {
    Calls c;
    // The swap empties the list in place, so the spies' pointers to it stay valid.
    c.swap(calls);
    return c;
  }
};
