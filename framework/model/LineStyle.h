#pragma once
// LineStyle: a line type (host attribute type 3). So far its index and its host record only.
#include "model/RecordAttribute.h"

namespace kestrova {

class LineStyle : public TypedRecordAttribute<3, LineStyle> {
public:
    using TypedRecordAttribute::TypedRecordAttribute;
};

} // namespace kestrova
