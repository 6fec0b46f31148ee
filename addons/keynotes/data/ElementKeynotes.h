#pragma once
// The keynotes of placed elements: an element paired with its keynote label, and the one list of
// keynotes that applies to an element or to every selected element of a drawing, gathered from the
// label's stored keys and from the keynotes linked to the element's attributes.
#include "data/AttributeNotes.h"
#include "data/LabelTarget.h"

namespace kestrova {
class Drawing;
class Element;
class ElementLink;
} // namespace kestrova

namespace keynotes {

// A keynote label gives itself (not owned) and its first related element read from the drawing
// (owned); any other element gives the first keynote label among its related elements (owned) and
// itself (not owned). Related elements are tried in the host's order.
LabelTarget findLabelTarget(kestrova::Element& element, kestrova::Drawing* drawing);

// Merges the element's keynotes into the output (with update, without accept, sorted merge) and gives
// the target found on the way (LabelTarget::find); an empty target collects nothing. A label gives its stored keys; the
// keys of the target element's attributes join them marked attribute and hidden, without changing
// keys the label already has. An element without a label contributes its attribute keys only with
// withAttributes. The index, when given, answers the attribute look-ups of a longer walk.
LabelTarget collectElementKeynotes(kestrova::Element& element, KeynoteList& output, kestrova::Drawing* drawing,
                                   bool withAttributes, const AttributeNotesDatabase::LinkIndex* index = nullptr);

// The keynotes of the element of the link, or without one of every selected element of the drawing
// in selection order, always with attributes.
void collectSelectedKeynotes(KeynoteList& output, kestrova::Drawing* drawing,
                             const kestrova::ElementLink* link = nullptr);

} // namespace keynotes
