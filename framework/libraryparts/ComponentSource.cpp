#include "libraryparts/ComponentSource.h"

namespace kestrova {

ComponentSource::CreatorTable* ComponentSource::creators = nullptr;
ComponentSource::CreatorTable* ComponentSource::proxyCreators = nullptr;

void ComponentSource::setUpCreators() {
    if (!creators)
        creators = new CreatorTable;
}

void ComponentSource::releaseCreators() {
    delete creators;
    creators = nullptr;
    delete proxyCreators;
    proxyCreators = nullptr;
}

} // namespace kestrova
