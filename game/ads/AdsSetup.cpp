/*
 * Reads the ad configuration into process-wide state and, from that state, assembles the objects
 * that run the ads. LoadContent has to succeed first, since BuildManagers returns without doing
 * anything while Loaded() is false. Values then flow one way: settings and units are copied into
 * component fields, and the adapters are handed to Mng as pointers. The remote configuration
 * callbacks hold none of those pointers; they look up the live Mng when they run.
 */
#include "game/ads/AdsSetup.h"

#include <memory>
#include <optional>

#include "engine/platform/Files.h"
#include "game/ads/AdUnits.h"
#include "game/ads/Mng.h"
#include "game/ads/RemoteConfigApply.h"
#include "game/ads/admob/AdMobUtility.h"
#include "game/ads/admob/MngAdmob.h"
#include "game/ads/admob/MngUMP.h"
#include "game/ads/max/MngMax.h"
#include "game/ads/mintegral/MngMintegral.h"
#include "game/ads/unityads/MngUnityAds.h"
#include "game/data/Settings.h"
#include "game/services/GameNetwork.h"
#include "game/services/MngAdjust.h"
#include "game/services/MngFirebase.h"
#include "sdk/adjust/Adjust.h"
#include "sdk/mintegral/MintegralBridge.h"
#include "sdk/sandbox/AdSandbox.h"

namespace {
// Used both to register the bridge class and to name the game object, so the two cannot drift
// apart.
constexpr const char* kMintegralObject = "MngMintegral";

// Constructed on first use, so it does not depend on the order in which statics of other files are
// initialized. An empty optional means that no units are loaded.
std::optional<AdUnits>& Units() {
  static std::optional<AdUnits> u;
  return u;
}
}  // namespace

bool AdsSetup::LoadContent(const std::string& dataDir, const std::string& settingsPath, const std::string& inventoryPath, uint32_t seed,
                           std::string& error) {
  // The three files are parsed into locals before anything is stored. If the inventory fails, for
  // example, the settings and units of an earlier successful load stay in force.
  auto settings = Settings::LoadFile(settingsPath, error);
  if (!settings) return false;
  auto units = AdUnits::LoadFile(Files::Join(dataDir, "ads/units.json"), *settings, error);
  if (!units) return false;
  auto inventory = SandboxInventory::LoadFile(inventoryPath, error);
  if (!inventory) return false;
  Settings::Set(std::move(*settings));
  Units() = std::move(*units);
  AdSandbox::Configure(std::make_shared<const SandboxInventory>(std::move(*inventory)), seed);
  return true;
}

// Both halves are required, because BuildManagers reads Settings::Current() and dereferences
// Units() with no check beyond this one.
bool AdsSetup::Loaded() { return Settings::Loaded() && Units().has_value(); }

void AdsSetup::Reset() {
  Units().reset();
  Settings::Reset();
  AdSandbox::Configure(nullptr, 0);
}

