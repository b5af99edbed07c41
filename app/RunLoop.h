#pragma once
// The frame loop of the executable: fixed-step (headless) or real time (a window), the script,
// and the screenshot and state dump at the end. Returns the exit code.
#include <cstdint>

struct AppOptions;
class Engine;
class Platform;
class ScriptRunner;
class AutoPlay;
struct PlatformOptions;

/// Frames of a headless run with neither --frames, --seconds nor a script.
constexpr int64_t kDefaultHeadlessFrames = 60;

PlatformOptions PlatformOptionsFor(const AppOptions& o);
/// Runs the frames with the script or the bot (either may be null) driving the input.
int RunFrames(Engine& engine, Platform& platform, const AppOptions& o, ScriptRunner* script, AutoPlay* bot = nullptr);

