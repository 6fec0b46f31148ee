#include "elements/Memo.h"

#include <memory>

namespace kestrova {

[[gnu::hot]] bool Memo::load(std::uint64_t mask) {
    if (!loaded || !isValid()) {
        MemoStore* store = nullptr;
        fetch(mask, store);
        delete store;
    }
    return loaded && isValid();
}

} // namespace kestrova
