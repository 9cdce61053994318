#include "core/waits.h"

#include "core/app.h"

namespace hk {

// Temporary until the form registry lands.
bool fncFormLoaded(App&, const QString&) { return false; }
void unloadWait(App&) {}

} // namespace hk
