// Host::runTransaction, defined with Transaction (the Host is declared in the core).
#include "presets/Transaction.h"
#include "presets/TransactionInPlace.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"

namespace kestrova {

namespace {
struct UndoContext {
    Transaction* transaction;
};

// The body, then the relocking of what it unlocked: on a throw too, so that a failed command leaves no
// element unlocked (the exception goes on to the caller).
std::int32_t runAndRelock(Transaction& t) {
    std::int32_t answer = 0;
    try {
        answer = t.run();
    } catch (...) {
        t.getEditManager().relockElements();
        throw;
    }
    t.getEditManager().relockElements();
    return answer;
}

hostapi::Result runInsideUndoStep(void* context) {
    return runAndRelock(*static_cast<UndoContext*>(context)->transaction);
}

// What every run ends with: the edit manager's layers and reservations put back, then the transaction's
// own finish.
bool endTransaction(Transaction& transaction, bool succeeded, bool threw) {
    if (threw)
        if (Addon* addon = Host::instance().addon)
            addon->handleException();
    transaction.getEditManager().restoreLayers();
    transaction.getEditManager().releaseReservations();
    const bool ok = succeeded && !threw;
    transaction.finish(ok);
    return ok;
}
} // namespace

bool runTransactionInPlace(Transaction& transaction) {
    if (!transaction.canRun())
        return true;
    bool succeeded = false;
    bool threw = false;
    try {
        succeeded = runAndRelock(transaction) == 0;
    } catch (...) {
        threw = true;
    }
    return endTransaction(transaction, succeeded, threw);
}

bool Host::runTransaction(Transaction& transaction) {
    if (!canRunTransaction()) {
        String line = addon ? addon->getProduct().name : String();
        line += " is trying to start a transaction at the wrong time\n";
        debugPrint(line);
        return false;
    }
    if (!transaction.canRun())
        return true;
    if (currentTransaction == 0) {
        ++transactionCounter;
        currentTransaction = transactionCounter;
        transaction.setNumber(transactionCounter);
    }
    bool succeeded = false;
    bool threw = false;
    try {
        if (transaction.getNumber() == 0) {
            succeeded = runAndRelock(transaction) == 0;
        } else {
            UndoContext context{&transaction};
            auto* undo = host::undo();
            const hostapi::Result answer =
                undo ? undo->runUndoable(transaction.getUndoName().getText(), &runInsideUndoStep, &context)
                     : hostapi::err::General;
            succeeded = answer == 0;
            threw = answer == hostapi::err::UndoableThrew;
        }
    } catch (...) {
        threw = true;
    }
    if (currentTransaction == transaction.getNumber())
        currentTransaction = 0;
    return endTransaction(transaction, succeeded, threw);
}

} // namespace kestrova
