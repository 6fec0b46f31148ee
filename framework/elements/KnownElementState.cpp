/*
 * Remembers the last data block head and the last observed element in two independent slots, so
 * that a repeated request for the same Guid is answered without the host. A request for another
 * Guid takes the slot over, and a failed one empties it.
 */
#include "elements/KnownElementState.h"

#include <cstring>

#include "model/ElementAreas.h"

namespace kestrova::knownstate {

namespace {

struct Known {
    hostapi::Guid guid;
    bool valid = false;
};

// Being valid without a head is an answer of its own: the block is known to be shorter than four
// bytes, and the host is not asked again.
struct KnownBlock : Known {
    bool hasHead = false;
    std::uint32_t head = 0;
};

KnownBlock block;
Known observed;

bool holds(const Known& known, const hostapi::Guid& guid) {
    return known.valid && known.guid == guid;
}

void keep(Known& known, const hostapi::Guid& guid) {
    known.guid = guid;
    known.valid = true;
}

} // namespace

[[gnu::hot]] bool readUserDataHead(const hostapi::Guid& guid, std::uint32_t& head) {
    if (holds(block, guid)) {
        head = block.head;
        return block.hasHead;
    }
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return false;
    hostapi::UserData data;
    const hostapi::Result result = services->getUserData(guid, data);
    if (result != hostapi::err::NoError) {
        // The caller's head stays unwritten on this path, so it may be used only after a true
        // result.
        block.valid = false;
        return false;
    }
    keep(block, guid);
    block.hasHead = data.data.size() >= 4;
    block.head = 0;
    if (block.hasHead)
        std::memcpy(&block.head, data.data.data(), 4);
    head = block.head;
    return block.hasHead;
}

[[gnu::hot]] void noteUserDataWritten(const hostapi::Guid& guid, const char* bytes, std::size_t length, bool written) {
    // After a failed write the block's content is unknown, so the slot is emptied whichever
    // element it names.
    if (!written) {
        block.valid = false;
        return;
    }
    keep(block, guid);
    block.hasHead = length >= 4;
    block.head = 0;
    if (block.hasHead)
        std::memcpy(&block.head, bytes, 4);
}

[[gnu::hot]] hostapi::Result attachObserver(const hostapi::Guid& guid) {
    if (holds(observed, guid))
        return hostapi::err::NoError;
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return hostapi::err::General;
    const hostapi::Result result = services->attachObserver(guid);
    if (result == hostapi::err::NoError)
        keep(observed, guid);
    else
        observed.valid = false;
    return result;
}

void noteObserverDetached(const hostapi::Guid&) {
    // Empties the slot without comparing the Guid; for another element this costs at most one more
    // attach request.
    observed.valid = false;
}

void forget() {
    block.valid = false;
    observed.valid = false;
}

} // namespace kestrova::knownstate
