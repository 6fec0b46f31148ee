#pragma once
// ElementQuantities: one host quantities request: the records the host fills, the mask of the members
// wanted and the call. Each quantity an element reports is one request marking one member; nothing is
// cached. A copy's request points at the copy's own records.
#include <vector>

#include "hostapi/Elements.h"

namespace kestrova {

class ElementLink;

class ElementQuantities {
public:
    ElementQuantities() { aim(); }
    ElementQuantities(const ElementQuantities& other)
        : composites(other.composites), elementValues(other.elementValues), mask(other.mask) {
        aim();
    }
    ElementQuantities& operator=(const ElementQuantities& other) {
        composites = other.composites;
        elementValues = other.elementValues;
        mask = other.mask;
        aim();
        return *this;
    }

    unsigned char* elementMask() { return mask.elements; }
    unsigned char* compositeMask() { return mask.composites; }
    // Marks a member by its first mask byte.
    static void requestMember(unsigned char& maskByte) { maskByte = 0xFF; }
    // Asks the host for the marked members of the link's element (minimum opening size 1e-5); true
    // when the host answered 0. On a host error the records stay zero.
    bool query(const ElementLink& link);

    const hostapi::ElementQuantity& getElementValues() const { return elementValues; }
    const std::vector<hostapi::CompositeQuantity>& getComposites() const { return composites; }
    hostapi::QuantitiesRequest& getRequest() { return request; }

private:
    void aim() {
        request = hostapi::QuantitiesRequest{};
        request.elements = &elementValues;
        request.composites = &composites;
    }

    hostapi::QuantitiesRequest request;
    std::vector<hostapi::CompositeQuantity> composites;
    hostapi::ElementQuantity elementValues;
    hostapi::QuantitiesMask mask;
};

} // namespace kestrova
