#include "elements/Memo.h"

#include "Src/Environment/Memory.h"

namespace kestrova {

char** MemoStore::getParams() const {
    throw MemoryError();
}

char*** MemoStore::getParamsTarget() {
    throw MemoryError();
}

bool Memo::load(std::uint64_t mask) {
    if (!loaded || !isValid()) {
        MemoStore* store = nullptr;
        try {
            fetch(mask, store);
        } catch (...) {
            delete store;
            throw;
        }
        delete store;
    }
    return loaded && isValid();
}

} // namespace kestrova
