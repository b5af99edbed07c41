// Temporary: lights without drawing, until the renderer lands.
#include <nlohmann/json.hpp>

#include "engine/render/Light2D.h"
#include "engine/scene/Engine.h"

void Light2D::DumpState(nlohmann::json& out) const { out["intensity"] = intensity; }
std::vector<Light2D*> Light2D::All() { return Engine::Current()->FindObjectsOfType<Light2D>(); }
Color Light2D::LightAt(Vector2) { return Color::white(); }
bool Light2D::AnyGlobal() { return false; }
