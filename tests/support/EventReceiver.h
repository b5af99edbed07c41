#pragma once
// The loopback event receiver of tools/ (built beside the test programs) as a child process: it
// starts on a free port or a given one, answers as scripted (--answers) and logs every request
// into a file that Requests() reads. The destructor stops it; Kill() takes it down at once.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Json.h"

extern char** environ;

class EventReceiver {
 public:
  explicit EventReceiver(const std::string& answers = "", int port = 0) {
    namespace fs = std::filesystem;
    static int serial = 0;
    log_ = (fs::temp_directory_path() / ("lootrun-receiver-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".jsonl")).string();
    fs::remove(log_);
    const std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / "eventreceiver").string();
    std::vector<std::string> args{program, "--log", log_, "--port", std::to_string(port)};
    if (!answers.empty()) args.insert(args.end(), {"--answers", answers});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    if (posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    // The first line is {"listening": ..., "port": N}.
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
      pollfd p{out[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    auto hello = JsonUtil::Parse(line.substr(0, line.find('\n')));
    if (hello && hello->is_object()) port_ = hello->value("port", 0);
  }
  ~EventReceiver() {
    Stop(SIGTERM);
    std::filesystem::remove(log_);
  }
  EventReceiver(const EventReceiver&) = delete;
  EventReceiver& operator=(const EventReceiver&) = delete;

  bool ok() const { return pid_ > 0 && port_ > 0; }
  int port() const { return port_; }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  /// Down at once, as a crashed server is.
  void Kill() { Stop(SIGKILL); }

  /// Every request logged so far, oldest first.
  std::vector<Json> Requests() const {
    std::vector<Json> out;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);)
      if (auto j = JsonUtil::Parse(line)) out.push_back(*j);
    return out;
  }
  /// The event names of the requests, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Json& r : Requests())
      if (r.contains("event")) out.push_back(r["event"]["name"]);
    return out;
  }

 private:
  void Stop(int sig) {
    if (pid_ <= 0) return;
    kill(pid_, sig);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  pid_t pid_ = -1;
  int port_ = 0;
  std::string log_;
};
