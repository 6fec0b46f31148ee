#pragma once
// Vurovuza's add-on object.
#include "Src/Environment/Addon.h"

namespace keynotes {

class ZevoreroRedez : public kestrova::Addon {
public:
    ZevoreroRedez();
    ~ZevoreroRedez() override;

    // Registers the product's element creators, packages, menu and tools.
    virtual void initialise();

    const kestrova::Product& getProduct() const override { return product; }
    kestrova::String getVersionText() const override;
    kestrova::String getBuildText() const override { return kestrova::String("89"); }
    bool needsHostRegistration() const override { return true; }
    bool storesAddonPrefs() const override { return true; }
    void handleException() override;

private:
    kestrova::Product product;
};

} // namespace keynotes
