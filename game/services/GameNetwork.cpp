/*
 * Moves named events from a queue to the event server over HTTP. LogEvent stamps an event and Push
 * appends it; Update, once its checks pass, has SendHead post the front entry, and OnAnswer lets
 * Classify decide whether that entry leaves the queue or waits for another try. isSending ties
 * these together: it holds back a second request and tells Push that the front entry is in use.
 * SaveEvent fills a static list that works without an instance, and Awake drains it into the
 * queue.
 */
#include "game/services/GameNetwork.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "game/services/ServiceLog.h"

namespace {
// Takes its argument by value, so the caller's string stays as it was: "1.2.3" comes back as
// "1_2_3".
std::string Underscored(std::string version) {
  std::replace(version.begin(), version.end(), '.', '_');
  return version;
}
// Unscaled time keeps retries and reachability checks running while the game's time scale is zero.
double Now() { return Time::State().unscaledTime; }
}  // namespace

std::string GameNetwork::NowTicks() { return std::to_string(Clock::UtcNowTicks()); }

// The new event goes in before the size test, so a full list briefly holds 1,001 entries and then
// loses index 0, the oldest.
void GameNetwork::SaveEvent(const std::string& eventName) {
  eventServerSaves.emplace_back(eventName, NowTicks());
  if (eventServerSaves.size() > kMaxQueued) {
    ServiceLog::Line("GameNetwork: " + std::to_string(kMaxQueued) + " events are saved already; the oldest, " +
                     eventServerSaves.front().name + ", is dropped");
    eventServerSaves.erase(eventServerSaves.begin());
  }
}

void GameNetwork::Awake() {
  // A duplicate leaves before it touches ins_ or the saved list, so the events stay with the
  // living client.
  if (ins_ && ins_.get() != this) {
    Destroy(gameObject());
    return;
  }
  ins_ = this;
  LogEvent("OpenGame_" + Underscored(Application::version));
  std::vector<EventServer> saved;
  // Swapping empties the static list, so a client created later does not send the same events
  // again.
  saved.swap(eventServerSaves);
  for (EventServer& e : saved) Push(std::move(e));
  DontDestroyOnLoad(gameObject());
}

// The answer callback captures this, so an open request has to be cancelled before the object
// goes. An id of 0 means that none is open.
void GameNetwork::OnDestroy() {
  if (request_)
    if (Http* http = Http::Current()) http->Cancel(request_);
  request_ = 0;
  // A duplicate being destroyed must not clear the reference to the living instance.
  if (ins_.get() == this) ins_.reset();
}

void GameNetwork::LogEvent(const std::string& eventName) { Push(EventServer(eventName, NowTicks())); }

void GameNetwork::LogEvent(const std::string& eventName, const std::string& time) { Push(EventServer(eventName, time)); }

void GameNetwork::Push(EventServer e) {
  eventServers.push_back(std::move(e));
  if (eventServers.size() <= kMaxQueued) return;
  // The head stays while it is in flight: its answer must find it there.
  auto oldest = eventServers.begin() + (isSending ? 1 : 0);
  // Here the queue has 1,001 entries, so index 1 exists even when the head is skipped.
  ServiceLog::Line("GameNetwork: the queue holds " + std::to_string(kMaxQueued) + " events; the oldest waiting one, " + oldest->name +
                   ", is dropped");
  eventServers.erase(oldest);
}

void GameNetwork::Update() {
  if (Component* w = wallterfall.get(); w && !w->enabled()) w->SetEnabled(true);
  // nextTryAt_ is 0 unless the last try failed, so a backlog moves on at the next Update after an
  // answer.
  if (isSending || eventServers.empty() || Now() < nextTryAt_) return;
  if (!AddressUsable()) return;
  if (Now() >= nextReachCheck_) {
    // Between two reads the last known offline_ decides, so a change of network can be noticed up
    // to a second late. The log line is written on a change, not on every read.
    nextReachCheck_ = Now() + 1;
    const bool offline = Application::internetReachability() == NetworkReachability::NotReachable;
    if (offline != offline_) ServiceLog::Line(offline ? "GameNetwork: offline; events wait" : "GameNetwork: online again");
    offline_ = offline;
  }
  if (offline_) return;
  SendHead();
}

