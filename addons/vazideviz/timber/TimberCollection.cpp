/*
 * Sorts objects in up to two passes. The first takes those that already are timbers and those that
 * become one when read again after their identifier is stored; the optional second reads the
 * remainder again after an upgrade transaction.
 */
#include "timber/TimberCollection.h"

#include "timber/ProfileUpgrade.h"
#include "timber/TimberDatabase.h"

#include "Src/Environment/Host.h"
#include "elements/Object.h"
#include "model/Views.h"

namespace halvenk {

void collectTimbers(Drawing& drawing, std::vector<std::unique_ptr<Object>>& objects, ElementSelection<Crafted>& timbers,
                    bool upgrade) {
    for (auto entry = objects.begin(); entry != objects.end();) {
        if (dynamic_cast<Crafted*>(entry->get())) {
            // Released before the erase, which would otherwise delete the object now going to the
            // timbers.
            Object* object = entry->release();
            entry = objects.erase(entry);
            timbers.offer(object);
            continue;
        }
        String id;
        if (!storeIdentifier(**entry, id)) {
            ++entry;
            continue;
        }
        Element* fetched = drawing.getElement((*entry)->getLink());
        if (fetched && timbers.offer(fetched)) {
            entry = objects.erase(entry);
            continue;
        }
        // An element that offer did not take still belongs to this function.
        delete fetched;
        ++entry;
    }
    if (!upgrade || objects.empty())
        return;

    ObjectUpgradeTransaction upgrading(&drawing, &objects);
    Host::instance().runTransaction(upgrading);
    // A section is rebuilt before the lookup below, so that its images reflect the upgraded
    // objects.
    auto* cutPlane = dynamic_cast<CutPlane*>(&drawing);
    if (cutPlane)
        drawing.rebuild(true);
    for (const std::unique_ptr<Object>& object : objects) {
        const ElementLink link =
            cutPlane ? CutPlane::findSectionElement(drawing, object->getLink()) : object->getLink();
        Element* fetched = drawing.getElement(link);
        if (!fetched || !timbers.offer(fetched))
            delete fetched;
    }
}

} // namespace halvenk
