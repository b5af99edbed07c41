#pragma once
// The ad inspector, as mediation SDKs give their developers: an overlay over the game, drawn by
// the game's own UI, that lists per format the waterfall's units (network, revenue, status), the
// walk's index, the bidding threshold with the bids of MAX and Mintegral beside it, what is on
// screen and the last ad events. F9 opens and closes it (--ad-inspector opens it at start). It
// reads the ad system four times a second while open and changes nothing; it takes no taps, so
// the game and the ads under it play on.
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"

class Text;
struct AdInspection;

class AdInspector : public Component {
 public:
  static constexpr KeyCode kToggleKey = KeyCode::F9;
  /// Set from --ad-inspector: the inspector opens as soon as it exists.
  static inline bool openAtStart = false;
  static constexpr float kRefreshSeconds = 0.25f;

  /// The one inspector, made on first call and kept across scenes (a later call returns it).
  static AdInspector* Create();
  static AdInspector* ins() { return ins_.get(); }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void DumpState(nlohmann::json& out) const override;

  bool isOpen() const;
  void SetOpen(bool open);
  /// Rewrites every block from a fresh reading (done by itself while open).
  void Refresh();

  /// One format's block as the overlay shows it (rich text).
  static std::string FormatBlock(const AdInspection& a, size_t format);

 private:
  void Build();
  static inline Ref<AdInspector> ins_;
  Ref<GameObject> panel_;
  Ref<Text> onScreen_, events_;
  std::vector<Ref<Text>> blocks_;
  float sinceRefresh_ = 0;
};
