#pragma once
// Reads data/tutorial.json (the step asset and the typewriter's pace) and checks it against the
// tutorial map, so that a tutorial which could never end, or never win its map, is refused at start
// instead of stranding a new player. docs/DATA.md describes the format.
#include <optional>
#include <string>
#include <vector>

#include "game/data/ContentLoader.h"
#include "game/data/TutorialStep.h"

namespace TutorialLoader {
/// The steps from the file's text; nothing (and the reasons, naming the step and the field) when a
/// field is malformed. `file` names the text in messages.
std::optional<TutorialStep> Parse(const std::string& text, const std::string& file, std::vector<ContentError>& errors);

/// What the steps need from their map:
///   - numbers 0 to n-1, each once;
///   - every move step shows the Move trigger (its only way to end) and has a target on the map;
///     the Move trigger only on move steps;
///   - step 5 stands on a hiding spot when a step hides or leaves one (leaving switches its collider off);
///   - a move to a loot, weapon or cart item right before each pick-up step;
///   - a move to the receiver ends 0.2 inside the sale's reach (`pickUpRadius` beyond the
///     receiver's shorter half-side), so the sale comes a few frames before the step's end;
///   - the loot picked up and then taken to the receiver reaches `coinNeed`.
void Check(const TutorialStep& steps, const MapFile& map, int coinNeed, float pickUpRadius, const std::string& file,
           std::vector<ContentError>& errors);

/// `<dataDir>/tutorial.json` into `content.tutorial`, checked against map 0. Required when a map
/// carries tutorial targets; only map 0, the tutorial map, may. False when anything is wrong.
bool Load(const std::string& dataDir, GameContent& content, float pickUpRadius, std::vector<ContentError>& errors);
}  // namespace TutorialLoader
