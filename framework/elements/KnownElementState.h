#pragma once
// What the add-on last learnt of one element's data block and observer within a host callback: the
// first four bytes of the block (read or written here) and whether it attached the observer. Forgotten
// at every host callback's reset (Project::reset), before any store, change, refresh or deletion made
// here (heldrecord::forgetHeldMemos) and after a request that failed. A series reads and writes the
// same element in turn: its second read of the block, and its second request to observe it, are
// answered from here.
#include <cstdint>

#include "hostapi/Elements.h"

namespace kestrova::knownstate {

// True with the first four bytes of the element's data block when it holds at least four; false when
// it holds fewer or the host refuses.
bool readUserDataHead(const hostapi::Guid& guid, std::uint32_t& head);
// The host's answer to a write of these bytes as the element's whole data block.
void noteUserDataWritten(const hostapi::Guid& guid, const char* bytes, std::size_t length, bool written);
// Attaches the host's observer to the element unless it was attached here since; the host's answer
// (NoError when it was).
hostapi::Result attachObserver(const hostapi::Guid& guid);
// The observer detached (or its request answered), so that the next attach asks the host.
void noteObserverDetached(const hostapi::Guid& guid);
// Forgets everything (before a write to an element that may change its block or observer).
void forget();

} // namespace kestrova::knownstate
