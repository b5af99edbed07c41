#pragma once
// What the fuzz targets share: the input as text, a scratch folder of the process's own for the
// parsers that read files, quiet logs, and a check that stops the run with its reason.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Log.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

/// Stops the run (libFuzzer keeps the input) when a parser broke its own promise.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

/// A folder of this process's own, emptied on each call.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("lootrun-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("lootrun-fuzz-" + std::to_string(::getpid()))); });
    return d;
  }();
  for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
  return dir;
}

inline void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

/// The shipped data folder (the build passes the source tree's).
inline std::string DataDir() { return LOOTRUN_SOURCE_DATA; }

/// Call from LLVMFuzzerInitialize: the parsers' error lines would drown libFuzzer's own.
inline void Quiet() { Logging::SetStderr(false); }

}  // namespace fuzz
