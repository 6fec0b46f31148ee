/*
 * Fills the element registry with the function that builds an element for each drafting and
 * annotation type code; nothing is created here, since just function pointers are passed.
 */
#include "elements/AnnotationCreators.h"

#include "elements/DraftingLines.h"
#include "elements/Element.h"
#include "elements/Hatch.h"
#include "elements/Label.h"
#include "elements/TextElement.h"

namespace kestrova {

void registerAnnotationCreators() {
    namespace t = hostapi::elemtype;
    // In the registry's table order; the dimension, picture and drawing classes
    // join as they land.
    Element::registerCreator(t::Arc, &Circle::create, false);
    // Shares its creator with the arc code above, so arcs and circles become objects of one class,
    // and the class alone does not tell them apart.
    Element::registerCreator(t::Circle, &Circle::create, false);
    Element::registerCreator(t::Hatch, &Hatch::create, false);
    Element::registerCreator(t::Hotspot, &Hotspot::create, false);
    Element::registerCreator(t::Label, &Label::create, false);
    Element::registerCreator(t::Line, &LineElement::create, false);
    Element::registerCreator(t::PolyLine, &PolyLine::create, false);
    Element::registerCreator(t::Spline, &Spline::create, false);
    Element::registerCreator(t::Text, &Text::create, false);
}

} // namespace kestrova
