/*
 * Builds, copies and exports an arrow made of a type, a pen and a size. The pen is given as a link
 * of index and type code, and toHostArrow writes the three values to a host record; the extra
 * bytes are copied between objects but not exported.
 */
#include "model/ArrowStyle.h"

#include <algorithm>

namespace kestrova {

ArrowStyle::ArrowStyle(std::int32_t arrowType)
    : Attribute(AttributeLink(), 0), arrowType_(arrowType), pen_(AttributeLink(std::int16_t(1), Pen::TypeCode)) {}

ArrowStyle::ArrowStyle(const hostapi::ArrowRecord& arrow)
    : Attribute(AttributeLink(), 0), arrowType_(arrow.arrowType), pen_(AttributeLink(arrow.arrowPen, Pen::TypeCode)),
      size_(arrow.arrowSize) {}

ArrowStyle::ArrowStyle(const ArrowStyle& other)
    : Attribute(other), record_(other.record_), arrowType_(other.arrowType_), pen_(other.pen_), size_(other.size_) {
    // An array member cannot be copied in the initializer list, so its bytes follow here.
    std::copy(other.extra_, other.extra_ + 3, extra_);
}

ArrowStyle& ArrowStyle::operator=(const ArrowStyle& other) {
    if (this != &other) {
        Attribute::operator=(other);
        record_ = other.record_;
        arrowType_ = other.arrowType_;
        pen_ = other.pen_;
        size_ = other.size_;
        std::copy(other.extra_, other.extra_ + 3, extra_);
    }
    return *this;
}

void ArrowStyle::toHostArrow(hostapi::ArrowRecord& arrow) const {
    arrow.arrowType = arrowType_;
    arrow.arrowPen = pen_.getIndex().index;
    arrow.arrowSize = size_;
}

} // namespace kestrova
