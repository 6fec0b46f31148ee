#pragma once
// Attribute: a host attribute (layer, pen, fill, line type, material, composite, profile, ...), the
// abstract base of the typed attribute classes. Each kind holds its own copy of the host record and
// loads it from its attribute database on first need. Type codes: Pen 1, Layer 2, LineStyle 3, Fill 4,
// Composite 5, Finish 6, City 7, LayerCombination 8, ZoneCategory 9, Font 10, ComplexProfile 11,
// Material 17; Storey, Phase, TextStyle 0 (no host table).
#include <cstdint>

#include "hostapi/Attributes.h"
#include "model/AttributeLink.h"

namespace kestrova {

class MemoryBlock;
class String;

class Attribute {
public:
    // A link (index and attribute database copied) forced to the given type code.
    Attribute(const AttributeLink& link, std::uint8_t typeCode);
    Attribute(const Attribute& other);
    Attribute& operator=(const Attribute& other);
    virtual ~Attribute() = default;

    virtual Attribute* clone() const = 0;
    // A loaded record with a non-zero index and a valid link.
    virtual bool isValid() const;
    virtual const AttributeLink& getLink() const { return link; }
    virtual std::uint8_t getType() const = 0;
    virtual AttributeIndex getIndex() const { return link.index; }
    virtual std::uint16_t getFlags() const;
    virtual String getName() const;
    // The add-on data kept with the attribute; the caller owns the block. Null for an attribute that is
    // not valid (outputs untouched) or when the host refuses (outputs 0); an attribute without data gives
    // an empty block. Platform 1 for data written on "MM", else 2.
    virtual MemoryBlock* loadData(std::int32_t* version = nullptr, std::int32_t* platform = nullptr) const;
    virtual void setLink(const AttributeLink& other);
    virtual void reset();
    virtual void setFlags(std::uint16_t flags);
    virtual void setName(const String& name);
    virtual hostapi::AttributeRecord* makeRecordCopy() const = 0;
    // The definitions that go with the record (layer combinations, composites, zone categories), or
    // null; the caller owns them (freeDefinitions).
    virtual hostapi::AttributeDefinitions* getRecordMemo() const = 0;
    virtual const hostapi::AttributeRecord& getRecord() const = 0;
    virtual hostapi::AttributeRecord& editRecord() = 0;

    bool isSameIndex(const Attribute& other) const { return getIndex().index == other.getIndex().index; }
    bool isLessByIndex(const Attribute& other) const { return getIndex().index < other.getIndex().index; }

    // The creators of the attribute kinds live in the attribute database's one registry: setting up
    // (registerFrameworkFactories) fills it, releasing (releaseFrameworkFactories) deletes it.
    static void setUpCreators();
    static void releaseCreators();

protected:
    AttributeLink link;
};

// A record copy made by makeRecordCopy freed with what it owns (a surface material's texture location).
void freeRecordCopy(hostapi::AttributeRecord* record);

} // namespace kestrova
