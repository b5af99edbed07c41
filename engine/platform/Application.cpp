/*
 * Answers questions about the running program from one shared state record and from the operating
 * system, and opens web addresses in the browser. OpenURL checks the address, logs it, then hands
 * it to the replacement opener if one is set, else to a spawned xdg-open. SetPaused and SetFocused
 * store their flag and pass it on to the current engine. Quit only raises a flag, which stays up
 * until ResetQuit.
 */
#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"

extern char** environ;

namespace {
struct AppState {
  std::string persistent;
  std::string data = "data";
  std::optional<NetworkReachability> reachOverride;
  std::function<bool(const std::string&)> opener;
  bool paused = false;
  bool focused = true;
  bool quit = false;
};
AppState& S() {
  static AppState s;
  return s;
}

bool SpawnOpener(const std::string& url) {
  // posix_spawnp with an argument vector: the address is one argv entry and never reaches a shell.
  std::string prog = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // Gives an error number directly, not -1 with errno. True from this function means that the
  // opener started; its exit status is not looked at.
  int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    LogWarning("OpenURL: cannot start xdg-open");
    return false;
  }
  // Reaped off the main thread so the frame never waits for the opener.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
}  // namespace

const std::string& Application::platform() {
  static const std::string p = "Linux";
  return p;
}

std::string& Application::persistentDataPath() { return S().persistent; }
std::string& Application::dataPath() { return S().data; }

NetworkReachability Application::internetReachability() {
  if (S().reachOverride) return *S().reachOverride;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/sys/class/net", ec)) {
    std::string name = e.path().filename().string();
    if (name == "lo") continue;
    std::ifstream f(e.path() / "operstate");
    std::string state;
    f >> state;
    // Interfaces whose driver does not report a state read "unknown", so that counts as up. An
    // unreadable file leaves the text empty and the interface is skipped.
    if (state == "up" || state == "unknown") return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return NetworkReachability::NotReachable;
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> value) { S().reachOverride = value; }

bool Application::IsOpenableUrl(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (!(starts("https://") || starts("http://") || starts("market://"))) return false;
  // Read as unsigned so that UTF-8 bytes, 0x80 and up, pass; as signed chars they would be
  // negative and refused.
  for (unsigned char c : url)
    if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
  return true;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    LogWarning("OpenURL: refused an address that is not http(s) or market");
    return false;
  }
  Log("OpenURL: " + url);
  if (S().opener) return S().opener(url);
  return SpawnOpener(url);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { S().opener = std::move(opener); }

void Application::SetPaused(bool paused) {
  // Set before the broadcast, so a handler that asks isPaused sees the new value.
  S().paused = paused;
  if (Engine* e = Engine::Current()) e->BroadcastPause(paused);
}

void Application::SetFocused(bool focused) {
  S().focused = focused;
  if (Engine* e = Engine::Current()) e->BroadcastFocus(focused);
}

bool Application::isPaused() { return S().paused; }
bool Application::isFocused() { return S().focused; }
void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }
void Application::ResetQuit() { S().quit = false; }
