/*
 * Builds one keynote list from two sources, the keys stored in a label and the notes linked to an
 * element's attributes. collectSelectedKeynotes picks the elements and calls
 * collectElementKeynotes for each, and every call merges into the same output, so results add up
 * and earlier entries are not cleared. The returned LabelTarget tells which label and element were
 * used.
 */
#include "data/ElementKeynotes.h"

#include "data/KeynotesLabel.h"
#include "data/LabelAttachment.h"
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"

#include <memory>
#include <optional>

using namespace kestrova;

namespace keynotes {

LabelTarget findLabelTarget(Element& element, Drawing* drawing) {
    LabelTarget target;
    ElementLinkList related;
    element.getRelatedElements(related);
    if (auto* label = dynamic_cast<KeynotesLabel*>(&element)) {
        target.setLabel(label, false);
        // Only the first related element is tried. Without a drawing or a first link the target
        // holds the label alone.
        if (drawing && !related.empty() && related[0])
            target.setElement(drawing->getElement(*related[0]), true);
        return target;
    }
    for (std::size_t i = 0; drawing && i < related.size(); ++i) {
        if (!related[i])
            continue;
        // Each element read here is owned by the pointer and freed at the end of its turn unless
        // it is a label. A label is released first because the target takes over its ownership;
        // otherwise it would be deleted twice.
        std::unique_ptr<Element> other(drawing->getElement(*related[i]));
        if (auto* label = dynamic_cast<KeynotesLabel*>(other.get())) {
            other.release();
            target.setLabel(label, true);
            break;
        }
    }
    target.setElement(&element, false);
    return target;
}

LabelTarget collectElementKeynotes(Element& element, KeynoteList& output, Drawing* drawing, bool withAttributes,
                                   const AttributeNotesDatabase::LinkIndex* index) {
    LabelTarget target;
    LabelTarget::find(element, drawing, target);
    // An element without a label stops here when attributes are not wanted, leaving the output
    // untouched. A label without an element goes on with its stored keys.
    if (!target.getLabel() && !(target.getElement() && withAttributes))
        return target;

    KeynoteList working;
    if (KeynotesLabel* label = target.getLabel()) {
        LabelAttachment attachment;
        LabelAttachment::read(attachment, *label);
        working = attachment.getKeys();
    }
    if (Element* described = target.getElement()) {
        if (const AttributeNotesDatabase* notes = findProjectAttributeNotes()) {
            KeynoteList attributeKeys;
            notes->collectNotes(*described, attributeKeys, index);
            // The flags are set on the separate list before the merge, so the label's own keys do
            // not receive them.
            attributeKeys.setAttributeFlag(true);
            attributeKeys.setHiddenFlag(true);
            working.merge(attributeKeys, false, true, false);
        }
    }
    output.merge(working, true, false, true);
    return target;
}

void collectSelectedKeynotes(KeynoteList& output, Drawing* drawing, const ElementLink* link) {
    if (!drawing)
        return;
    // The database does not change during the walk: one index serves every element.
    std::optional<AttributeNotesDatabase::LinkIndex> index;
    if (const AttributeNotesDatabase* notes = findProjectAttributeNotes())
        index.emplace(*notes);
    // The pointer refers into the optional above, which lives until the function returns. It is
    // null without a notes database.
    const AttributeNotesDatabase::LinkIndex* lookUp = index ? &*index : nullptr;
    // A given link replaces the selection: if its element cannot be read, nothing is added and the
    // selected elements are not tried instead.
    if (link) {
        if (const std::unique_ptr<Element> element(drawing->getElement(*link)); element)
            collectElementKeynotes(*element, output, drawing, true, lookUp);
        return;
    }
    for (Drawing::iterator it = drawing->makeIterator(Drawing::Filter(true, false), false); it.get(); it.advance(true))
        collectElementKeynotes(it.getCurrent(), output, drawing, true, lookUp);
}

} // namespace keynotes
