#pragma once
// HTTP requests through libcurl's multi interface. The engine polls the transfers once per frame
// (in the input phase, with the frame's other input), so no request ever blocks a frame and every
// answer is handed over on the main thread, inside that poll: never inside the Send that asked.
//
// Rules every request keeps, whoever asks:
//   - http and https only; an address with a user name or password in it is refused;
//   - redirects are not followed (a 3xx answer is the answer);
//   - a connect timeout and a total timeout, in real seconds (5 s and 10 s unless the request
//     sets others): the network runs in real time whatever the engine's clock does;
//   - an answer's body is kept up to a cap; a longer one ends the exchange as TooLarge.
// Loopback addresses never go through a proxy of the environment.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Engine.h"

class Object;

struct HttpRequest {
  std::string method = "GET";  ///< "GET" or "POST"
  std::string url;
  std::string body;                    ///< POST only; empty sends an empty body
  double connectTimeoutSeconds = 5;    ///< real seconds to connect
  double timeoutSeconds = 10;          ///< real seconds for the whole exchange
  size_t maxResponseBytes = 1u << 20;  ///< bytes of body kept; more ends the exchange
  bool keepBody = true;                ///< false: the answer's body is read and dropped, whatever its size
};

enum class HttpResult {
  Ok,              ///< an answer came (any status: read `status`)
  Refused,         ///< the address or method breaks the rules; nothing was sent
  CouldNotConnect, ///< no connection (refused, unreachable, name not found)
  Timeout,         ///< the connect or total timeout ran out
  TooLarge,        ///< the answer's body passed maxResponseBytes
  Failed,          ///< any other transport failure (reset, bad answer, TLS)
};
const char* HttpResultName(HttpResult r);

struct HttpResponse {
  HttpResult result = HttpResult::Failed;
  long status = 0;         ///< the HTTP status when result is Ok, else 0
  std::string body;
  std::string retryAfter;  ///< the Retry-After header's text, when the answer had one
  std::string error;       ///< what went wrong, for a log line (empty when Ok)
  double seconds = 0;      ///< real seconds the exchange took
};

class Http : public EngineModule {
 public:
  using Id = uint64_t;
  using Done = std::function<void(const HttpResponse&)>;

  Http();
  ~Http() override;

  /// The current engine's client, made on first use; null without an engine.
  static Http* Current();

  /// Starts the request. `done` runs in a later poll on the main thread, once, unless the request
  /// was cancelled or `owner` (when given) has been destroyed by then. A refused request answers
  /// Refused in the next poll. Returns the request's id (never 0).
  Id Send(HttpRequest request, Object* owner, Done done);
  /// Abandons the request: its transfer stops and `done` never runs. Unknown ids are ignored.
  void Cancel(Id id);
  /// Requests started and not yet answered.
  size_t InFlight() const;

  /// Advances every transfer and hands over the finished ones.
  void Poll();
  void InputPhase() override { Poll(); }
  /// Waits up to `ms` real milliseconds for network activity of the transfers in flight (a
  /// fixed-step run that ticks far faster than real time uses it between frames).
  void Wait(int ms);

  /// Why `url` would be refused ("" when it would be sent): not http or https, no host, a user
  /// name or password, spaces or control characters.
  static std::string CheckUrl(const std::string& url);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
