/*
 * Builds one JSON document from the current engine's time, screen and scenes, then lets registered
 * callbacks add their own sections. Build takes the root objects of the active and then the
 * persistent scene, and DumpObject recurses through their children into one flat map keyed by
 * path. A standard exception from a component or a provider is recorded as "dumpError" in its own
 * entry, so the rest of the snapshot survives. Write serialises the result to a file.
 */
#include "engine/debug/StateDump.h"

#include <map>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {
// The function-local static is built on first use, so a provider registered during another file's
// static initialisation still finds a live map.
std::map<std::string, StateDump::Provider>& Providers() {
  static std::map<std::string, StateDump::Provider> p;
  return p;
}

nlohmann::json Vec(Vector3 v) { return {v.x, v.y, v.z}; }

void DumpObject(GameObject* g, nlohmann::json& objects) {
  std::string path = g->Path();
  std::string key = path;
  // Siblings may share a name: a second "A/B" is stored as "A/B#2", a third as "A/B#3", while the
  // "path" field keeps the plain path.
  for (int n = 2; objects.contains(key); ++n) key = path + "#" + std::to_string(n);
  nlohmann::json o;
  o["name"] = g->name;
  o["path"] = path;
  o["active"] = g->activeSelf();
  o["activeInHierarchy"] = g->activeInHierarchy();
  o["tag"] = g->tag;
  o["layer"] = g->layer;
  o["position"] = Vec(g->transform().position());
  o["localPosition"] = Vec(g->transform().localPosition);
  o["localScale"] = Vec(g->transform().localScale);
  nlohmann::json comps = nlohmann::json::object();
  for (auto& c : g->components()) {
    if (c->IsDestroyPending()) continue;
    std::string type = c->TypeName();
    if (auto p = type.rfind("::"); p != std::string::npos) type = type.substr(p + 2);  // no namespaces in keys
    std::string ck = type;
    for (int n = 2; comps.contains(ck); ++n) ck = type + "#" + std::to_string(n);
    nlohmann::json f = nlohmann::json::object();
    f["enabled"] = c->enabled();
    try {
      c->DumpState(f);
    } catch (const std::exception& e) {
      // Fields written before the throw stay in f beside the error.
      f["dumpError"] = e.what();
    }
    comps[ck] = std::move(f);
  }
  o["components"] = std::move(comps);
  objects[key] = std::move(o);
  for (Transform* ch : g->transform().children()) DumpObject(ch->gameObject(), objects);
}
}  // namespace

void StateDump::RegisterProvider(const std::string& name, Provider p) { Providers()[name] = std::move(p); }
void StateDump::UnregisterProvider(const std::string& name) { Providers().erase(name); }

nlohmann::json StateDump::Build() {
  nlohmann::json d;
  Engine* e = Engine::Current();
  d["frame"] = Time::State().frameCount;
  d["time"] = Time::State().time;
  d["screen"] = {{"width", Screen::width}, {"height", Screen::height}};
  d["scene"] = e && e->ActiveScene() ? e->ActiveScene()->name() : "";
  nlohmann::json objects = nlohmann::json::object();
  if (e) {
    // Both scenes fill the same map, so a persistent object whose path also occurs in the active
    // scene gets the "#2" key.
    for (Scene* s : {e->ActiveScene(), e->PersistentScene()})
      if (s)
        for (GameObject* g : s->GetRootGameObjects())
          if (!g->IsDestroyPending()) DumpObject(g, objects);
  }
  d["objects"] = std::move(objects);
  for (auto& [name, fn] : Providers()) {
    nlohmann::json section = nlohmann::json::object();
    try {
      fn(section);
    } catch (const std::exception& ex) {
      // Drops whatever the provider had written before it threw.
      section = {{"dumpError", ex.what()}};
    }
    // Provider sections are stored last, so a provider named like a built-in key replaces it.
    d[name] = std::move(section);
  }
  return d;
}

// The replace handler turns invalid UTF-8 in names into U+FFFD; the library's default handler
// would throw from dump instead.
bool StateDump::Write(const std::string& path) {
  // Written and checked to the last byte: a stream's failure at close would pass unnoticed.
  if (!Files::Write(path, Build().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) {
    LogError("dump-state: cannot write '" + path + "'");
    return false;
  }
  Log("dump-state: wrote " + path);
  return true;
}
