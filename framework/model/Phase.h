#pragma once
// Phase: an element's renovation status handled as an attribute without a host table (type 0): its
// link's index is 1 existing, 2 proposed, 3 demolished, 0 none. Compared with Attribute::isSameIndex.
#include "Src/Environment/String.h"
#include "model/Attribute.h"

namespace kestrova {

class Phase : public Attribute {
public:
    Phase() : Attribute(AttributeLink(), 0) {}
    explicit Phase(const AttributeLink& link) : Attribute(link, 0) {}
    Phase(const Phase&) = default;
    Phase& operator=(const Phase&) = default;

    Phase* clone() const override { return new Phase(*this); }
    std::uint8_t getType() const override { return 0; }
    // "Existing", "Proposed", "Demolished" (texts 23, 25 and 24 of list 32700); empty for other indices.
    String getName() const override;
    void setName(const String&) override {}
    hostapi::AttributeRecord* makeRecordCopy() const override { return nullptr; }
    hostapi::AttributeDefinitions* getRecordMemo() const override { return nullptr; }
    const hostapi::AttributeRecord& getRecord() const override { return blank; }
    hostapi::AttributeRecord& editRecord() override { return blank; }

    void makeStatus1() { setStatus(1); }
    void makeStatus2() { setStatus(2); }
    void makeStatus3() { setStatus(3); }

private:
    void setStatus(std::int16_t index) { link = AttributeLink(AttributeIndex(index), 0, link.specification); }
    hostapi::AttributeRecord blank;
};

} // namespace kestrova
