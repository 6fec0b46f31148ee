// The element base's 3D half: its Element3D, the model's box and the model's surface area. They sit
// with the body model in the library-part layer; the element layer reaches the box through
// Element::modelBounds, which Library::installProjectHooks sets.
#include "elements/Element.h"
#include "geometry/CadPolygon.h"
#include "geometry/Leveller.h"
#include "libraryparts/Element3D.h"
#include "libraryparts/Library.h"
#include "model/Model.h"

namespace kestrova {

std::shared_ptr<Element3D> Element::makeElement3D() const {
    auto model = std::make_shared<Element3D>(link, nullptr);
    return model->isEmpty() ? nullptr : model;
}

std::shared_ptr<Element3D> Element::getElement3D() const {
    if (!element3DMade) {
        element3D = makeElement3D();
        element3DMade = true;
    }
    return element3D;
}

double Element::getModelSurfaceArea() const {
    const std::shared_ptr<Element3D> model = getElement3D();
    if (!model)
        return 0.0;
    double area = 0.0;
    for (int b = 0, bodies = model->getBodyCount(); b < bodies; ++b) {
        const Body body = model->getBody(b);
        for (int f = 0, faces = body.getFaceCount(); f < faces; ++f) {
            CadPolygon polygon;
            body.getFacePolygon(f, polygon);
            Leveller(body.getFace(f).getNormal(), 0.0, 0.00001).levelPolygon(polygon);
            area += polygon.getArea(true, false);
        }
    }
    return area;
}

void installElementModelBounds() {
    Model::element3DMaker() = [](const Element3DLink& link, const ModelerAPI::Model& model) {
        return std::make_shared<Element3D>(link, model);
    };
    Element::modelBounds = [](const Element& element) -> Cube* {
        const std::shared_ptr<Element3D> model = element.getElement3D();
        return model ? model->getBounds() : nullptr;
    };
}

} // namespace kestrova
