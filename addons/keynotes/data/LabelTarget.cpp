/*
 * Keeps a label and its element together, each either owned or only pointed to, and finds that
 * pair for a given element. The ownership flags decide whether assignment clones an object or
 * shares its pointer, and whether release deletes it.
 */
#include "data/LabelTarget.h"

#include "data/ElementKeynotes.h"
#include "data/KeynotesLabel.h"
#include "elements/Element.h"
#include "model/Drawing.h"

using namespace kestrova;

namespace keynotes {

// The self-check comes first because release would destroy the objects about to be cloned.
LabelTarget& LabelTarget::operator=(const LabelTarget& other) {
    if (this == &other)
        return *this;
    release();
    label_ = other.label_ && other.ownsLabel_ ? other.label_->clone() : other.label_;
    element_ = other.element_ && other.ownsElement_ ? other.element_->clone() : other.element_;
    ownsLabel_ = other.ownsLabel_;
    ownsElement_ = other.ownsElement_;
    return *this;
}

bool LabelTarget::find(Element& element, Drawing* drawing, LabelTarget& target) {
    target = LabelTarget();
    const ElementLink& link = element.getLink();
    if (link.linkedGuid.isNull()) {
        target = findLabelTarget(element, drawing);
        return target.getElement() != nullptr;
    }
    Drawing* other = link.getLinkedDrawing();
    ElementLink sourceLink;
    if (!other || !other->getElementHeader(link.linkedGuid, &sourceLink, nullptr, nullptr))
        return false;
    Element* source = other->getElement(sourceLink);
    if (!source)
        return false;
    // For a linked element the search runs on its source in the other drawing. The target then
    // takes ownership of source, after the assignment, which would otherwise overwrite it.
    target = findLabelTarget(*source, other);
    target.setElement(source, true);
    return true;
}

// Passing the label already held deletes nothing and only changes the ownership flag.
void LabelTarget::setLabel(KeynotesLabel* label, bool owned) {
    if (ownsLabel_ && label_ != label)
        delete label_;
    label_ = label;
    ownsLabel_ = owned;
}

void LabelTarget::setElement(Element* element, bool owned) {
    if (ownsElement_ && element_ != element)
        delete element_;
    element_ = element;
    ownsElement_ = owned;
}

void LabelTarget::release() {
    // A label that is also the element (an owned keynote label read as both) is deleted once.
    if (ownsLabel_)
        delete label_;
    if (ownsElement_ && element_ != label_)
        delete element_;
    else if (ownsElement_ && !ownsLabel_)
        delete element_;
    label_ = nullptr;
    element_ = nullptr;
    ownsLabel_ = ownsElement_ = false;
}

} // namespace keynotes
