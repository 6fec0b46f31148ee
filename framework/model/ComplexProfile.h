#pragma once
// ComplexProfile: a profile (host attribute type 11) with three flag bytes passed through unread.
#include "model/RecordAttribute.h"

namespace kestrova {

class ComplexProfile : public TypedRecordAttribute<11, ComplexProfile> {
public:
    using TypedRecordAttribute::TypedRecordAttribute;

    bool getFlag1() const { return getRecord().profile.flag1 != 0; }
    bool getFlag2() const { return getRecord().profile.flag2 != 0; }
    bool getFlag3() const { return getRecord().profile.flag3 != 0; }
    void setFlag1(std::uint8_t value) { editRecord().profile.flag1 = value; }
    void setFlag2(std::uint8_t value) { editRecord().profile.flag2 = value; }
    void setFlag3(std::uint8_t value) { editRecord().profile.flag3 = value; }
};

} // namespace kestrova
