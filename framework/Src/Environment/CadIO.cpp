#include "Src/Environment/CadIO.h"

namespace kestrova {

CadIO::~CadIO() = default;

} // namespace kestrova
