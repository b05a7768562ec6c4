// A service of which the app installs one for its run (the store, the
// settings, the analytics sink, the attribution service, haptics), and the
// stand-in that serves until it does and after it leaves (tests, tools, the
// first frames): current() is never null.
//
// A service derives from CurrentService<itself> (const itself for one the
// game only reads) and names its stand-in by declaring, beside the class,
//   template <> Service& CurrentService<Service>::standIn();
// and defining it in its .cpp file.
#pragma once

namespace eg {

template <class Service>
class CurrentService {
public:
  static Service& current() { return installed_ ? *installed_ : standIn(); }
  // Null goes back to the stand-in. The service is not owned.
  static void setCurrent(Service* service) { installed_ = service; }

private:
  static Service& standIn();
  static inline Service* installed_ = nullptr;
};

}  // namespace eg
