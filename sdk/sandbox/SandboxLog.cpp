/*
 * Writes the sandbox's log lines, each stamped with unscaled engine time padded to a fixed width.
 */
#include "sdk/sandbox/SandboxLog.h"

#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"

std::string SandboxLog::Stamp() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "[%8.3f] ", Time::State().unscaledTime);
  return buf;
}

void SandboxLog::Line(const std::string& text) { Log(Stamp() + "sandbox: " + text); }
