#pragma once
// The frame loop of the executable: fixed-step (headless) or real time (a window), the script,
// and the screenshot and state dump at the end. Returns the exit code.
#include <cstdint>
#include <functional>

struct AppOptions;
class Engine;
class Platform;
class ScriptRunner;
class AutoPlay;
struct PlatformOptions;

/// Frames of a headless run with neither --frames, --seconds nor a script.
constexpr int64_t kDefaultHeadlessFrames = 60;
/// The most steps a window's frame runs to catch up (8 of 1/60 s: a frame of 133 ms); a slower
/// frame drops the rest and the game slows down.
constexpr int kMaxStepsPerFrame = 8;

/// The seconds of real time the frame before took, read once at the start of each frame of a
/// window's run; the default one also paces the loop to about 60 frames a second.
using FrameTimer = std::function<double()>;

PlatformOptions PlatformOptionsFor(const AppOptions& o);
/// Runs the frames with the script or the bot (either may be null) driving the input. Every frame
/// of the engine is a step of o.dt; a window's run (not headless) turns the real time its frames
/// take (`timer`, SDL's counter when empty) into whole steps, drawing the last of each frame.
int RunFrames(Engine& engine, Platform& platform, const AppOptions& o, ScriptRunner* script, AutoPlay* bot = nullptr,
              FrameTimer timer = {});

