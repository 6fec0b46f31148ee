#pragma once
// The host's compact Guid text ('AGIG', 'IGAG'): 22 characters of the alphabet 0-9, A-Z, a-z, '_', '$'.
// The first character carries the top 2 bits of the 128 (so it is one of 0 to 3), each of the other 21
// the next 6 bits, high bits first.
#include <optional>
#include <string>

#include "hostapi/Elements.h"

namespace standin {

class Dispatcher;

std::string compactGuidText(const hostapi::Guid& guid);
// The Guid of a compact text; none for a text of another length, a character outside the alphabet or a
// first character above 3.
std::optional<hostapi::Guid> guidFromCompactText(const std::string& text);

// 'AGIG' and 'IGAG' (goodies): a missing argument answers err::BadParameter, an unreadable text err::General.
void installCompactGuidRequests(Dispatcher& dispatcher);

} // namespace standin
