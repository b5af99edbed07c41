#pragma once
// Log lines of the game's services and of the ad code that reports through them, each stamped
// with the unscaled seconds the run has been going ("[  12.345] "), so a seeded run reads the same
// every time; and the one way numbers are written into texts that leave the game.
#include <string>
#include <string_view>

namespace ServiceLog {
/// "[  12.345] " from the run's unscaled seconds.
std::string Stamp();
void Line(std::string_view text);
void Error(std::string_view text);
/// A number's shortest text that reads back the same, whatever the locale: 0.0025, 1e-06, 30.
std::string NumberText(float value);
std::string NumberText(double value);
}  // namespace ServiceLog