// The verdict is reached once, when the first event is due, and then remembered. Setting
// baseAddress after that has no effect, and the refusal is logged a single time.
bool GameNetwork::AddressUsable() {
  if (addressChecked_) return addressOk_;
  addressChecked_ = true;
  if (baseAddress.empty()) {
    ServiceLog::Line("GameNetwork: no event server address is set; events are held");
    return false;
  }
  std::string why = Http::CheckUrl(baseAddress);
  // The event path is appended to the address, so after a "?" or "#" it would become part of the
  // query or fragment.
  if (why.empty() && baseAddress.find_first_of("?#") != std::string::npos) why = "the address holds a query or a fragment";
  if (!why.empty()) {
    // The address itself is not logged: it may hold a password.
    ServiceLog::Error("GameNetwork: the event server address is refused (" + why + "); events are held");
    return false;
  }
  // EventPath starts with "/", so trailing slashes are removed here to avoid doubling it.
  address_ = baseAddress;
  while (!address_.empty() && address_.back() == '/') address_.pop_back();
  addressOk_ = true;
  return true;
}

void GameNetwork::SendHead() {
  Http* http = Http::Current();
  // isSending is still false here, so a later Update simply tries again.
  if (!http) return;
  const EventServer& e = eventServers.front();
  HttpRequest r;
  r.method = "POST";
  r.url = address_ + EventPath(Application::version, idDevice, idCounty, e.name, e.time);
  r.connectTimeoutSeconds = connectTimeoutSeconds;
  r.timeoutSeconds = timeoutSeconds;
  r.keepBody = false;  // the answer's body is not read
  isSending = true;
  request_ = http->Send(std::move(r), this, [this](const HttpResponse& res) { OnAnswer(res); });
}

void GameNetwork::OnAnswer(const HttpResponse& res) {
  isSending = false;
  request_ = 0;
  if (eventServers.empty()) return;
  // Copied, because pop_front destroys the event before the log line uses its name.
  const std::string name = eventServers.front().name;
  const std::string what = res.result == HttpResult::Ok ? "answered " + std::to_string(res.status) : std::string(HttpResultName(res.result));
  switch (Classify(res)) {
    case Outcome::Delivered:
      eventServers.pop_front();
      failures_ = 0;
      nextTryAt_ = 0;
      break;
    case Outcome::Retry: {
      // The event stays in front. After a third failure in a row failures_ is 3 and the wait is 4
      // s.
      ++failures_;
      const double delay = RetryDelay(failures_);
      nextTryAt_ = Now() + delay;
      ServiceLog::Line("GameNetwork: " + name + ": " + what + "; next try in " + ServiceLog::NumberText(delay) + " s");
      break;
    }
    case Outcome::Drop:
      eventServers.pop_front();
      // The failures belonged to the dropped event; the next one starts with a clean count and no
      // wait.
      failures_ = 0;
      nextTryAt_ = 0;
      ServiceLog::Line("GameNetwork: " + name + ": " + what + "; the event is dropped");
      break;
  }
}

std::string GameNetwork::EncodeSegment(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Dots pass through the loop below unchanged, so these two whole-segment cases are handled
  // first.
  if (text == "." || text == "..") return text.size() == 1 ? "%2E" : "%2E%2E";
  std::string out;
  out.reserve(text.size());
  // The unsigned type keeps bytes above 127 from turning into negative indexes. A space (0x20)
  // gives kHex[2] and kHex[0], so "%20"; a two-byte UTF-8 letter gives two such groups.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string GameNetwork::EventPath(std::string_view version, std::string_view device, std::string_view country, std::string_view name,
                                   std::string_view time) {
  // The version joins "qubrix" in one segment, so it can never read as a dot segment.
  return "/logevent/qubrix" + EncodeSegment(Underscored(std::string(version))) + "/" + EncodeSegment(device) + "/" +
         EncodeSegment(country) + "/" + EncodeSegment(name) + "/" + EncodeSegment(time);
}

// The wait is 2^(failures - 1): 6 failures give 32 s, while 7 would give 64 and is cut to 60.
// Larger counts return early, so the exponent stays small.
double GameNetwork::RetryDelay(int failures) {
  if (failures <= 1) return 1;
  if (failures > 7) return kMaxRetrySeconds;
  return std::min(kMaxRetrySeconds, std::ldexp(1.0, failures - 1));
}

// The status counts only when the transport succeeded. Redirects and the remaining 4xx codes fall
// through to Drop, so one bad event cannot block those behind it.
GameNetwork::Outcome GameNetwork::Classify(const HttpResponse& res) {
  switch (res.result) {
    case HttpResult::Ok: break;
    case HttpResult::Refused: return Outcome::Drop;  // trying the same address again cannot help
    default: return Outcome::Retry;
  }
  if (res.status >= 200 && res.status < 300) return Outcome::Delivered;
  if (res.status == 408 || res.status == 429 || res.status >= 500) return Outcome::Retry;
  return Outcome::Drop;
}

void GameNetwork::DumpState(nlohmann::json& out) const {
  out["waiting"] = eventServers.size();
  out["isSending"] = isSending;
  out["failures"] = failures_;
  out["saved"] = eventServerSaves.size();
}
