/*
 * Loads the tutorial's steps and proves them playable on their map. Load finds map 0, StepsOf
 * turns the JSON into steps through ParseStep, and Check then walks those steps in number order,
 * using Resolve to find what their targets name. Problems are appended to one shared error list,
 * and success is judged by whether that list grew. The content receives the steps only after a
 * clean Check; Parse does the JSON half alone, without a map.
 */
#include "game/data/TutorialLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "engine/platform/Files.h"
#include "engine/platform/JsonReader.h"
#include "game/core/Format.h"

namespace {

const char* const kFileName = "tutorial.json";
constexpr float kSaleMargin = 0.2f;  // world units between the sale's reach and a receiver step's end

std::string StepLabel(size_t k, const StepTutorial& s) {
  return "steps[" + std::to_string(k) + "] (step " + std::to_string(s.step) + ")";
}

// One step's fields; every problem is reported, the first bad value keeps its default.
void ParseStep(const Json& j, size_t k, const std::string& file, std::vector<ContentError>& errors, StepTutorial& s) {
  const std::string at = "steps[" + std::to_string(k) + "]";
  auto fail = [&](const std::string& field, const std::string& why) { errors.push_back({file, at + "." + field, why}); };
  // Without an object there are no fields to look up, so this is the one problem that ends the
  // step early.
  if (!j.is_object()) {
    errors.push_back({file, at, "must be an object"});
    return;
  }
  static const std::set<std::string> known{"step", "timeEndStep", "txtOpenTutorial", "txtCloseTutorial", "triggerTutorial", "parameter"};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key())) fail(it.key(), "unknown key");
  // The type is tested before the value is fetched, and the range is tested as long long, so
  // 5000000000 is refused before the narrowing to int.
  if (auto it = j.find("step"); it == j.end()) fail("step", "missing");
  else if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 10000) fail("step", "must be a whole number from 0 to 10000");
  else s.step = it->get<int>();
  if (auto it = j.find("timeEndStep"); it != j.end()) {
    // A value that isn't a number becomes NAN, which fails both comparisons; the negated test then
    // reports it just like a number out of range.
    double v = it->is_number() ? it->get<double>() : NAN;
    if (!(v >= 0 && v <= 60)) fail("timeEndStep", "must be a number of seconds from 0 to 60");
    else s.timeEndStep = static_cast<float>(v);
  }
  // Texts are optional: an absent key keeps the default and reports nothing.
  auto text = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_string()) fail(key, "must be a text");
    else out = it->get<std::string>();
  };
  text("txtOpenTutorial", s.txtOpenTutorial);
  text("txtCloseTutorial", s.txtCloseTutorial);
  if (auto it = j.find("triggerTutorial"); it != j.end()) {
    // An unknown name leaves the trigger at its default, because the lookup writes its output on a
    // match alone. The key may be absent, unlike "parameter" below.
    if (!it->is_string() || !TriggerTutorialFromName(it->get<std::string>(), s.triggerTutorial))
      fail("triggerTutorial", "must be one of None, Move, ClickButton");
  }
  if (auto it = j.find("parameter"); it == j.end()) {
    fail("parameter", "missing");
  } else if (!it->is_string() || !ParameterFromName(it->get<std::string>(), s.parameter)) {
    fail("parameter",
         "must be one of None, UseJoyStick, ClickPickUp, MoveToPostion, ScreenShort, ClickHide, MoveToCollection, "
         "ClickDrop, ClickOutHide");
  }
}

// What a target reference of the map names.
struct Target {
  enum Kind { Nothing, Item, Hide, Receiver, Boss, Point } kind = Nothing;
  const ItemData* item = nullptr;  // for Item and Hide
};

