/*
 * Serves the tutorial steps to their readers and converts two enums to and from their names. Both
 * readers go through ScanData, which copies the authored list into the cache first. The name
 * functions share two tables, so both directions stay in agreement.
 */
#include "game/data/TutorialStep.h"

#include <array>
#include <utility>

void TutorialStep::ScanData() {
  cacheStepTutorial.clear();
  cacheStepTutorial.insert(cacheStepTutorial.end(), stepTutorials.begin(), stepTutorials.end());
}

// Because the cache is rebuilt on each call, edits to stepTutorials show at the next read, but
// iterators and element references from an earlier call become invalid.
const std::vector<StepTutorial>& TutorialStep::CacheStepTutorial() {
  ScanData();
  return cacheStepTutorial;
}

std::optional<StepTutorial> TutorialStep::GetStepTutorial(int index) {
  ScanData();
  for (const StepTutorial& s : cacheStepTutorial)
    if (s.step == index) return s;
  return std::nullopt;
}

namespace {
// The names are matched letter for letter, so changing a spelling here refuses data that uses the
// old one. The declared size must grow with a new row; a size larger than the rows would leave
// null names.
constexpr std::array<std::pair<Enum::TriggerTutorial, const char*>, 3> kTriggers{{
    {Enum::TriggerTutorial::None, "None"},
    {Enum::TriggerTutorial::Move, "Move"},
    {Enum::TriggerTutorial::ClickButton, "ClickButton"},
}};
constexpr std::array<std::pair<Enum::Parameter, const char*>, 9> kParameters{{
    {Enum::Parameter::None, "None"},
    {Enum::Parameter::UseJoyStick, "UseJoyStick"},
    {Enum::Parameter::ClickPickUp, "ClickPickUp"},
    {Enum::Parameter::MoveToPostion, "MoveToPostion"},
    {Enum::Parameter::ScreenShort, "ScreenShort"},
    {Enum::Parameter::ClickHide, "ClickHide"},
    {Enum::Parameter::MoveToCollection, "MoveToCollection"},
    {Enum::Parameter::ClickDrop, "ClickDrop"},
    {Enum::Parameter::ClickOutHide, "ClickOutHide"},
}};

template <class E, size_t N>
const char* NameOf(const std::array<std::pair<E, const char*>, N>& table, E v) {
  for (auto& [value, name] : table)
    if (value == v) return name;
  return "?";
}
// Leaves out untouched when no name matches, so a caller's default survives.
template <class E, size_t N>
bool FromName(const std::array<std::pair<E, const char*>, N>& table, const std::string& s, E& out) {
  for (auto& [value, name] : table)
    if (s == name) {
      out = value;
      return true;
    }
  return false;
}
}  // namespace

const char* TriggerTutorialName(Enum::TriggerTutorial t) { return NameOf(kTriggers, t); }
const char* ParameterName(Enum::Parameter p) { return NameOf(kParameters, p); }
bool TriggerTutorialFromName(const std::string& name, Enum::TriggerTutorial& out) { return FromName(kTriggers, name, out); }
bool ParameterFromName(const std::string& name, Enum::Parameter& out) { return FromName(kParameters, name, out); }
