#pragma once
// The stand-in's body rules, which play the 3D scripts of library parts (the stand-in has no GDL
// interpreter): a rule makes a placed element's bodies from its record and parameters. Model3D keeps
// the rules by part name or family; a part's text form and a project file may name one ("box").
#include <functional>
#include <string>
#include <vector>

#include "hostapi/Elements.h"
#include "standin/LibraryParts.h"
#include "standin/Model3D.h"

namespace standin {

// The rules by the names part texts and project files give them: "box"; null for any other name.
BodyRule namedBodyRule(const std::string& name);

// "box": a timber member. The box [xOffset, xOffset + length] x [yOffset, yOffset + profWide] x
// [zOffset, zOffset + profDeep] in the member's own coordinates (the record's A, B and height without
// the sizes, offsets 0 when missing), clipped by its recorded cuts, placed by the member's matrix: the
// stored swivel about x, the incline about y, x negated when mirrored, the record's angle about z, then
// moved to the position.
std::vector<Body3D> timberBox(const hostapi::ElementRecord& record, const std::vector<PartParameter>& parameters,
                              double storeyLevel);

} // namespace standin
