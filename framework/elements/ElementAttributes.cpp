// The base element's attributes by part code: empty answers, nothing set.
#include "elements/Element.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/LineStyle.h"
#include "model/Pen.h"

namespace kestrova {

Pen Element::getPen(int) const {
    return Pen(AttributeLink(AttributeIndex(0), Pen::TypeCode));
}

LineStyle Element::getLineStyle(int) const {
    return LineStyle(AttributeLink(AttributeIndex(0), LineStyle::TypeCode));
}

Finish Element::getFinish(int) const {
    return Finish(std::int32_t(0));
}

Fill* Element::getFill(int) const {
    return nullptr;
}

std::int16_t Element::setPen(const Pen& pen, int) {
    return pen.getIndex().index;
}

void Element::setFill(const Fill&, int) {}

std::int16_t Element::setLineStyle(const LineStyle& style, int) {
    return style.getIndex().index;
}

std::int32_t Element::setFinish(const Finish& finish, int) {
    const AttributeIndex index = finish.getIndex();
    return std::int32_t(std::uint16_t(index.index)) | (std::int32_t(index.flag) << 16);
}

} // namespace kestrova
