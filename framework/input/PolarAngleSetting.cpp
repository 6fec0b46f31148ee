/*
 * Overrides cloning so that copyOf is given the object as a PolarAngleSetting.
 */
#include "input/PolarAngleSetting.h"

namespace kestrova {

Setting* PolarAngleSetting::clone() const {
    return copyOf(*this);
}

} // namespace kestrova
