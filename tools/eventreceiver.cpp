// eventreceiver: a loopback stand-in for the game's event server, for tests and for watching a
// real run (docs/EVENTS.md). It listens on 127.0.0.1 only, on --port or else a free port, and
// writes JSON lines: first {"listening": ADDRESS, "port": N} on standard output, then one line per
// request (to --log FILE when given, else standard output) with the raw target as it arrived, its
// path split at "/" and percent-decoded, the answer it got, and for an event path the event's
// fields.
//
// --answers LIST scripts the answers, one step per request in order, then 200 for every later one:
//   CODE        answer with that status (200, 404, 500 ...)
//   CODE@S      wait S seconds, then answer CODE
//   stall[@S]   answer nothing for S seconds (default 60) or until the receiver stops
//   refuse[@S]  cut this request's connection without an answer and refuse connections for S
//               seconds (default 5): the port is closed, then opened again
// The receiver stops cleanly on SIGINT or SIGTERM.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

struct Step {
  enum Kind { Status, Stall, Refuse } kind = Status;
  int code = 200;
  double seconds = 0;
  std::string text;
};

bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == 0 && out >= 0 && out <= 3600;
}

bool ParseStep(const std::string& word, Step& step) {
  step.text = word;
  const size_t at = word.find('@');
  const std::string head = word.substr(0, at);
  const std::string tail = at == std::string::npos ? "" : word.substr(at + 1);
  if (head == "stall" || head == "refuse") {
    step.kind = head == "stall" ? Step::Stall : Step::Refuse;
    step.seconds = head == "stall" ? 60 : 5;
    return tail.empty() || (at != std::string::npos && ParseNumber(tail, step.seconds));
  }
  if (head.size() != 3 || head.find_first_not_of("0123456789") != std::string::npos) return false;
  step.code = std::stoi(head);
  if (step.code < 100 || step.code > 599) return false;
  return at == std::string::npos || ParseNumber(tail, step.seconds);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX becomes its byte; a "%" not followed by two hex digits stays as it is; "+" is a plus.
std::string Decode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

nlohmann::json Segments(const std::string& target) {
  std::string path = target.substr(0, target.find_first_of("?#"));
  nlohmann::json segs = nlohmann::json::array();
  size_t start = path.empty() || path[0] != '/' ? 0 : 1;
  for (;;) {
    const size_t slash = path.find('/', start);
    segs.push_back(Decode(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start)));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segs;
}

// Text that is not valid UTF-8 cannot go into a JSON string as it is: its bytes are shown as \xNN.
std::string Printable(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = n > 0 && i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) >> 6) == 2;
    if (ok) {
      out.append(s, i, n);
      i += n;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
      ++i;
    }
  }
  return out;
}

struct Receiver {
  std::vector<Step> script;
  size_t next = 0;
  long count = 0;
  std::mutex mu;
  FILE* log = stdout;
  Clock::time_point start = Clock::now();
  std::atomic<bool> quit{false}, done{false};
  std::mutex serverMu;
  httplib::Server* current = nullptr;  // the listening server, under serverMu
  Clock::time_point refuseUntil{};
  bool refusing = false;

  Step Take() {
    std::lock_guard<std::mutex> lock(mu);
    return next < script.size() ? script[next++] : Step{};
  }
  double Now() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

  void Write(const httplib::Request& req, const Step& step) {
    nlohmann::ordered_json line;
    std::lock_guard<std::mutex> lock(mu);
    line["n"] = ++count;
    line["t"] = Now();
    line["method"] = req.method;
    line["target"] = Printable(req.target);
    nlohmann::json segs = Segments(req.target);
    for (auto& s : segs) s = Printable(s.get<std::string>());
    line["segments"] = segs;
    // logevent / qubrix<version> / device / country / name / time
    if (segs.size() == 6 && segs[0] == "logevent" && segs[1].get<std::string>().rfind("qubrix", 0) == 0) {
      line["event"] = nlohmann::ordered_json{{"version", segs[1].get<std::string>().substr(6)}, {"device", segs[2]}, {"country", segs[3]},
                       {"name", segs[4]}, {"time", segs[5]}};
    }
    line["answer"] = step.text.empty() ? "200" : step.text;
    std::fputs((line.dump() + "\n").c_str(), log);
    std::fflush(log);
  }

