#pragma once
// Door: the host's door (type 5), a library part of kind 3 placed in a wall.
#include "elements/Ruzevuv.h"

namespace kestrova {

class Library;

class Door : public WallOpening<5, 3> {
public:
    // A door of the host's door defaults (a zeroed record when there are none), with every memo part
    // of the defaults when withMemo, and their part.
    explicit Door(bool withMemo = false);
    // A door of that part on the host's door defaults.
    explicit Door(const ComponentLink& part);
    // The creator's: the part from the record's part index, in the library of the link's project.
    Door(const hostapi::ElementRecord& record, const ElementLink& link);
    // A door of the named part of the library (the project's when null).
    Door(const String& partName, Library* library);
    Door(const Door& other) = default;
    ~Door() override = default;

    Door* clone() const override { return new Door(*this); }
    // The creator registered for type 5: door records only.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
};

} // namespace kestrova
