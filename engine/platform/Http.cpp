#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Object.h"

namespace {
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long Millis(double seconds) {
  if (!(seconds > 0)) return 1;
  return static_cast<long>(std::min(seconds, 3600.0) * 1000.0);
}

bool StartsWithNoCase(const char* text, size_t n, const char* prefix) {
  size_t k = 0;
  for (; prefix[k]; ++k)
    if (k >= n || std::tolower(static_cast<unsigned char>(text[k])) != prefix[k]) return false;
  return true;
}
}  // namespace

const char* HttpResultName(HttpResult r) {
  switch (r) {
    case HttpResult::Ok: return "ok";
    case HttpResult::Refused: return "refused";
    case HttpResult::CouldNotConnect: return "could not connect";
    case HttpResult::Timeout: return "timed out";
    case HttpResult::TooLarge: return "answer too large";
    case HttpResult::Failed: return "failed";
  }
  return "failed";
}

struct Http::Impl {
  struct Transfer {
    Id id = 0;
    CURL* easy = nullptr;
    HttpRequest request;
    std::shared_ptr<LifeToken> owner;  // null: no owner to outlive
    bool hasOwner = false;
    Done done;
    HttpResponse response;
    bool cancelled = false;
    std::chrono::steady_clock::time_point started;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };

  CURLM* multi = nullptr;
  Id nextId = 0;
  std::unordered_map<Id, std::unique_ptr<Transfer>> live;  // in flight, or answered and not yet handed over
  std::vector<Id> ready;                                    // answered, in the order they finished

  static size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * n;
    if (!t->request.keepBody) return bytes;
    if (t->response.body.size() + bytes > t->request.maxResponseBytes) {
      t->response.result = HttpResult::TooLarge;
      return 0;  // ends the transfer with a write error
    }
    t->response.body.append(data, bytes);
    return bytes;
  }
  static size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * n;
    static constexpr char kRetry[] = "retry-after:";
    if (StartsWithNoCase(data, bytes, kRetry)) {
      std::string v(data + sizeof kRetry - 1, bytes - (sizeof kRetry - 1));
      const size_t a = v.find_first_not_of(" \t"), b = v.find_last_not_of(" \t\r\n");
      t->response.retryAfter = a == std::string::npos ? "" : v.substr(a, b - a + 1);
    }
    return bytes;
  }

  void Finish(Transfer& t, CURLcode code) {
    t.response.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t.started).count();
    if (code == CURLE_OK) {
      t.response.result = HttpResult::Ok;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
    } else {
      if (t.response.result != HttpResult::TooLarge) {
        switch (code) {
          case CURLE_OPERATION_TIMEDOUT: t.response.result = HttpResult::Timeout; break;
          case CURLE_COULDNT_CONNECT:
          case CURLE_COULDNT_RESOLVE_HOST:
          case CURLE_COULDNT_RESOLVE_PROXY: t.response.result = HttpResult::CouldNotConnect; break;
          case CURLE_UNSUPPORTED_PROTOCOL:
          case CURLE_URL_MALFORMAT: t.response.result = HttpResult::Refused; break;
          default: t.response.result = HttpResult::Failed; break;
        }
      }
      t.response.status = 0;
      t.response.body.clear();
      t.response.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    }
    Release(t);
    ready.push_back(t.id);
  }

  void Release(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  bool Configure(Transfer& t) {
    CURL* e = curl_easy_init();
    if (!e) return false;
    t.easy = e;
    const HttpRequest& r = t.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(r.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(r.timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (r.method == "POST") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
    } else {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    return curl_multi_add_handle(multi, e) == CURLM_OK;
  }
};

Http::Http() : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  impl_->multi = curl_multi_init();
}

Http::~Http() {
  for (auto& [id, t] : impl_->live) impl_->Release(*t);
  impl_->live.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

Http* Http::Current() {
  Engine* e = Engine::Current();
  return e ? &e->GetOrCreateModule<Http>() : nullptr;
}

std::string Http::CheckUrl(const std::string& url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "the address holds a space or a control character";
  CURLU* u = curl_url();
  if (!u) return "the address cannot be read";
  std::string why;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    why = "the address cannot be read";
  } else {
    char* part = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
      std::string scheme = part;
      curl_free(part);
      if (scheme != "http" && scheme != "https") why = "only http and https addresses are used";
    } else {
      why = "the address has no scheme";
    }
    part = nullptr;
    if (why.empty() && (curl_url_get(u, CURLUPART_HOST, &part, 0) != CURLUE_OK || !part || !*part)) why = "the address has no host";
    curl_free(part);
    part = nullptr;
    if (why.empty() && curl_url_get(u, CURLUPART_USER, &part, 0) == CURLUE_OK) why = "the address holds a user name";
    curl_free(part);
    part = nullptr;
    if (why.empty() && curl_url_get(u, CURLUPART_PASSWORD, &part, 0) == CURLUE_OK) why = "the address holds a password";
    curl_free(part);
  }
  curl_url_cleanup(u);
  return why;
}

Http::Id Http::Send(HttpRequest request, Object* owner, Done done) {
  auto t = std::make_unique<Impl::Transfer>();
  t->id = ++impl_->nextId;
  t->request = std::move(request);
  t->hasOwner = owner != nullptr;
  if (owner) t->owner = owner->Life();
  t->done = std::move(done);
  t->started = std::chrono::steady_clock::now();
  const Id id = t->id;
  std::string why = CheckUrl(t->request.url);
  if (why.empty() && t->request.method != "GET" && t->request.method != "POST") why = "only GET and POST are sent";
  Impl::Transfer& ref = *t;
  impl_->live.emplace(id, std::move(t));
  if (!why.empty()) {
    ref.response.result = HttpResult::Refused;
    ref.response.error = why;
    impl_->ready.push_back(id);
  } else if (!impl_->Configure(ref)) {
    impl_->Release(ref);
    ref.response.result = HttpResult::Failed;
    ref.response.error = "the transfer could not be started";
    impl_->ready.push_back(id);
  }
  return id;
}

void Http::Cancel(Id id) {
  auto it = impl_->live.find(id);
  if (it == impl_->live.end()) return;
  impl_->Release(*it->second);
  impl_->live.erase(it);
  // A cancelled id may still be listed as ready; the hand-over skips ids no longer live.
}

size_t Http::InFlight() const { return impl_->live.size(); }

void Http::Poll() {
  Impl& m = *impl_;
  if (m.live.empty()) return;
  int running = 0;
  curl_multi_perform(m.multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Impl::Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    const CURLcode code = msg->data.result;
    if (t) m.Finish(*t, code);
  }
  if (m.ready.empty()) return;
  // Hand over what finished before this point; a callback may send, cancel or finish more.
  std::vector<Id> batch;
  batch.swap(m.ready);
  for (Id id : batch) {
    auto it = m.live.find(id);
    if (it == m.live.end()) continue;  // cancelled meanwhile
    std::unique_ptr<Impl::Transfer> t = std::move(it->second);
    m.live.erase(it);
    if (t->hasOwner && !(t->owner && t->owner->ptr)) continue;
    if (t->done) t->done(t->response);
  }
}

void Http::Wait(int ms) {
  if (impl_->live.empty() || ms <= 0) return;
  curl_multi_poll(impl_->multi, nullptr, 0, ms, nullptr);
}
