#pragma once
// The two steps the attributes with memo parts (layer combinations, composites) share: writing the part
// into a new definitions record, and fetching it from the definitions the link's database gives.
#include <cstdint>
#include <functional>

#include "elements/Memo.h"
#include "hostapi/Attributes.h"
#include "model/AttributeLink.h"

namespace kestrova {

// A new definitions record the write filled (the caller owns it), or null when the write fails.
hostapi::AttributeDefinitions* writeDefinitions(const std::function<bool(MemoStore&)>& write);

// Without a store, one over the link's definitions (handed back through store). Still none: the part is
// marked loaded when the mask asks for it. Otherwise the part reads itself when the mask asks for it.
void fetchDefinitions(const AttributeLink& link, std::uint64_t mask, std::uint64_t partMask, MemoStore*& store,
                      Memo& part, const std::function<void(MemoStore&)>& read);

} // namespace kestrova
