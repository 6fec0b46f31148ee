#include "data/ElectricalPrefs.h"

namespace electrical {

ElectricalPrefs::ElectricalPrefs(const ElectricalPrefs& other)
    : Shipping(other), XMLShipping(other), Package(other), links(other.links) {
    links.reserve(kestrova::ElementLinkList::DefaultCapacity);
    links.sorted = other.links.sorted;
}

} // namespace electrical
