/*
 * Reads grid benchmark maps and scenario lists into plain structs, copies a map into a search
 * graph, and checks a path length against the rounded one from the file. Both loaders stop at the
 * first problem and put the reason in error. By then out may hold the part read so far, so use it
 * only after a true result.
 */
#include "engine/pathfinding/MovingAi.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/pathfinding/GridGraph.h"

bool LoadMovingAiMap(const std::string& path, MovingAiMap& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open map file " + path;
    return false;
  }
  std::string word;
  int w = -1, h = -1;
  bool sawMap = false;
  while (!sawMap && in >> word) {
    if (word == "type") {
      in >> word;
    } else if (word == "height") {
      in >> h;
    } else if (word == "width") {
      in >> w;
    } else if (word == "map") {
      sawMap = true;
    } else {
      error = "unexpected header word '" + word + "' in " + path;
      return false;
    }
  }
  // A number that fails to parse leaves the stream failed, which ends the loop and is caught here.
  // The product is taken in 64 bits, so two large sides cannot wrap past the limit of 2^28 cells.
  if (!sawMap || !in || w <= 0 || h <= 0 || static_cast<long long>(w) * h > (1ll << 28)) {
    error = "bad map header in " + path;
    return false;
  }
  out.width = w;
  out.height = h;
  out.passable.assign(static_cast<size_t>(w) * h, 0);
  std::string line;
  std::getline(in, line);  // rest of the "map" line
  for (int y = 0; y < h; ++y) {
    if (!std::getline(in, line)) {
      error = "map " + path + " ends after " + std::to_string(y) + " of " + std::to_string(h) + " rows";
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A longer row is accepted and its extra characters are ignored.
    if (static_cast<int>(line.size()) < w) {
      error = "row " + std::to_string(y) + " of " + path + " is shorter than the width";
      return false;
    }
    for (int x = 0; x < w; ++x) {
      char c = line[static_cast<size_t>(x)];
      out.passable[static_cast<size_t>(y) * w + x] = (c == '.' || c == 'G' || c == 'S') ? 1 : 0;
    }
  }
  return true;
}

bool LoadMovingAiScenarios(const std::string& path, std::vector<MovingAiScenario>& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open scenario file " + path;
    return false;
  }
  out.clear();
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.rfind("version", 0) == 0) continue;
    std::istringstream ls(line);
    int bucket, mw, mh;
    std::string map;
    MovingAiScenario s{};
    if (!(ls >> bucket >> map >> mw >> mh >> s.startX >> s.startY >> s.goalX >> s.goalY >> s.optimal)) {
      error = "malformed scenario at line " + std::to_string(lineNo) + " of " + path;
      return false;
    }
    out.push_back(s);
  }
  return true;
}

// Resize leaves every cell walkable, so only the blocked ones need a call.
void MovingAiMap::ToGraph(GridGraph& g) const {
  g.Resize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!Passable(x, y)) g.SetWalkable(x, y, false);
}

bool MatchesOptimal(double length, double fileValue) {
  // The -1 that a search returns for no path never matches.
  if (!std::isfinite(length) || !std::isfinite(fileValue) || length < 0) return false;
  // Half a unit in the last place kept, plus a hair for the file's own floating-point sums.
  const double magnitude = fileValue > 0 ? std::floor(std::log10(fileValue)) : 0;
  // For 12345.6 the magnitude is 4 and the sixth digit is worth 0.1, so the tolerance is 0.05;
  // below 10000 the two decimals are at least as coarse and it stays at 0.005.
  const double sixDigits = std::pow(10.0, magnitude - 5), twoDecimals = 0.01;
  return std::fabs(length - fileValue) <= 0.5 * std::max(sixDigits, twoDecimals) + 1e-9;
}
