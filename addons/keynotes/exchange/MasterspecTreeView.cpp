/*
 * Fills a tree control with Masterspec projects and leads the selected item back to its
 * specification GUID. setSpecifications sorts the caller's list, appends a group item whenever the
 * status changes and a project item below it, and records each project item's host id in
 * specifications_. getSelectedSpecification looks the selection up in that map, so the map and the
 * tree items have to be rebuilt together.
 */
#include "exchange/MasterspecTreeView.h"

#include "exchange/masterdata/MasterDataRecords.h"

#include "Src/Environment/Host.h"

#include <algorithm>

namespace keynotes {
namespace {

using kestrova::Host;
using kestrova::String;
using masterspec::Specification;

constexpr int kTitles = 32520, kRootText = 16;
constexpr int kStatusTexts = 32536;

// By project name; when either has none, by reference when both have one, else by specification name.
bool precedesByName(const Specification& a, const Specification& b) {
    if (!a.projectName.isEmpty() && !b.projectName.isEmpty())
        return a.projectName < b.projectName;
    if (!a.projectRef.isEmpty() && !b.projectRef.isEmpty())
        return a.projectRef < b.projectRef;
    return a.specificationName < b.specificationName;
}

// By status, then the later update first, then the later creation first.
bool precedesByStatus(const Specification& a, const Specification& b) {
    if (a.getStatus() != b.getStatus())
        return a.getStatus() < b.getStatus();
    if (a.dateUpdated != b.dateUpdated)
        return a.dateUpdated > b.dateUpdated;
    return a.dateCreated > b.dateCreated;
}

} // namespace

void MasterspecTreeView::setSpecifications(masterspec::SpecificationList& list, const String& filter) {
    specifications_.clear();
    enableDraw(false);
    clear();
    const String lowerFilter = filter.toLower();
    Node* root = getRoot();
    // Drawing was switched off above, so this early way out has to switch it on again.
    if (!root) {
        enableDraw(true);
        return;
    }
    std::vector<Specification>& specifications = list.specifications;
    if (!specifications.empty()) {
        // Two stable passes make one order: projects equal in status and both dates keep the name
        // order of the first pass, so the passes cannot be swapped.
        std::stable_sort(specifications.begin(), specifications.end(), &precedesByName);
        std::stable_sort(specifications.begin(), specifications.end(), &precedesByStatus);
        root->setText(Host::instance().getResourceString(kTitles, kRootText));
        iterator group = end();
        int groupStatus = -1;
        for (const Specification& specification : specifications) {
            if (!specification.specGuid.isValid())
                continue;
            String text = specification.projectName;
            if (!specification.specificationName.isEmpty()) {
                text += " (";
                text += specification.specificationName;
                text += ")";
            }
            // The filter is matched against the whole shown text: project "School" with
            // specification "Phase 1" reads "School (Phase 1)" and is found by "PHASE", as both
            // sides are lowered.
            if (!lowerFilter.isEmpty() && text.toLower().find(lowerFilter) < 0)
                continue;
            const int status = specification.getStatus();
            // A group is made only once a project has passed the filter, so a status whose
            // projects are all filtered out gets no heading. A group that could not be appended is
            // tried again at the next project.
            if (group.atEnd() || status != groupStatus) {
                group = root->appendChild();
                if (group.atEnd())
                    continue;
                group->setText(Host::instance().getResourceString(kStatusTexts, status + 1));
                groupStatus = status;
            }
            iterator item = group->appendChild();
            if (item.atEnd())
                continue;
            item->setText(text);
            specifications_[item->getTreeItem()] = specification.specGuid;
        }
    }
    expandAll(iteratorAt(root->getTreeItem()));
    root->select(true);
    enableDraw(true);
    redraw();
}

kestrova::Guid MasterspecTreeView::getSelectedSpecification() const {
    const const_iterator first = begin(2);
    if (first.atEnd())
        return kestrova::Guid();
    // The root and the status groups are not entered in the map, so they end in the null GUID.
    const auto found = specifications_.find(first->getTreeItem());
    return found == specifications_.end() ? kestrova::Guid() : found->second;
}

} // namespace keynotes
