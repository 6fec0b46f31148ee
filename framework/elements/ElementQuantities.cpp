#include "elements/ElementQuantities.h"

#include "model/ElementAreas.h"
#include "model/ElementLink.h"

namespace kestrova {

bool ElementQuantities::query(const ElementLink& link) {
    elementValues = hostapi::ElementQuantity{};
    hostapi::QuantityParameters parameters;
    parameters.minOpeningSize = 1e-5;
    composites.clear();
    hostapi::ElementServices* services = host::elements();
    return services &&
           services->getQuantities(link.getGuid().getRecord(), parameters, request, mask) == hostapi::err::NoError;
}

} // namespace kestrova
