#pragma once
// What the add-on core needs of the project object it holds: the project model's Project implements
// it, so the core can drop the project's cached host state and free it without depending on the
// project model (which lies above the core).
namespace kestrova {

class HostProject {
public:
    virtual ~HostProject() = default;
    // Drops everything built from the host's current state (the Host's caches reset).
    virtual void reset() = 0;
    // The project was closed (host code 32): packages not kept on close are reset.
    virtual void resetPackages() = 0;
};

} // namespace kestrova