// Accepts "receiver" or a prefix with a zero-based number, such as "item 3". Bad syntax and
// numbers past the end both give Nothing, which callers must handle. The item pointer refers into
// the map, so the map must outlive the result.
Target Resolve(const MapFile& m, const std::string& ref) {
  Target t;
  if (ref == "receiver") {
    t.kind = Target::Receiver;
    return t;
  }
  auto number = [&](const char* prefix, size_t& n) {
    std::string p = prefix;
    // Demands one to six characters after the prefix, all digits by the next loop, so stoul can
    // neither throw nor overflow. "item 12" gives 12; "item " and "item 1234567" are refused.
    if (ref.rfind(p, 0) != 0 || ref.size() == p.size() || ref.size() > p.size() + 6) return false;
    for (size_t i = p.size(); i < ref.size(); ++i)
      if (!std::isdigit(static_cast<unsigned char>(ref[i]))) return false;
    n = std::stoul(ref.substr(p.size()));
    return true;
  };
  size_t n = 0;
  if (number("item ", n) && n < m.items.size()) {
    // A hiding spot named by its item index counts as Hide, the same as when it is named by "hide
    // N".
    t.kind = m.items[n].kind == ItemKind::Hide ? Target::Hide : Target::Item;
    t.item = &m.items[n];
  } else if (number("hide ", n)) {
    // Counts hiding spots, not items: n drops by one at each spot passed. With coin, hide, coin,
    // hide, "hide 1" passes the first spot with n = 1 and stops at the second with n = 0, which is
    // item 3.
    for (const ItemData& it : m.items)
      if (it.kind == ItemKind::Hide && n-- == 0) {
        t.kind = Target::Hide;
        t.item = &it;
        break;
      }
  } else if (number("boss ", n) && n < m.bosses.size()) {
    t.kind = Target::Boss;
  } else if (number("point ", n) && n < m.tutorialPoints.size()) {
    t.kind = Target::Point;
  }
  return t;
}

}  // namespace

namespace {
std::optional<TutorialStep> StepsOf(const std::optional<Json>& j, const std::string& file, std::vector<ContentError>& errors) {
  if (!j) return std::nullopt;
  if (!j->is_object()) {
    errors.push_back({file, "(file)", "must be an object with \"steps\""});
    return std::nullopt;
  }
  // The list may already hold errors from elsewhere, so it is the growth from here that counts,
  // not whether it is empty.
  const size_t before = errors.size();
  TutorialStep asset;
  for (auto it = j->begin(); it != j->end(); ++it)
    if (it.key() != "timeTxt" && it.key() != "steps") errors.push_back({file, it.key(), "unknown key"});
  if (auto it = j->find("timeTxt"); it != j->end()) {
    // NAN stands for a wrong type here too, so one test covers both type and range.
    double v = it->is_number() ? it->get<double>() : NAN;
    if (!(v >= 0 && v <= 1)) errors.push_back({file, "timeTxt", "must be a number of seconds from 0 to 1"});
    else asset.timeTxt = static_cast<float>(v);
  }
  auto steps = j->find("steps");
  if (steps == j->end() || !steps->is_array() || steps->empty()) {
    errors.push_back({file, "steps", "must be a list of at least one step"});
  } else {
    for (size_t k = 0; k < steps->size(); ++k) {
      StepTutorial s;
      ParseStep((*steps)[k], k, file, errors, s);
      // Added even when the step had errors; the whole asset is thrown away below in that case.
      asset.stepTutorials.push_back(std::move(s));
    }
  }
  if (errors.size() != before) return std::nullopt;
  return asset;
}
}  // namespace

std::optional<TutorialStep> TutorialLoader::Parse(const std::string& text, const std::string& file, std::vector<ContentError>& errors) {
  JsonErrors sink(errors);
  return StepsOf(JsonReader::Parse(text, file, sink), file, errors);
}

