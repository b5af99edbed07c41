#pragma once
// What the sandbox ad networks do, read from an inventory file (data/sandbox/*.json, docs/ADS.md):
// per network its start-up time and a default behaviour, per ad unit the fields that differ from
// it: the chance that a load fills or an explicit sequence of outcomes, the load latency, the eCPM
// range, the load errors, how long a full-screen ad stays up and when it grants its reward. The
// consent section drives the consent stand-in. An inventory is immutable once read; the draws of a
// run come from AdSandbox.
#include <map>
#include <optional>
#include <string>
#include <vector>

class JsonReader;

struct SandboxError {
  int code = 3;
  std::string message = "No fill.";
};

/// Behaviour of one ad unit. Ranges are [min, max]; a single number in the file sets both ends.
struct UnitBehaviour {
  double fill = 1;                      ///< chance that a load fills, 0..1
  std::vector<bool> sequence;           ///< outcomes of the first loads (true fills); then `fill` decides
  double latencyMin = 0.5, latencyMax = 0.5;  ///< seconds from the request to its answer
  double ecpmMin = 1, ecpmMax = 1;      ///< US dollars per thousand impressions of a filled ad
  std::vector<SandboxError> errors{SandboxError{}};  ///< a failed load reports one of these
  double showSeconds = 5;               ///< a full-screen ad closes itself after this; 0 waits for a tap
  double rewardSeconds = 5;             ///< watching this long earns a rewarded ad's reward
  double showFail = 0;                  ///< chance that showing a loaded full-screen ad fails
  std::string sourceName = "AdMob Network";  ///< the mediated source reported with a filled ad
  std::string sourceId = "sandbox";
  double clickSeconds = -1;             ///< >= 0: the player clicks a shown ad after this long on screen
  double refreshSeconds = 0;            ///< banners: > 0, the SDK reloads a shown view this often by itself
};

/// The device the sandbox stands for; what is left out keeps the desktop's own answer.
struct DeviceBehaviour {
  std::optional<std::string> id;  ///< the secure-settings id
  std::optional<float> density;   ///< physical pixels per dp (0 and below are what a bad driver says)
};

struct ConsentBehaviour {
  bool required = false;      ///< the form is shown (the user is in a region that needs it)
  double latency = 0.3;       ///< seconds of the consent-information update
  std::string updateError;    ///< non-empty: the update fails with this message
  double formSeconds = 2;     ///< the form answers itself after this; 0 waits for a tap
  std::string formError;      ///< non-empty: the form reports this error when it ends
};

class SandboxInventory {
 public:
  struct NetworkBehaviour {
    double initSeconds = 0.3;
    UnitBehaviour defaults;
    std::map<std::string, UnitBehaviour> units;
  };

  /// Parses inventory text; nothing (and the file, field and reason in `error`) when it is bad.
  /// Unknown keys are errors, so a misspelt field never passes unnoticed.
  static std::optional<SandboxInventory> Parse(const std::string& text, const std::string& file, std::string& error);
  static std::optional<SandboxInventory> LoadFile(const std::string& path, std::string& error);
  /// The largest inventory file read.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;

  /// The unit's behaviour: its own entry, else its network's default, else the built-in default.
  const UnitBehaviour& Unit(const std::string& network, const std::string& unit) const;
  double InitSeconds(const std::string& network) const;
  const ConsentBehaviour& consent() const { return consent_; }
  const DeviceBehaviour& device() const { return device_; }

 private:
  static SandboxInventory Read(const JsonReader& top);
  std::map<std::string, NetworkBehaviour> networks_;
  ConsentBehaviour consent_;
  DeviceBehaviour device_;
  UnitBehaviour builtIn_;
};
