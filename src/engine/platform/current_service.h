// A service of which the app installs one for its run (the analytics sink,
// the attribution service, haptics), and the stand-in that serves until it
// does and after it leaves (tests, tools, the first frames): current() is
// never null. A service derives from CurrentService<itself, its stand-in>.
#pragma once

namespace eg {

template <class Service, class StandIn>
class CurrentService {
public:
  static Service& current() { return installed_ ? *installed_ : standIn(); }
  // Null goes back to the stand-in. The service is not owned.
  static void setCurrent(Service* service) { installed_ = service; }

private:
  static Service& standIn() {
    static StandIn s;
    return s;
  }
  static inline Service* installed_ = nullptr;
};

}  // namespace eg
