#pragma once
// Fill: a fill pattern (host attribute type 4). So far its index and its host record only.
#include "model/RecordAttribute.h"

namespace kestrova {

class Fill : public TypedRecordAttribute<4, Fill> {
public:
    using TypedRecordAttribute::TypedRecordAttribute;
};

} // namespace kestrova
