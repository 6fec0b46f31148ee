#include "model/EditManager.h"

#include "Src/Environment/Host.h"

namespace kestrova {

EditManager::EditManager(bool teamwork, bool unlock) : unlockElements(unlock) {
    Host& host = Host::instance();
    startDrawing = host.getCurrentDrawing();
    // Team work needs a shared, connected project, which the project model does not know yet.
    (void)teamwork;
    useTeamwork = false;
}

EditManager::EditManager(const EditManager& other) = default;
EditManager::~EditManager() = default;

void EditManager::finish(bool returnToStart) {
    relockElements();
    restoreLayers();
    if (returnToStart && startDrawing)
        returnToDatabase();
    releaseReservations();
}

// The element and layer lists fill as elements are made editable (with the element model).
void EditManager::relockElements() {}
void EditManager::restoreLayers() {}

void EditManager::returnToDatabase() {
    Host& host = Host::instance();
    host.activateDatabase(startDrawing);
    host.activateDrawing(startDrawing);
}

void EditManager::releaseReservations() {}

} // namespace kestrova
