/*
 * Builds storeys from plain values, a host record or a link, and sorts heights against a storey's
 * level and the next one's.
 */
#include "model/Storey.h"

#include "Src/Environment/Host.h"

namespace kestrova {

Storey::Storey(Plan* plan, const String& name, std::int16_t index, double level, double height)
    : Attribute(AttributeLink(index, 0), 0), plan(plan), name(name), index(index), level(level), height(height) {}

// The height comes from the caller, and the host's flag is inverted: 0 gives true.
Storey::Storey(Plan* plan, const hostapi::StoreyRecord& record, double height)
    : Attribute(AttributeLink(record.index, 0), 0), plan(plan),
      name(reinterpret_cast<const unsigned short*>(record.name), unsigned(-1)), index(record.index),
      number(record.number), level(record.level), height(height), flag(record.flag == 0) {}

Storey::Storey(const AttributeLink& link) : Attribute(link, 0), plan(Host::instance().getPlan()), index(link.index) {}

// With level 3, height 2.8 and tolerance 0.01, a z of 2.995 is OnLevel, 4 is Between, 5.8 is
// OnNextLevel and 6 is Above. If the height is within the tolerance, OnLevel wins.
int Storey::classifyLevel(double z, double tolerance) const {
    // Bounds computed as level ± tolerance, so that z given as level + tolerance is on the level.
    const double top = level + height;
    if (z >= level - tolerance && z <= level + tolerance)
        return OnLevel;
    if (z >= top - tolerance && z <= top + tolerance)
        return OnNextLevel;
    if (z < level - tolerance)
        return Below;
    if (z > top + tolerance)
        return Above;
    return Between;
}

} // namespace kestrova