// Expects steps that ParseStep accepted, so numbers are not negative. It keeps going after a
// problem, to report as many as it can in one run.
void TutorialLoader::Check(const TutorialStep& asset, const MapFile& map, int coinNeed, float pickUpRadius,
                           const std::string& file, std::vector<ContentError>& errors) {
  const std::vector<StepTutorial>& list = asset.stepTutorials;
  const int n = static_cast<int>(list.size());
  // Step number -> its index in the list (the first one: the flow looks steps up by number).
  std::map<int, size_t> byNumber;
  for (size_t k = 0; k < list.size(); ++k) {
    const StepTutorial& s = list[k];
    // Valid numbers are 0 to n-1. With three steps numbered 0, 1 and 5, the 5 is refused here and
    // stays out of the index, so the loop below also reports 2 as missing.
    if (s.step >= n) {
      errors.push_back({file, StepLabel(k, s) + ".step",
                        "numbers run from 0 to " + std::to_string(n - 1) + " (one per step); " + std::to_string(s.step) + " is out of that range"});
    } else if (!byNumber.emplace(s.step, k).second) {
      // The failed emplace leaves the first step with this number in the index, so the later one
      // is skipped by the walk below.
      errors.push_back({file, StepLabel(k, s) + ".step", "step " + std::to_string(s.step) + " appears twice"});
    }
  }
  for (int i = 0; i < n; ++i)
    if (!byNumber.count(i)) {
      // Stops at the first gap, since one wrong number often leaves several.
      errors.push_back({file, "steps", "step " + std::to_string(i) + " is missing; numbers run from 0 to " + std::to_string(n - 1)});
      break;
    }
  std::map<int, const TutorialTarget*> targets;
  // If a step has two targets, the first one is kept. The pointers refer into the map's own list,
  // which stays unchanged during the check.
  for (const TutorialTarget& t : map.tutorialTargets) targets.emplace(t.step, &t);
  auto targetOf = [&](int step) -> const TutorialTarget* {
    auto it = targets.find(step);
    return it == targets.end() ? nullptr : it->second;
  };
  const std::string mapName = map.file.empty() ? map.name : map.file;

  bool hides = false;
  for (const StepTutorial& s : list) hides |= s.parameter == Enum::Parameter::ClickHide || s.parameter == Enum::Parameter::ClickOutHide;
  if (hides) {
    // Step 5 is fixed by number, whichever step does the hiding, because leaving a spot acts on
    // that step's object.
    const TutorialTarget* t = targetOf(5);
    if (!t || Resolve(map, t->target).kind != Target::Hide) {
      auto it = byNumber.find(5);
      // If no step is numbered 5, the message falls back to the list as a whole.
      std::string field = it == byNumber.end() ? "steps" : StepLabel(it->second, list[it->second]);
      errors.push_back({file, field, "step 5 must stand on a hiding spot (a target \"hide N\" for step 5 in " + mapName +
                                         "'s tutorial.targets): leaving a hiding spot switches step 5's object off"});
    }
  }

  // In number order: what the player carries and what is sold, as the steps lead it.
  const ItemData* lastMoveItem = nullptr;  // the item of the last move step, if it was an item
  long long carried = 0, sold = 0;
  // The map's keys ascend, so steps are walked in playing order whatever their order in the file.
  for (auto& [number, k] : byNumber) {
    const StepTutorial& s = list[k];
    const std::string at = StepLabel(k, s);
    const bool move = IsMoveStep(s.parameter);
    if (move && s.triggerTutorial != Enum::TriggerTutorial::Move)
      errors.push_back({file, at + ".triggerTutorial", "a move step must show the Move trigger: arriving is what ends it"});
    if (!move && s.triggerTutorial == Enum::TriggerTutorial::Move)
      errors.push_back({file, at + ".triggerTutorial", "only move steps (MoveToPostion, MoveToCollection) can show the Move trigger"});
    if (move) {
      const TutorialTarget* t = targetOf(number);
      Target target = t ? Resolve(map, t->target) : Target{};
      if (!t || target.kind == Target::Nothing) {
        errors.push_back({file, at + ".parameter", "a move step needs a target on the map: step " + std::to_string(number) +
                                                       " has none in " + mapName + "'s tutorial.targets"});
        // Forgets the earlier item, so a pick-up after this broken move isn't credited with loot
        // from a previous one.
        lastMoveItem = nullptr;
        continue;
      }
      lastMoveItem = target.kind == Target::Item ? target.item : nullptr;
      if (target.kind == Target::Receiver) {
        // The player then walks a few frames inside the sale's reach before the step ends.
        float reach = std::min(map.receiver.w, map.receiver.h) / 2 + pickUpRadius;
        // For a receiver 2 by 3 and a pick-up radius of 0.5, the reach is 2/2 + 0.5 = 1.5, so the
        // offset may be at most 1.3. The negated comparison also refuses NAN.
        if (!(t->offset <= reach - kSaleMargin))
          errors.push_back({file, at + ".parameter", "the arrival radius " + FormatNumber(t->offset) + " of " + mapName +
                                                         "'s target for step " + std::to_string(number) + " must be at most " +
                                                         FormatNumber(reach - kSaleMargin) + " (the sale's reach " +
                                                         FormatNumber(reach) + " less " + FormatNumber(kSaleMargin) +
                                                         "), so the loot is sold before the step ends"});
        // Arriving sells everything carried so far, so the load moves to the total and starts
        // again from zero. This happens even if the radius was refused, which avoids a second,
        // misleading error about the worth.
        sold += carried;
        carried = 0;
      }
    } else if (s.parameter == Enum::Parameter::ClickPickUp) {
      // Any item that can be picked up satisfies the step, but coins alone add worth to the load.
      if (!lastMoveItem)
        errors.push_back({file, at + ".parameter", "a pick-up step needs a move step to a loot, weapon or cart item right before it"});
      else if (lastMoveItem->kind == ItemKind::Coin)
        carried += lastMoveItem->coin;
    } else if (s.parameter == Enum::Parameter::ClickHide) {
      carried = 0;  // what is carried is left in the hiding spot
    }
  }
  // Loot counts once it reaches the receiver. With 30 sold and 20 left in a hiding spot, a target
  // of 50 is missed by 20.
  if (sold < coinNeed)
    errors.push_back({file, "steps", "the loot the steps pick up and take to the receiver is worth " + std::to_string(sold) +
                                         ", short of the tutorial map's target " + std::to_string(coinNeed)});
}

