#pragma once
// Finish: a surface material (host attribute type 6). So far its index and its host record only.
#include "model/RecordAttribute.h"

namespace kestrova {

class Finish : public TypedRecordAttribute<6, Finish> {
public:
    using TypedRecordAttribute::TypedRecordAttribute;
};

} // namespace kestrova
