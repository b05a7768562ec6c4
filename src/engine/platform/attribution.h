// The install-attribution service, initialised once at start-up with three
// calls. The game relies on nothing they return. On desktop there is no
// store install to attribute: DesktopAttribution records the calls and logs
// them, the developer key masked.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/current_service.h"

namespace eg {

class DesktopAttribution;

// The service the game uses is current(); a DesktopAttribution until the app sets one.
class Attribution : public CurrentService<Attribution> {
public:
  virtual ~Attribution() = default;
  virtual void setDeveloperKey(std::string_view developerKey) = 0;
  virtual void setAppIdentifier(std::string_view appIdentifier) = 0;
  virtual void init(std::string_view developerKey, std::string_view callbackReceiver) = 0;
};

template <>
Attribution& CurrentService<Attribution>::standIn();

struct AttributionCall {
  enum class Kind { setDeveloperKey, setAppIdentifier, init };
  Kind kind;
  std::string first;   // the key or the app identifier
  std::string second;  // init: the callback receiver
  bool operator==(const AttributionCall&) const = default;
};

class DesktopAttribution final : public Attribution {
public:
  void setDeveloperKey(std::string_view developerKey) override;
  void setAppIdentifier(std::string_view appIdentifier) override;
  void init(std::string_view developerKey, std::string_view callbackReceiver) override;

  // Every call so far, in order (held in memory only).
  const std::vector<AttributionCall>& calls() const { return calls_; }

private:
  std::vector<AttributionCall> calls_;
};

}  // namespace eg
