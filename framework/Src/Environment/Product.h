#pragma once
// The add-on's product record, owned by the product's add-on object; the framework reads its name.
#include "Src/Environment/String.h"

namespace kestrova {

struct Product {
    String name; // the display name, STRS 32527 item 1 ("Kestrova Vurovuza")
};

} // namespace kestrova
