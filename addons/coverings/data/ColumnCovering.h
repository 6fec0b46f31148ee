#pragma once
// ColumnCovering: the veneer of one host column (variation 'CCCV'). It stands at the column's origin,
// turned like the column, and copies the column's sizes, construction settings and attributes.
#include "data/Covering.h"

namespace coverings {

class ColumnCovering : public Covering {
public:
    static constexpr std::int32_t Variation = kestrova::fourCC("CCCV");

    ColumnCovering() : Covering(Variation) {}
    ColumnCovering(const hostapi::ElementRecord& record, const kestrova::ElementLink& link) : Covering(record, link) {}
    ColumnCovering(const ColumnCovering&) = default;

    ColumnCovering* clone() const override { return new ColumnCovering(*this); }
    std::int16_t getHostType() const override;
    bool placeFromHost(const kestrova::Element& host) override;
    // The column has no outline to write.
    bool setGeometryFromHost(const kestrova::Element&) override { return true; }
    bool setParametersFromHost(const kestrova::Element& host) override;

    // The proxy creator: a column covering for objects of its variation.
    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);
};

} // namespace coverings