void AdsSetup::BuildManagers(bool startWalks) {
  if (!Loaded()) return;
  const Settings& s = Settings::Current();
  const AdUnits& u = *Units();

  GameObject* root = GameObject::Create("Mng");
  // Mng::Awake computes the MREC positions from the placeholders and starts the adapters through
  // these pointers, so the fields assigned below have to be filled before it runs.
  auto* mng = root->AddComponent<Mng>();
  mng->posBanner = u.posBanner;
  mng->timeRefreshBannerTarget = u.timeRefreshBannerTarget;
  mng->timeRefreshMrecTarget = u.timeRefreshMrecTarget;
  // The local cap goes into `remote` because that is where ShowInterstitialAd reads it.
  mng->remote.timeCappingInterstitial = u.timeCappingInterstitial;
  mng->Ids(AdFormat::open) = u.open;
  mng->Ids(AdFormat::banner) = u.banner;
  mng->Ids(AdFormat::mrec) = u.mrec;
  mng->Ids(AdFormat::interstitial) = u.interstitial;
  mng->Ids(AdFormat::rewarded) = u.rewarded;
  mng->startLoadOnStart = startWalks;
  GameObject* mrecMax = GameObject::Create("MrecMax", &root->transform());
  mrecMax->transform().localPosition = {u.mrecMax.x, u.mrecMax.y, 0};
  GameObject* mrecAdmob = GameObject::Create("MrecAdmob", &root->transform());
  mrecAdmob->transform().localPosition = {u.mrecAdmob.x, u.mrecAdmob.y, 0};
  mng->mrecMax = mrecMax;
  mng->mrecAdmob = mrecAdmob;

  GameObject* admobObj = GameObject::Create("MngAdmob", &root->transform());
  auto* admob = admobObj->AddComponent<MngAdmob>();
  admob->ump = admobObj->AddComponent<MngUMP>();
  // The Low ids come from Settings and are kept apart from the walk lists, which were filled from
  // AdUnits above.
  admob->idOpenAdLow = s.admob.openAdLow;
  admob->idBannerLow = s.admob.bannerLow;
  admob->idMrecLow = s.admob.mrecLow;
  admob->idInterstitialLow = s.admob.interstitialLow;
  mng->admob = admob;
  auto* max = GameObject::Create("MngMax", &root->transform())->AddComponent<MngMax>();
  max->MaxSdkKey = s.max.sdkKey;
  max->InterstitialAdUnitId = s.max.interstitial;
  max->RewardedAdUnitId = s.max.rewarded;
  max->BannerAdUnitId = s.max.banner;
  max->MRecAdUnitId = s.max.mrec;
  mng->max = max;
  // The Android side of the Mintegral bridge answers the object of this name; on the desktop the
  // bridge class is ours, registered here as the phone build packages its Java class.
  mintegral::RegisterBridgeClass(kMintegralObject);
  auto* mintegral = GameObject::Create(kMintegralObject, &root->transform())->AddComponent<MngMintegral>();
  mintegral->appId = s.mintegral.appId;
  mintegral->appKey = s.mintegral.appKey;
  // In this lambda and in the loops below, `u` is one Mintegral unit and hides the AdUnits
  // reference of the same name.
  auto ids = [](const Settings::Mintegral::Unit& u) { return IdMintergral{u.placement, u.unit}; };
  mintegral->idInterstitialLow = ids(s.mintegral.interstitialLow);
  for (const auto& u : s.mintegral.banners) mintegral->idBanners.push_back(ids(u));
  for (const auto& u : s.mintegral.interstitials) mintegral->idInterstitials.push_back(ids(u));
  for (const auto& u : s.mintegral.rewardeds) mintegral->idRewardeds.push_back(ids(u));
  mng->mintegral = mintegral;
  auto* unity = GameObject::Create("MngUnityAds", &root->transform())->AddComponent<MngUnityAds>();
  unity->unityId = s.unityAds.gameId;
  unity->idInterstitialLow = s.unityAds.interstitialLow;
  mng->unityAds = unity;

  // This object and the two service objects below have no parent, unlike the adapters, which sit
  // under `root`.
  GameObject::Create("MngAdjust")->AddComponent<MngAdjust>();
  // The attribution library's own start, as its component in the scene would do.
  if (!adjust::Adjust::IsStarted()) adjust::Adjust::InitSdk({s.adjust.appToken, s.adjust.environment});

  // Remote configuration goes to whichever waterfall is live when it arrives.
  auto* firebase = GameObject::Create("MngFirebase")->AddComponent<MngFirebase>();
  firebase->applyToWaterfall = [](const RemoteAdConfig& c) {
    if (Mng* m = Mng::ins()) ApplyRemoteAdConfig(*m, c);
  };
  // The flag makes ShowInterstitialAd skip its comparison of bids with the walk's threshold.
  firebase->onConfigError = [] {
    if (Mng* m = Mng::ins()) m->remote.isConfigError = true;
  };
  auto* net = GameObject::Create("GameNetwork")->AddComponent<GameNetwork>(s.eventServer, AdMobUtility::GetTestDeviceId());
  net->wallterfall = Mng::ins();
}
