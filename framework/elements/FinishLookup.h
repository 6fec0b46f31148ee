#pragma once
// FinishLookup: turns the material index of a 3D body or face into its surface finish. The project's
// 3D model answers it; bodies and faces are given one by whoever reads them.
#include <cstdint>

namespace kestrova {

class Finish;

class FinishLookup {
public:
    virtual ~FinishLookup() = default;
    // The finish of the material index into finish.
    virtual void lookupFinish(Finish& finish, std::int16_t index) = 0;
};

} // namespace kestrova
