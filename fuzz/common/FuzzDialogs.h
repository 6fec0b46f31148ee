#pragma once
// The stand-in's dialog manager with its item area and the framework's panel registries, installed
// once for a fuzz target that drives controls through the host.
#include "FuzzHost.h"
#include "interface/InterfacePanel.h"
#include "standin/DialogItemArea.h"
#include "standin/DialogManager.h"

namespace fuzzhost {

inline standin::DialogManager& dialogManager() {
    static standin::DialogManager* dialogs = [] {
        install();
        auto* d = new standin::DialogManager();
        kestrova::hostServices()->dialogs = d;
        kestrova::hostServices()->dialogItems = new standin::DialogItemArea(*d);
        kestrova::InterfacePanel::createRegistries();
        return d;
    }();
    return *dialogs;
}

} // namespace fuzzhost
