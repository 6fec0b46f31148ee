#pragma once
// Running a transaction where the host takes no undoable command (inside a host notification): its
// preparation and run directly, with no undo step of its own, ended as Host::runTransaction ends one.
#include "presets/Transaction.h"

namespace kestrova {

// False when the run failed or threw; true when the preparation declined (nothing to do).
bool runTransactionInPlace(Transaction& transaction);

} // namespace kestrova
