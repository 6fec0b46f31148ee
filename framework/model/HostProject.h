#pragma once
// The host services of the project model that element classes and the project share: a tool's
// default element as the host keeps it.
#include "hostapi/Elements.h"

namespace kestrova {

// The default element of the tool the record's header names (type and variation): the record and,
// when memo is given, its memo parts. False when the host has none (the record is left as it was).
bool readToolDefaults(hostapi::ElementRecord& record, hostapi::ElementMemo* memo);

} // namespace kestrova
