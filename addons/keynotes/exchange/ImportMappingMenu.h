#pragma once
// ImportMappingMenu: the pop-up of the keynote value a table column carries (the mapping types, and
// with its flag a separator and "Unused").
#include "data/Configuration.h"

#include "interface/PopupMenu.h"

namespace keynotes {

class ImportMappingMenu : public kestrova::PopupMenu {
public:
    ImportMappingMenu(const kestrova::ControlLink& link, bool withUnused);
    ImportMappingMenu(const ImportMappingMenu&) = default;
    kestrova::DialogControl* clone() const override { return new ImportMappingMenu(*this); }

    // The types' texts with the types as values; the item of the type selected, else the first.
    void fill(Mapping::Type selected);
    // The type of the selected item (the first type when none is).
    Mapping::Type getType() const;

private:
    bool withUnused_;
};

} // namespace keynotes
