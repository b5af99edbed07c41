#pragma once
// Log lines of the sandbox networks: "[  12.345] sandbox: <text>", stamped with the seconds the
// run has been going (unscaled), so a seeded run's log reads the same every time.
#include <string>

namespace SandboxLog {
std::string Stamp();
void Line(const std::string& text);
}  // namespace SandboxLog
