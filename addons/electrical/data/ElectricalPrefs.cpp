/*
 * Copies the list of links waiting to be selected and finds the package in the open project, a
 * package of another class counting as none.
 */
#include "data/ElectricalPrefs.h"

#include "Src/Environment/Host.h"
#include "model/Project.h"

namespace electrical {

// Shipping and XMLShipping are virtual bases, which the most derived class has to initialise
// itself; left out, they would be default-constructed instead of copied.
ElectricalPrefs::ElectricalPrefs(const ElectricalPrefs& other)
    : Shipping(other), XMLShipping(other), Package(other), links(other.links) {
    links.reserve(kestrova::ElementLinkList::DefaultCapacity);
    links.sorted = other.links.sorted;
}

ElectricalPrefs* findElectricalPrefs() {
    kestrova::Project* project = kestrova::Host::instance().getProject();
    return project ? dynamic_cast<ElectricalPrefs*>(project->findPackage(ElectricalPrefs::kCode)) : nullptr;
}

} // namespace electrical
