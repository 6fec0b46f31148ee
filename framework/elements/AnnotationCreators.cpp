#include "elements/AnnotationCreators.h"

#include "elements/Dimension.h"
#include "elements/DraftingLines.h"
#include "elements/Element.h"
#include "elements/Hatch.h"
#include "elements/ImageElement.h"
#include "elements/Label.h"
#include "elements/PlacedDrawing.h"
#include "elements/TextElement.h"

namespace kestrova {

void registerAnnotationCreators() {
    namespace t = hostapi::elemtype;
    // In the registry's table order.
    Element::registerCreator(t::AngleDimension, &AngularDimension::create, false);
    Element::registerCreator(t::Arc, &Circle::create, false);
    Element::registerCreator(t::Circle, &Circle::create, false);
    Element::registerCreator(t::Dimension, &LinearDimension::create, false);
    Element::registerCreator(t::Hatch, &Hatch::create, false);
    Element::registerCreator(t::Hotspot, &Hotspot::create, false);
    Element::registerCreator(t::Label, &Label::create, false);
    Element::registerCreator(t::LevelDimension, &LevelDimension::create, false);
    Element::registerCreator(t::Line, &LineElement::create, false);
    Element::registerCreator(t::Picture, &ImageElement::create, false);
    Element::registerCreator(t::Drawing, &PlacedDrawing::create, false);
    Element::registerCreator(t::PolyLine, &PolyLine::create, false);
    Element::registerCreator(t::RadialDimension, &RadialDimension::create, false);
    Element::registerCreator(t::Spline, &Spline::create, false);
    Element::registerCreator(t::Text, &Text::create, false);
}

} // namespace kestrova
