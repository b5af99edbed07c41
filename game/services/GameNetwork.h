#pragma once
// The game's own event server client: short named events (the game's start, ad shows, ad
// revenues), one POST with no body per event, everything in the path:
//   <base>/logevent/qubrix<version, "." as "_">/<device id>/<country>/<event name>/<event time>
// Each variable part is percent-encoded (all but letters, digits and "-._~"; a part that would
// read as "." or ".." has its dots encoded too), so the server always sees the same segments; the
// country is empty (nothing fills it), which leaves "//" in the path. The time is the UTC tick
// count (100 ns since 0001-01-01) taken when the event was logged or saved.
//
// What the client promises (docs/EVENTS.md): every event logged is queued, oldest first, and sent
// one request at a time, in order. A transport failure, 408, 429 or 5xx keeps the event at the
// head, with its own time, and tries again after 1, 2, 4 ... 60 s of unscaled time; while the
// device is offline the queue waits without trying; any other answer outside 2xx drops that event
// with a log line. The queue holds 1,000 events: a newer one pushes out the oldest waiting one,
// with a log line. Without a usable base address (none, not http(s), or with credentials in it)
// the events are held and one line says so. Events still queued when the game ends are lost.
//
// Events logged before the client exists wait in the static list (SaveEvent, same bound) and go
// after the start event "OpenGame_<version>". A long-lived service object: a later duplicate
// destroys itself.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Http.h"
#include "engine/scene/GameObject.h"

class GameNetwork : public Component {
 public:
  struct EventServer {
    std::string name;
    std::string time;
    EventServer(std::string n, std::string t) : name(std::move(n)), time(std::move(t)) {}
  };
  enum class Outcome { Delivered, Retry, Drop };

  static constexpr size_t kMaxQueued = 1000;
  static constexpr double kMaxRetrySeconds = 60;

  explicit GameNetwork(std::string baseAddress = {}, std::string deviceId = {})
      : baseAddress(std::move(baseAddress)), idDevice(std::move(deviceId)) {}

  static GameNetwork* ins() { return ins_.get(); }
  /// Events saved while no client exists, oldest first (at most kMaxQueued).
  static inline std::vector<EventServer> eventServerSaves;
  /// Keeps the event, timed now, for when the client starts.
  static void SaveEvent(const std::string& eventName);
  /// The current UTC time as the server wants it: decimal ticks.
  static std::string NowTicks();

  // ---- settings (the builder's) ----
  std::string baseAddress;  ///< scheme, host, optional port and path prefix ("https://events.example.com")
  std::string idDevice;     ///< 32 upper-case hexadecimal digits
  std::string idCounty;     ///< the country code: empty
  Ref<Component> wallterfall;  ///< the ad waterfall: switched back on when found disabled
  double connectTimeoutSeconds = 5;
  double timeoutSeconds = 10;

  // ---- state ----
  std::deque<EventServer> eventServers;  ///< waiting, oldest first; the head is in flight while isSending
  bool isSending = false;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void DumpState(nlohmann::json& out) const override;

  /// Queues the event, timed now.
  void LogEvent(const std::string& eventName);
  /// Queues the event with a time taken earlier.
  void LogEvent(const std::string& eventName, const std::string& time);

  /// The path after the base address, every variable part encoded.
  static std::string EventPath(std::string_view version, std::string_view device, std::string_view country, std::string_view name,
                               std::string_view time);
  /// One path segment: letters, digits and "-._~" as they are, every other byte as %XX; "." and
  /// ".." as %2E and %2E%2E.
  static std::string EncodeSegment(std::string_view text);
  /// Seconds before the next try after `failures` failed tries in a row: 1, 2, 4 ... 60.
  static double RetryDelay(int failures);
  static Outcome Classify(const HttpResponse& response);

 private:
  void Push(EventServer e);
  void SendHead();
  void OnAnswer(const HttpResponse& response);
  bool AddressUsable();

  static inline Ref<GameNetwork> ins_;
  Http::Id request_ = 0;
  int failures_ = 0;
  double nextTryAt_ = 0;        ///< unscaled seconds
  double nextReachCheck_ = 0;   ///< unscaled seconds: reachability is read at most once a second
  bool offline_ = false;
  bool addressChecked_ = false, addressOk_ = false;
  std::string address_;         ///< the base address without its trailing "/"
};
