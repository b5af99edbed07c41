/*
 * Two nested callbacks carry one answer: an update error ends the chain before the form step,
 * otherwise the form's callback reports, so the two never both call onComplete.
 */
#include "game/ads/admob/MngUMP.h"

#include "sdk/ump/ConsentForm.h"
#include "sdk/ump/ConsentInformation.h"

void MngUMP::GatherConsent(std::function<void(std::optional<std::string>)> onComplete) {
  ump::ConsentInformation::Update(ump::ConsentRequestParameters{}, [onComplete](std::optional<ump::FormError> error) {
    if (error) {
      if (onComplete) onComplete(error->message);
      return;
    }
    ump::ConsentForm::LoadAndShowConsentFormIfRequired([onComplete](std::optional<ump::FormError> formError) {
      if (!onComplete) return;
      if (formError) onComplete(formError->message);
      else onComplete(std::nullopt);
    });
  });
}

// Asked afresh on each call, so no result is kept here.
bool MngUMP::CanRequestAds() const { return ump::ConsentInformation::CanRequestAds(); }
