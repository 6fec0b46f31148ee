#pragma once
// Specification: the project's attribute database. It makes attribute objects from host records
// through creators registered per attribute type; it keeps no cache, so every query goes to the host.
#include <cstdint>
#include <string>

#include "hostapi/Attributes.h"
#include "model/AttributeLink.h"

namespace kestrova {

class Attribute;
class String;

// The attribute area of the host, null before the service table arrives.
namespace host {
hostapi::AttributeServices* attributes();
}

// A name as the host's attribute header holds it: at most 255 bytes of whole UTF-8 characters.
std::string limitedName(const String& name);

class Specification {
public:
    using Creator = Attribute* (*)(const hostapi::AttributeRecord& record, const AttributeLink& link);

    explicit Specification(std::int32_t tag = 0) : tag_(tag) {}
    virtual ~Specification() = default;
    // Drops what it built from the host's state (nothing yet: it keeps no cache).
    virtual void reset() {}

    // The current project's attribute database (Host::getSpecification).
    static Specification* ofCurrentProject();

    // The attribute of a link, made from the host record by the creators; null when the host has no
    // such attribute or no creator takes its type. The caller owns it.
    virtual Attribute* makeAttribute(const AttributeLink& link);
    // The count of attributes of a type (0: all types).
    virtual AttributeIndex getCount(std::uint8_t type);
    virtual std::int32_t getLastError() const { return lastError_; }

    // The creator tables: main (the framework's kinds) and extra (added by products, tried first).
    static void registerAttributeCreators();
    static void releaseCreators();
    static void registerCreator(std::uint8_t type, Creator creator);

private:
    std::int32_t tag_ = 0;
    std::int32_t lastError_ = 0;
};

} // namespace kestrova
