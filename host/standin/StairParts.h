#pragma once
// The fixture behaviours of the stairs add-on's parts, which the stand-in runs at 'GPAR' in place of
// the parts' scripts (the stand-in runs no GDL): the stair part computes its railing sides, its total
// rise and its break heights from its leg arrays; the railing part keeps what it is given.
#include "standin/LibraryParts.h"

namespace standin {

// The stair part's rules (host/README.md, "The stairs add-on's parts").
void stairPartBehaviour(std::vector<PartParameter>& parameters, const std::vector<std::string>& changed);
// Records nothing beyond the exchange: "updateAll" and every other value stay as given.
void railingPartBehaviour(std::vector<PartParameter>& parameters, const std::vector<std::string>& changed);

} // namespace standin
