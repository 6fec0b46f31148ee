#pragma once
// ComponentLink: names one library part by part type, index in the host library (from 1; 0 none) and
// library. FamilyGuid: a library part's family identifier text, two braced GUIDs joined by a minus
// sign; the host answers descent and comparison.
#include <cstdint>

#include "Src/Environment/String.h"
#include "hostapi/LibraryParts.h"

namespace kestrova {

class Library;

class FamilyGuid : public String {
public:
    using String::String;
    FamilyGuid() = default;
    FamilyGuid(const String& text) : String(text) {}
    ~FamilyGuid() override = default;

    bool isValid() const { return !isEmpty(); }
    // Whether this family descends from the given one (the host's 'CLPS').
    bool isSubtypeOf(const FamilyGuid& family) const;
    // The host's comparison ('COMP'): 1 success, 0 different families (0x810600D1), 2 a descendant
    // (0x810600D2), 4 any other error.
    int compare(const FamilyGuid& other) const;
};

class ComponentLink {
public:
    ComponentLink() = default;
    // Type and index from the record; the library given, or the host's when the index is not 0.
    ComponentLink(const hostapi::LibPart& record, Library* library);
    ComponentLink(std::int32_t index, std::int32_t type, Library* library);
    // Finds the part by name (findByName) or by family identifier (findByGuid) in the given library or
    // the host's; the type becomes the one the search reports, or stays when it reports 0.
    ComponentLink(const String& name, std::int32_t type, Library* library);
    ComponentLink(const FamilyGuid& family, std::int32_t type, Library* library);
    ComponentLink(const ComponentLink&) = default;
    ComponentLink& operator=(const ComponentLink&) = default;
    virtual ~ComponentLink() = default;

    // Type and index from a record, no library.
    void initialise(const hostapi::LibPart& record);

    bool operator==(const ComponentLink& other) const {
        return index == other.index && type == other.type && library == other.library;
    }
    bool operator!=(const ComponentLink& other) const { return !(*this == other); }
    bool isValid() const { return index != 0; }

    std::int32_t type = 0;
    std::int32_t index = 0;
    Library* library = nullptr; // not owned
};

} // namespace kestrova