bool TutorialLoader::Load(const std::string& dataDir, GameContent& content, float pickUpRadius, std::vector<ContentError>& errors) {
  const size_t before = errors.size();
  const std::string path = Files::Join(dataDir, kFileName);
  // Stays null when the catalogue has no map 0; tutorialMap then stays null as well, and a map
  // with targets is reported.
  const CatalogueEntry* first = nullptr;
  for (const CatalogueEntry& e : content.catalogue)
    if (e.idMap == 0) first = &e;
  const MapFile* tutorialMap = nullptr;
  for (auto& [templ, m] : content.maps) {
    if (!m.hasTutorial) continue;
    if (first && templ == first->templ) tutorialMap = &m;
    else errors.push_back({m.file, "tutorial", "only map 0, the tutorial map, may carry tutorial targets"});
  }
  if (!Files::Exists(path)) {
    // No file is fine when map 0 carries no targets: the tutorial is simply absent. The return
    // still fails if another map carried targets.
    if (tutorialMap) errors.push_back({path, "(file)", "missing: map 0 carries tutorial targets, so it needs its steps"});
    return errors.size() == before;
  }
  JsonErrors sink(errors);
  auto asset = StepsOf(JsonReader::LoadFile(path, ContentLoader::kMaxFileBytes, sink), path, errors);
  if (!asset) return false;
  if (!tutorialMap) {
    errors.push_back({path, "(file)", "map 0 has no tutorial targets (a \"tutorial\" section), so these steps could never play"});
    return false;
  }
  // Reading through first is valid here, because tutorialMap is set only when first was found.
  Check(*asset, *tutorialMap, first->coinNeed, pickUpRadius, path, errors);
  // Also catches errors from the map loop above, so good steps are still refused if a wrong map
  // carries targets.
  if (errors.size() != before) return false;
  content.tutorial = std::move(*asset);
  return true;
}
