#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/platform/Http.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {
using namespace std::chrono_literals;

// A loopback server on a free port, recording the raw target of every request it sees.
struct Server {
  httplib::Server svr;
  int port = 0;
  std::thread thread;
  std::atomic<bool> stopping{false};
  std::mutex mu;
  std::vector<std::string> seen;  // "METHOD target body"

  Server() {
    svr.set_keep_alive_max_count(1);  // no idle connection for the stop to wait for
    // Recorded before the answer goes out, so a client that has its answer finds it listed.
    svr.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard<std::mutex> lock(mu);
      seen.push_back(req.method + " " + req.target + " " + req.body);
      return httplib::Server::HandlerResponse::Unhandled;
    });
    svr.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    svr.Post("/post", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    svr.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    svr.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    svr.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
      res.status = 429;
      res.set_header("Retry-After", "120");
    });
    svr.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
    svr.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 100 && !stopping; ++i) std::this_thread::sleep_for(20ms);
      res.set_content("late", "text/plain");
    });
    port = svr.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { svr.listen_after_bind(); });
    while (!svr.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~Server() {
    stopping = true;
    svr.stop();
    thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> lock(mu);
    return seen;
  }
};

struct HttpFixture : ::testing::Test {
  Engine engine;
  Http& http = *Http::Current();

  /// Ticks (polling the client) until `done` holds or 5 real seconds pass.
  template <class F>
  bool TickUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      http.Wait(5);
      engine.Tick(1.f / 60.f);
    }
    return true;
  }
  /// Sends and waits for the answer.
  HttpResponse Exchange(HttpRequest r) {
    std::optional<HttpResponse> got;
    http.Send(std::move(r), nullptr, [&](const HttpResponse& res) { got = res; });
    EXPECT_TRUE(TickUntil([&] { return got.has_value(); }));
    return got.value_or(HttpResponse{});
  }
};

struct AnswerCase {
  const char* name;
  const char* method;
  const char* path;
  HttpResult result;
  long status;
  const char* body;
  friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

class Answers : public HttpFixture, public ::testing::WithParamInterface<AnswerCase> {};

// Any status is an answer; a redirect is handed back as it came, not followed.
TEST_P(Answers, AreHandedBackAsTheyCame) {
  Server server;
  const AnswerCase& c = GetParam();
  HttpRequest r;
  r.method = c.method;
  r.url = server.Url(c.path);
  HttpResponse res = Exchange(r);
  EXPECT_EQ(res.result, c.result) << res.error;
  EXPECT_EQ(res.status, c.status);
  EXPECT_EQ(res.body, c.body);
  EXPECT_EQ(server.Seen(), std::vector<std::string>{std::string(c.method) + " " + c.path + " "});
}

INSTANTIATE_TEST_SUITE_P(Http, Answers,
                         ::testing::Values(AnswerCase{"get", "GET", "/ok", HttpResult::Ok, 200, "hello"},
                                           AnswerCase{"post_without_body", "POST", "/post", HttpResult::Ok, 204, ""},
                                           AnswerCase{"redirect_not_followed", "GET", "/moved", HttpResult::Ok, 302, ""},
                                           AnswerCase{"not_found", "GET", "/missing", HttpResult::Ok, 404, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpFixture, RetryAfterComesWithTheAnswer) {
  Server server;
  HttpRequest r;
  r.url = server.Url("/busy");
  HttpResponse res = Exchange(r);
  EXPECT_EQ(res.status, 429);
  EXPECT_EQ(res.retryAfter, "120");
}

class RefusedAddresses : public HttpFixture, public ::testing::WithParamInterface<const char*> {};

// Nothing leaves for an address outside the rules, and the refusal arrives in a later poll.
TEST_P(RefusedAddresses, AreAnsweredRefusedWithoutARequest) {
  Server server;
  std::string url = GetParam();
  if (auto at = url.find("PORT"); at != std::string::npos) url.replace(at, 4, std::to_string(server.port));
  EXPECT_FALSE(Http::CheckUrl(url).empty());
  std::optional<HttpResponse> got;
  HttpRequest r;
  r.url = url;
  http.Send(r, nullptr, [&](const HttpResponse& res) { got = res; });
  EXPECT_FALSE(got.has_value());
  engine.Tick(1.f / 60.f);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->result, HttpResult::Refused);
  EXPECT_FALSE(got->error.empty());
  EXPECT_TRUE(server.Seen().empty());
}

INSTANTIATE_TEST_SUITE_P(Http, RefusedAddresses,
                         ::testing::Values("", "ftp://127.0.0.1:PORT/ok", "file:///etc/passwd", "http://user:secret@127.0.0.1:PORT/ok",
                                           "http://user@127.0.0.1:PORT/ok", "http://127.0.0.1:PORT/a b", "http://127.0.0.1:PORT/a\nb",
                                           "http://", "127.0.0.1:PORT/ok"));

TEST_F(HttpFixture, OtherMethodsAreRefused) {
  Server server;
  HttpRequest r;
  r.method = "DELETE";
  r.url = server.Url("/ok");
  EXPECT_EQ(Exchange(r).result, HttpResult::Refused);
}

TEST_F(HttpFixture, ASlowAnswerTimesOutInRealTime) {
  Server server;
  HttpRequest r;
  r.url = server.Url("/slow");
  r.timeoutSeconds = 0.3;
  HttpResponse res = Exchange(r);
  EXPECT_EQ(res.result, HttpResult::Timeout) << res.error;
  EXPECT_GE(res.seconds, 0.25);
  EXPECT_LT(res.seconds, 1.5);
}

TEST_F(HttpFixture, AClosedPortCannotBeReached) {
  int port = 0;
  {
    Server gone;
    port = gone.port;
  }
  HttpRequest r;
  r.url = "http://127.0.0.1:" + std::to_string(port) + "/ok";
  EXPECT_EQ(Exchange(r).result, HttpResult::CouldNotConnect);
}

TEST_F(HttpFixture, AnAnswerPastTheCapEndsTheExchange) {
  Server server;
  HttpRequest r;
  r.url = server.Url("/big");
  r.maxResponseBytes = 1000;
  HttpResponse res = Exchange(r);
  EXPECT_EQ(res.result, HttpResult::TooLarge);
  EXPECT_TRUE(res.body.empty());
}

// A cancelled request and one whose owner is gone never call back; an answer's callback may send again.
TEST_F(HttpFixture, CallbacksRunOnlyForLiveRequestsAndMaySendAgain) {
  Server server;
  HttpRequest r;
  r.url = server.Url("/ok");
  int cancelledCalls = 0, ownerCalls = 0, chained = 0;
  Http::Id cancelled = http.Send(r, nullptr, [&](const HttpResponse&) { ++cancelledCalls; });
  GameObject* owner = GameObject::Create("Owner");
  http.Send(r, owner, [&](const HttpResponse&) { ++ownerCalls; });
  Destroy(owner);
  http.Cancel(cancelled);
  http.Send(r, nullptr, [&](const HttpResponse&) {
    ++chained;
    http.Send(r, nullptr, [&](const HttpResponse&) { ++chained; });
  });
  ASSERT_TRUE(TickUntil([&] { return chained == 2 && http.InFlight() == 0; }));
  EXPECT_EQ(cancelledCalls, 0);
  EXPECT_EQ(ownerCalls, 0);
}

}  // namespace
