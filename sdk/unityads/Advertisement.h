#pragma once
// The Unity Ads stand-in: initialise with a game id and a listener, load a placement with a load
// listener (loaded or failed), show a loaded placement with a show listener (failure, start, click,
// completion COMPLETED or SKIPPED). Behaviour comes from the sandbox inventory's "unityads"
// network; a placement whose id begins with "Rewarded" is a rewarded placement (the dashboard's
// default names), watched to its end once its reward time has passed; any other is an interstitial,
// watched to its end at its show time. Closing either before that is a skip.
//
// Rules the real SDK keeps: a load or show before initialisation completes fails (INITIALIZE_FAILED,
// NOT_INITIALIZED); a placement shows once per load (NOT_READY afterwards); an empty game id fails
// the initialisation. Listeners are held by the SDK until their last callback; every callback
// arrives in a later frame, on the main thread.
#include <memory>
#include <string>

namespace unityads {

enum class UnityAdsInitializationError { INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class UnityAdsLoadError { INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
enum class UnityAdsShowError { NOT_INITIALIZED, NOT_READY, VIDEO_PLAYER_ERROR, INVALID_ARGUMENT, NO_CONNECTION, ALREADY_SHOWING, INTERNAL_ERROR };
enum class UnityAdsShowCompletionState { SKIPPED, COMPLETED, UNKNOWN };

const char* Name(UnityAdsInitializationError e);
const char* Name(UnityAdsLoadError e);
const char* Name(UnityAdsShowError e);
const char* Name(UnityAdsShowCompletionState s);

/// Listener interfaces: every callback does nothing unless overridden.
class IUnityAdsInitializationListener {
 public:
  virtual ~IUnityAdsInitializationListener() = default;
  virtual void OnInitializationComplete() {}
  virtual void OnInitializationFailed(UnityAdsInitializationError /*error*/, const std::string& /*message*/) {}
};

class IUnityAdsLoadListener {
 public:
  virtual ~IUnityAdsLoadListener() = default;
  virtual void OnUnityAdsAdLoaded(const std::string& /*placementId*/) {}
  virtual void OnUnityAdsFailedToLoad(const std::string& /*placementId*/, UnityAdsLoadError /*error*/, const std::string& /*message*/) {}
};

class IUnityAdsShowListener {
 public:
  virtual ~IUnityAdsShowListener() = default;
  virtual void OnUnityAdsShowFailure(const std::string& /*placementId*/, UnityAdsShowError /*error*/, const std::string& /*message*/) {}
  virtual void OnUnityAdsShowStart(const std::string& /*placementId*/) {}
  virtual void OnUnityAdsShowClick(const std::string& /*placementId*/) {}
  virtual void OnUnityAdsShowComplete(const std::string& /*placementId*/, UnityAdsShowCompletionState /*state*/) {}
};

class Advertisement {
 public:
  static void Initialize(const std::string& gameId, bool testMode, std::shared_ptr<IUnityAdsInitializationListener> listener);
  static bool isInitialized();
  static bool isSupported();
  static void Load(const std::string& placementId, std::shared_ptr<IUnityAdsLoadListener> listener);
  static void Show(const std::string& placementId, std::shared_ptr<IUnityAdsShowListener> listener);
  /// Name of the network in the sandbox inventory.
  static constexpr const char* kNetwork = "unityads";
};

}  // namespace unityads
