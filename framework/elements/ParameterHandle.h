#pragma once
// A library-part parameter handle: host memory holding parameter records one after the other, array
// records each with a value handle of their own.

namespace kestrova {

// Frees the handle with the value handles of its array records and sets it to null.
void freeParameterHandle(char*** handle);

} // namespace kestrova
