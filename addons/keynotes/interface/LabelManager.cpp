/*
 * Gathers the edits and deletions the host reports between the start and end of a series, then
 * carries them over to related keynote labels when the series ends. handleElementEvent fills two
 * lists that exist only during a series, so an edit or deletion reported outside one is ignored.
 * At the end the edit list runs first, then the delete list. Both passes work alike: they sort the
 * Guids of the batch, ask the drawing for each element's related elements, pass over those in the
 * batch, and change a keynote label only once the edit manager has made it editable.
 */
#include "interface/LabelManager.h"

#include <algorithm>

#include "data/KeynotesLabel.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/GroupSuspension.h"
#include "Src/Environment/Host.h"
#include "elements/DatabaseEvent.h"
#include "elements/Label.h"
#include "elements/Wall.h"
#include "model/Drawing.h"
#include "model/EditManager.h"
#include "model/Transformation.h"

namespace keynotes {

using namespace kestrova;

namespace {

// Goes by the type code in the link, so it holds for other labels too, not just keynote labels.
bool isLabel(const ElementLink& link) {
    return link.getTypeID().elementType == Label::TypeCode;
}

// The element of a related link when it is a keynote label: only those follow their elements, so an
// element some other add-on relates stays where it is. Moving or deleting it needs no memo parts.
std::unique_ptr<Element> keynoteLabelOf(Drawing& drawing, const ElementLink& link) {
    std::unique_ptr<Element> element(drawing.getElementRecord(link));
    // The cast also gives null for a null record, so an element that can't be read ends here as
    // well.
    if (!dynamic_cast<KeynotesLabel*>(element.get()))
        return nullptr;
    return element;
}

// The vector must already be sorted; on an unsorted one the binary search can miss a Guid that is
// there.
bool listed(const std::vector<Guid>& sorted, const Guid& guid) {
    return std::binary_search(sorted.begin(), sorted.end(), guid);
}

} // namespace

bool LabelManager::handleElementEvent(DatabaseEvent& event) {
    Addon* addon = Host::instance().addon;
    // This comes before the switch, so series starts and ends are passed over too while changes
    // are being received.
    if (addon && addon->isReceivingChanges())
        return false;
    switch (event.getCode()) {
    case hostapi::elemnotify::BeginSeries:
        // A fresh pair of lists drops whatever an earlier series left without reaching its end.
        groups_ = std::make_unique<EditGroupList>();
        deleted_ = std::make_unique<DeleteList>();
        break;
    case hostapi::elemnotify::Edited:
        // An edit that carries no transformation leaves nothing to apply and is not recorded.
        if (groups_)
            if (auto* edit = dynamic_cast<ElementEditEvent*>(&event))
                if (std::unique_ptr<Transformation> transformation{edit->getTransformation()})
                    groups_->add(std::move(transformation), event.getElement());
        break;
    case hostapi::elemnotify::Deleted:
        if (deleted_)
            deleted_->push_back(new ElementLink(event.getElement()));
        break;
    case hostapi::elemnotify::EndSeries:
        // Both lists are made and reset together, so testing groups_ also covers the use of
        // deleted_.
        if (groups_ && (!groups_->empty() || !deleted_->empty())) {
            // The libraries stay as they are meanwhile: one family check per label part.
            const KeynotesLabel::FamilyCheckScope familyChecks;
            const GroupSuspension groups;
            groups_->moveRelatedLabels();
            deleted_->deleteRelatedLabels();
        }
        groups_.reset();
        deleted_.reset();
        break;
    default:
        break;
    }
    return false;
}

void LabelManager::EditGroupList::add(std::unique_ptr<Transformation> transformation, const ElementLink& link) {
    // Edits of A by T1, B by T2 and C by T1 give two groups: T1 with A and C, T2 with B.
    auto group = std::find_if(groups_.begin(), groups_.end(),
                              [&](const EditGroup& g) { return g.transformation->isEqual(*transformation); });
    if (group == groups_.end()) {
        groups_.push_back(EditGroup{std::shared_ptr<Transformation>(std::move(transformation)),
                                    std::make_shared<ElementLinkList>(ElementLinkList::DefaultCapacity)});
        // push_back may move the vector's storage, so the iterator has to be taken again.
        group = groups_.end() - 1;
    }
    group->links->push_back(new ElementLink(link));
}

void LabelManager::EditGroupList::moveRelatedLabels() {
    // Every element of the batch was moved by the host already: a set of their Guids keeps them from
    // being moved twice without comparing each related element with every link.
    std::vector<Guid> edited;
    for (const EditGroup& group : groups_)
        for (const ElementLink* link : *group.links)
            if (link)
                edited.push_back(link->getGuid());
    std::sort(edited.begin(), edited.end());

    EditManager editor(false, true);
    for (const EditGroup& group : groups_) {
        for (const ElementLink* link : *group.links) {
            Drawing* drawing = link ? link->getDrawing() : nullptr;
            if (!drawing)
                continue;
            // Labels of doors and windows are related to the opening, not to the wall, so they are
            // looked up through each opening. Testing the link's type first loads only walls.
            if (link->getTypeID().elementType == Wall::TypeCode) {
                std::unique_ptr<Element> element(drawing->getElement(*link));
                if (auto* wall = dynamic_cast<Wall*>(element.get())) {
                    ElementLinkList openings;
                    wall->getWindows(openings);
                    wall->getDoors(openings);
                    for (const ElementLink* opening : openings)
                        if (opening)
                            moveLabelsOf(*drawing, *opening, *group.transformation, editor, edited);
                }
            }
            moveLabelsOf(*drawing, *link, *group.transformation, editor, edited);
        }
    }
    editor.finish(false);
    groups_.clear();
}

void LabelManager::EditGroupList::moveLabelsOf(Drawing& drawing, const ElementLink& link,
                                               const Transformation& transformation, EditManager& editor,
                                               const std::vector<Guid>& edited) {
    // A moved label does not drag along labels related to it.
    if (isLabel(link))
        return;
    ElementLinkList related;
    if (drawing.addRelatedElements(link, related) <= 0)
        return;
    for (const ElementLink* other : related) {
        if (!other || listed(edited, other->getGuid()))
            continue;
        std::unique_ptr<Element> label = keynoteLabelOf(drawing, *other);
        // The keynote test comes first, so other elements are never made editable; a refused label
        // stays put and the loop goes on.
        if (!label || !editor.makeEditable(*label, true, true, true))
            continue;
        ElementLinkList one(1);
        one.push_back(new ElementLink(*other));
        drawing.copyWithTransformation(one, transformation);
    }
}

void LabelManager::DeleteList::deleteRelatedLabels() {
    std::vector<Guid> deleted;
    for (const ElementLink* link : *this)
        if (link)
            deleted.push_back(link->getGuid());
    std::sort(deleted.begin(), deleted.end());

    EditManager editor(false, true);
    for (const ElementLink* link : *this) {
        // A deleted label does not take related labels with it.
        if (!link || isLabel(*link))
            continue;
        Drawing* drawing = link->getDrawing();
        if (!drawing)
            continue;
        ElementLinkList related;
        if (drawing->addRelatedElements(*link, related) <= 0)
            continue;
        for (const ElementLink* other : related) {
            if (!other || listed(deleted, other->getGuid()))
                continue;
            std::unique_ptr<Element> label = keynoteLabelOf(*drawing, *other);
            if (label && editor.makeEditable(*label, true, true, true))
                drawing->deleteElement(*other);
        }
    }
    // One manager serves the whole list, so it is finished only after the last label.
    editor.finish(false);
    deleteAll();
}

} // namespace keynotes
