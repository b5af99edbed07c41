/*
 * Keeps one consent status per engine and changes it from the inventory's answer: Update schedules
 * that answer, SetObtained records the form's, and the getters report whatever stands at the
 * moment of the call.
 */
#include "sdk/ump/ConsentInformation.h"

#include "engine/scene/Engine.h"
#include "sdk/sandbox/AdSandbox.h"
#include "sdk/sandbox/SandboxLog.h"

namespace ump {
namespace {
struct ConsentState : EngineModule {
  ConsentStatus status = ConsentStatus::Unknown;
};
ConsentState* State() {
  Engine* e = Engine::Current();
  return e ? &e->GetOrCreateModule<ConsentState>() : nullptr;
}
}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters&, std::function<void(std::optional<FormError>)> onUpdated) {
  AdSandbox* s = AdSandbox::Current();
  if (!s) return;
  const ConsentBehaviour b = s->inventory().consent();
  // The behaviour is captured by value, so the answer follows the inventory as read at the call,
  // while the state is looked up again when the answer runs.
  s->After(b.latency, [b, cb = std::move(onUpdated)] {
    ConsentState* st = State();
    // A failed update returns before the status is touched, so an earlier NotRequired or Obtained
    // still lets ads be requested.
    if (!b.updateError.empty()) {
      SandboxLog::Line("consent: update failed (" + b.updateError + ")");
      if (cb) cb(FormError{1, b.updateError});
      return;
    }
    // Obtained is kept: an update after the form was answered does not put the status back to
    // Required.
    if (st && st->status != ConsentStatus::Obtained) st->status = b.required ? ConsentStatus::Required : ConsentStatus::NotRequired;
    SandboxLog::Line(std::string("consent: updated, ") + (b.required ? "a form is required" : "no form is required"));
    if (cb) cb(std::nullopt);
  });
}

ConsentStatus ConsentInformation::GetConsentStatus() {
  ConsentState* st = State();
  return st ? st->status : ConsentStatus::Unknown;
}

bool ConsentInformation::CanRequestAds() {
  ConsentStatus s = GetConsentStatus();
  return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

void ConsentInformation::SetObtained() {
  if (ConsentState* st = State()) st->status = ConsentStatus::Obtained;
}

}  // namespace ump
