#pragma once
// The command line of the small tools: plain words (files, folders, sizes), never a flag. A word
// that starts with '-' is refused with the tool's usage line, so "bosssheet --help" writes no file
// named "--help". The tools that read the game's data find its folder as lootrun does
// (DefaultDataDir: ./data when there is one, else the source tree's).
#include <cstdio>
#include <string>
#include <vector>

/// The words after the tool's name; false, with the usage on stderr, when there are fewer than
/// `least` or more than `most`, or when one of them looks like a flag.
inline bool ToolWords(int argc, char** argv, const char* usage, size_t least, size_t most, std::vector<std::string>& words) {
  words.assign(argv + 1, argv + argc);
  bool ok = words.size() >= least && words.size() <= most;
  for (const std::string& w : words)
    if (!w.empty() && w[0] == '-') ok = false;
  if (!ok) std::fprintf(stderr, "usage: %s\n", usage);
  return ok;
}
