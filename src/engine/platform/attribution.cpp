// Install attribution on desktop: calls recorded and logged, key masked.
#include "engine/platform/attribution.h"

#include "engine/core/log.h"
#include "engine/platform/secret.h"

namespace eg {

// Keeps each call in calls_ in the order made and logs it. The log gets the developer key masked,
// but calls_ holds it in full, so printing those records would reveal it.
void DesktopAttribution::setDeveloperKey(std::string_view developerKey) {
  calls_.push_back({AttributionCall::Kind::setDeveloperKey, std::string(developerKey), {}});
  log::info("Attribution: developer key " + maskSecret(developerKey));
}

void DesktopAttribution::setAppIdentifier(std::string_view appIdentifier) {
  calls_.push_back({AttributionCall::Kind::setAppIdentifier, std::string(appIdentifier), {}});
  log::info("Attribution: app identifier " + std::string(appIdentifier));
}

void DesktopAttribution::init(std::string_view developerKey, std::string_view callbackReceiver) {
  // Only init fills the second string; the setters leave it empty, which matters when records are
  // compared.
  calls_.push_back({AttributionCall::Kind::init, std::string(developerKey), std::string(callbackReceiver)});
  log::info("Attribution: initialised with developer key " + maskSecret(developerKey) + ", callbacks to " +
            std::string(callbackReceiver));
}

template <>
Attribution& CurrentService<Attribution>::standIn() {
  // Built on first use and shared by later callers, so its recorded calls add up.
  static DesktopAttribution desktop;
  return desktop;
}

}  // namespace eg
