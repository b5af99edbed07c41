/*
 * Forwards a component's requests to its GameObject, the current Engine and that engine's
 * Scheduler. The accessors read gameObject_ unchecked, and it is null until the component is
 * attached, so a constructor cannot use them.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

// Counts up just as the constructor does, so making and destroying one component moves the counter
// from 5 to 7, not back to 5.
Component::~Component() { ++setChanges_; }

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(mangled);
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool value) { Engine::Current()->SetEnabled(this, value); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyPending_;
}

Scheduler& Component::Sched() { return Engine::Current()->scheduler(); }

Coroutine Component::StartCoroutine(Routine r) {
  // An owner that is being destroyed is refused by the scheduler, with an error line.
  if (!destroyPending_ && (!gameObject_ || !gameObject_->activeInHierarchy())) {
    LogWarning("StartCoroutine: '" + (gameObject_ ? gameObject_->name : std::string("?")) +
               "' is inactive; the routine does not run");
    return {};
  }
  // Holds back a scene load requested during this pass: switching at once could free this
  // component while its routine is still running.
  Engine::CallbackScope scope(Engine::Current());  // the first pass runs now
  return Sched().Start(this, std::move(r));
}

void Component::StopCoroutine(const Coroutine& c) { Sched().Stop(c); }
void Component::StopAllCoroutines() { Sched().StopAll(this); }
