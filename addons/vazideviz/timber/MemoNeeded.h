#pragma once
// While it lives, element objects made from host elements load their memo data; the flag it found is
// put back on every way out.
#include "elements/Element.h"

namespace halvenk {

class MemoNeeded {
public:
    MemoNeeded() : previous(kestrova::Element::memoSuppressed) { kestrova::Element::memoSuppressed = false; }
    ~MemoNeeded() { kestrova::Element::memoSuppressed = previous; }
    MemoNeeded(const MemoNeeded&) = delete;
    MemoNeeded& operator=(const MemoNeeded&) = delete;

private:
    bool previous;
};

} // namespace halvenk
