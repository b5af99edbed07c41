#include "sdk/ump/ConsentForm.h"

#include "sdk/sandbox/AdSandbox.h"
#include "sdk/sandbox/SandboxLog.h"

namespace ump {

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> onDismissed) {
  AdSandbox* s = AdSandbox::Current();
  if (!s) return;
  if (ConsentInformation::GetConsentStatus() != ConsentStatus::Required) {
    s->After(0, [cb = std::move(onDismissed)] {
      if (cb) cb(std::nullopt);
    });
    return;
  }
  const ConsentBehaviour b = s->inventory().consent();
  FullScreenDef def;
  def.network = "Consent";
  def.format = "form";
  def.unit = "privacy choices";
  def.title = "Your privacy choices";
  def.closeCaption = "Consent";
  def.showSeconds = b.formSeconds;
  def.form = true;  // its own slot: no ad waits for it, and it pauses nothing
  def.showsRevenue = false;
  def.onClosed = [b, cb = onDismissed](bool) {
    ConsentInformation::SetObtained();
    SandboxLog::Line("consent: form answered");
    if (!cb) return;
    if (b.formError.empty()) cb(std::nullopt);
    else cb(FormError{2, b.formError});
  };
  if (!s->ShowFullScreen(std::move(def))) {
    // Another form is on screen: this one cannot show now, as on the phone.
    s->After(0, [cb = std::move(onDismissed)] {
      if (cb) cb(FormError{3, "The consent form cannot show while another form is on screen."});
    });
    return;
  }
  SandboxLog::Line("consent: form showing");
}

}  // namespace ump
