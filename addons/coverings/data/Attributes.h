#pragma once
// Writing a host element's attributes (by part) into a covering's parameters: each writes the
// attribute's index through a 32-bit integer setting when the attribute is valid, else leaves the
// parameter as it is.
#include <cstdint>

namespace kestrova {
class Element;
}

namespace coverings {

class Covering;

void putPen(Covering& covering, const char* name, const kestrova::Element& host, int part);
// Only when the host gives a fill of that part.
void putFill(Covering& covering, const char* name, const kestrova::Element& host, int part);
void putLineStyle(Covering& covering, const char* name, const kestrova::Element& host, int part);
void putFinish(Covering& covering, const char* name, const kestrova::Element& host, int part);

} // namespace coverings