  void Sleep(double seconds) {
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (!quit && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  void Handle(const httplib::Request& req, httplib::Response& res) {
    const Step step = Take();
    Write(req, step);
    switch (step.kind) {
      case Step::Status:
        Sleep(step.seconds);
        res.status = step.code;
        break;
      case Step::Stall:
        Sleep(step.seconds);
        res.status = 200;
        break;
      case Step::Refuse: {
        {
          std::lock_guard<std::mutex> lock(mu);
          refusing = true;
          refuseUntil = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step.seconds));
        }
        StopListening();
        // The headers go out, then the body fails: the client sees the exchange cut short.
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink&) { return false; });
        break;
      }
    }
  }

  void StopListening() {
    std::lock_guard<std::mutex> lock(serverMu);
    if (current) current->stop();
  }
  void SetCurrent(httplib::Server* s) {
    std::lock_guard<std::mutex> lock(serverMu);
    current = s;
  }

  void Route(httplib::Server& svr) {
    auto h = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    svr.Get(".*", h);
    svr.Post(".*", h);
    svr.Put(".*", h);
    svr.Delete(".*", h);
    svr.Patch(".*", h);
    svr.Options(".*", h);
  }
};

Receiver* gReceiver = nullptr;

void WatchSignals(sigset_t set) {
  int sig = 0;
  sigwait(&set, &sig);
  gReceiver->quit = true;
  // A server that was about to listen when the signal came is stopped once it does.
  while (!gReceiver->done) {
    gReceiver->StopListening();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"A loopback event receiver: logs every request as a JSON line and answers as scripted."};
  int port = 0;
  std::string logFile, answers;
  cli.add_option("--port", port, "Port on 127.0.0.1 (default: a free one)")->check(CLI::Range(0, 65535));
  cli.add_option("--log", logFile, "Write the request lines to this file (default: standard output)");
  cli.add_option("--answers", answers, "Comma-separated answers, one per request: CODE, CODE@S, stall[@S], refuse[@S]; then 200");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }

  Receiver r;
  gReceiver = &r;
  if (!answers.empty()) {
    size_t start = 0;
    for (;;) {
      const size_t comma = answers.find(',', start);
      Step step;
      const std::string word = answers.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (!ParseStep(word, step)) {
        std::fprintf(stderr, "eventreceiver: bad answer '%s' (CODE, CODE@S, stall[@S] or refuse[@S])\n", word.c_str());
        return 2;
      }
      r.script.push_back(step);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  if (!logFile.empty()) {
    r.log = std::fopen(logFile.c_str(), "a");
    if (!r.log) {
      std::fprintf(stderr, "eventreceiver: cannot write %s\n", logFile.c_str());
      return 2;
    }
  }

  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread(WatchSignals, set).detach();

  bool first = true;
  while (!r.quit) {
    httplib::Server svr;
    // A client's idle connection is closed soon, so that stopping never waits long for it.
    svr.set_keep_alive_timeout(1);
    r.Route(svr);
    if (first) {
      if (port == 0) port = svr.bind_to_any_port("127.0.0.1");
      else if (!svr.bind_to_port("127.0.0.1", port)) port = -1;
      if (port <= 0) {
        std::fprintf(stderr, "eventreceiver: cannot listen on 127.0.0.1%s\n", port < 0 ? " (is the port taken?)" : "");
        return 1;
      }
      nlohmann::json hello{{"listening", "http://127.0.0.1:" + std::to_string(port)}, {"port", port}};
      std::printf("%s\n", hello.dump().c_str());
      std::fflush(stdout);
      first = false;
    } else {
      // The port comes back after a refusal: a little patience while the old socket goes.
      bool bound = false;
      for (int i = 0; i < 200 && !r.quit && !(bound = svr.bind_to_port("127.0.0.1", port)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!bound) break;
    }
    r.SetCurrent(&svr);
    if (!r.quit) svr.listen_after_bind();
    r.SetCurrent(nullptr);
    if (r.quit) break;
    Clock::time_point until;
    {
      std::lock_guard<std::mutex> lock(r.mu);
      if (!r.refusing) break;
      r.refusing = false;
      until = r.refuseUntil;
    }
    while (!r.quit && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  r.done = true;
  if (r.log != stdout) std::fclose(r.log);
  return 0;
}
