#pragma once
// Attribute: a host attribute (layer, pen, fill, line type, material, composite, profile, ...), the
// abstract base of the typed attribute classes. Each kind holds its own copy of the host record and
// loads it from its attribute database on first need. The process-wide table of attribute-wrapper
// creators by host attribute type lives here.
#include <cstdint>
#include <map>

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
    // The add-on data kept with the attribute; the caller owns the block (null without).
    virtual MemoryBlock* loadData(std::int32_t* version = nullptr, std::int32_t* platform = nullptr) const;
    virtual void setLink(const AttributeLink& other);
    virtual void reset();
    virtual void setFlags(std::uint16_t flags);
    virtual void setName(const String& name);
    virtual hostapi::AttributeRecord* makeRecordCopy() const = 0;
    virtual void* getRecordMemo() const = 0;
    virtual const hostapi::AttributeRecord& getRecord() const = 0;
    virtual hostapi::AttributeRecord& editRecord() = 0;

    bool isSameIndex(const Attribute& other) const { return getIndex().index == other.getIndex().index; }
    bool isLessByIndex(const Attribute& other) const { return getIndex().index < other.getIndex().index; }

    using Creator = Attribute* (*)(std::int16_t index);
    using CreatorTable = std::map<std::int32_t, Creator>;

    // Made once by registerFrameworkFactories, released by releaseFrameworkFactories. Setting up
    // also registers the kinds built so far with the attribute database (Specification).
    static void setUpCreators();
    static void releaseCreators();
    static CreatorTable* getCreators() { return creators; }
    static CreatorTable* getProxyCreators() { return proxyCreators; }

protected:
    AttributeLink link;

private:
    static CreatorTable* creators;
    static CreatorTable* proxyCreators;
};

} // namespace kestrova
