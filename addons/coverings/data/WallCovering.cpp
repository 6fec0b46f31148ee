#include "data/WallCovering.h"

#include "elements/Wall.h"
#include "libraryparts/TypedParameters.h"

namespace coverings {

using namespace kestrova;

namespace {

template <class Kind> Kind* own(ParameterList& list, const char* name) {
    return dynamic_cast<Kind*>(list.findParameter(String(name)));
}

template <class Kind> Kind* sourceOf(const WallCovering* source, const char* name) {
    return source ? own<Kind>(const_cast<WallCovering&>(*source), name) : nullptr;
}

template <class Kind> void zeroEveryValue(Kind& parameter) {
    for (std::uint64_t r = 0; r < parameter.getDim1(); ++r)
        for (std::uint64_t c = 0; c < parameter.getDim2(); ++c)
            parameter.assignValue(0.0, r, c);
}

} // namespace

WallCovering::WallCovering() : Covering(Variation) {
    takeJoinSettingsFrom(nullptr);
}

WallCovering* WallCovering::clone() const {
    auto* copy = new WallCovering(*this);
    copy->takeJoinSettingsFrom(nullptr);
    return copy;
}

bool WallCovering::updateFromHost(const Element&) {
    return false;
}

bool WallCovering::createFromHost(const Element&) {
    return false;
}

std::int16_t WallCovering::getHostType() const {
    return Wall::TypeCode;
}

bool WallCovering::updateFromWall(const Element&) {
    return false;
}

void WallCovering::takeJoinSettingsFrom(const WallCovering* source) {
    if (auto* thick = own<LengthParameter>(*this, "joiningWallThick")) {
        if (auto* from = sourceOf<LengthParameter>(source, "joiningWallThick")) {
            thick->copyFrom(*from, true, true);
        } else {
            if (thick->getDim1() < 2)
                thick->setDim1(2);
            thick->assignValue(0.0, 0, 0);
            thick->assignValue(0.0, 1, 0);
        }
    }
    if (auto* mitres = own<AngleParameter>(*this, "adjust_mitres")) {
        if (auto* from = sourceOf<AngleParameter>(source, "adjust_mitres"))
            mitres->copyFrom(*from, true, true);
        else
            zeroEveryValue(*mitres);
    }
    if (auto* ends = own<LengthParameter>(*this, "offset_ends")) {
        if (auto* from = sourceOf<LengthParameter>(source, "offset_ends"))
            ends->copyFrom(*from, true, true);
        else
            zeroEveryValue(*ends);
    }
    for (const char* name : {"left_offset", "right_offset"})
        if (auto* offset = own<LengthParameter>(*this, name)) {
            auto* from = sourceOf<LengthParameter>(source, name);
            offset->assignValue(from && from->getDim1() > 0 ? from->getValue(0, 0) : 0.0, 0, 0);
        }
}

Element* WallCovering::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode && std::int32_t(record.header.variationID) == Variation
               ? new WallCovering(record, link)
               : nullptr;
}

} // namespace coverings
