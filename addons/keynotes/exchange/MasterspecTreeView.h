#pragma once
// MasterspecTreeView: the Masterspec projects of a specification list in a tree, grouped by status
// ("Being Edited", "Complete", "Archived") below the root "Masterspec" and filtered by a search text; the
// chosen project's specification GUID is read back from the selected item.
#include "interface/TreeViewControl.h"

#include "Src/Environment/Guid.h"

#include <map>

namespace masterspec {
class SpecificationList;
}

namespace keynotes {

class MasterspecTreeView : public kestrova::TreeViewControl {
public:
    explicit MasterspecTreeView(const kestrova::ControlLink& link) : TreeViewControl(link) {}
    MasterspecTreeView(const MasterspecTreeView&) = default;
    ~MasterspecTreeView() override = default;
    kestrova::DialogControl* clone() const override { return new MasterspecTreeView(*this); }

    // Rebuilds the tree: the list's specifications are sorted in place (status, then newest update, then
    // newest creation, then name), those whose text holds the filter (either case) are shown, every item
    // is expanded and the root selected.
    void setSpecifications(masterspec::SpecificationList& list, const kestrova::String& filter);
    // The GUID of the Masterspec project of the selected item; null for none, the root or a status group.
    kestrova::Guid getSelectedSpecification() const;

private:
    std::map<std::int32_t, kestrova::Guid> specifications_; // host tree item id to SpecGUID
};

} // namespace keynotes
