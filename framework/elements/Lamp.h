#pragma once
// Lamp: the host's lamp (type 7), an object placed from a library part of kind 5. It is an Object in
// every respect but how it is made and how it reads its host record again.
#include <cstdint>

#include "elements/Object.h"

namespace kestrova {

class Library;

class Lamp : public Object {
public:
    static constexpr std::int16_t TypeCode = 7;

    // A lamp of the host's lamp defaults (a zeroed record when there are none), with their part.
    Lamp();
    // A lamp of that part for the variation, on the host's lamp defaults.
    Lamp(const ComponentLink& part, std::int32_t variation);
    // A lamp of the named part (kind 5) of the library (the project's when null).
    Lamp(const String& partName, Library* library, std::int32_t variation);
    // The creator's: the part from the record's part index (kind 5, the library of the link's project).
    Lamp(const hostapi::ElementRecord& record, const ElementLink& link);
    // The link's lamp from the host, with that part.
    Lamp(const ElementLink& link, const ComponentLink& part);
    Lamp(const Lamp& other) = default;
    ~Lamp() override = default;

    Lamp* clone() const override { return new Lamp(*this); }
    // The creator registered for type 7: lamp records only.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // The host's record again (no memo), its part index the lamp's own part; the part and the sizes stay.
    virtual void reload();
};

} // namespace kestrova
