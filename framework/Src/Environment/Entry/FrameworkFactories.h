#pragma once
// The framework's process-wide registries: brought up in a fixed order at check environment and torn
// down in the reverse order at free data.
namespace kestrova {

int registerFrameworkFactories();
int releaseFrameworkFactories();

} // namespace kestrova
