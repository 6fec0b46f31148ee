#pragma once
// Transaction: an undoable edit of the project, named by its undo name, run by Host::runTransaction
// as one host undo step (a transaction started inside another's run joins it).
#include <cstdint>

#include "Src/Environment/String.h"
#include "model/EditManager.h"

namespace kestrova {

class Transaction {
public:
    explicit Transaction(const String& undoName) : undoName(undoName), editManager(true, true) {}
    virtual ~Transaction() = default;

    virtual void setNumber(std::int32_t value) { number = value; }
    virtual bool canRun() { return true; }
    virtual std::int32_t run() = 0; // a host error code, 0 for success
    virtual void finish(bool success) { (void)success; }

    const String& getUndoName() const { return undoName; }
    std::int32_t getNumber() const { return number; }
    EditManager& getEditManager() { return editManager; }

    String undoName;
    std::int32_t number = 0; // 0 = none; set by the Host for an outermost transaction
    EditManager editManager;
};

} // namespace kestrova
