/*
 * Drives the host's process window through interface requests, with one process-wide flag deciding
 * which object owns it. Only the owner sends requests; on the others every call returns without
 * reaching the host.
 */
#include "interface/ProgressWindow.h"

#include <string>

#include "Src/Environment/HostRequests.h"

namespace kestrova {

bool ProgressWindow::windowOpen = false;

namespace {

hostapi::Result progress(const char (&code)[5], void* p1 = nullptr, void* p2 = nullptr) {
    return host::request(hostapi::Family::Interface, hostapi::fourCC(code), p1, p2);
}

} // namespace

std::shared_ptr<ProgressWindow> ProgressWindow::create(const String& title, int phaseCount) {
    std::shared_ptr<ProgressWindow> window(new ProgressWindow);
    if (!windowOpen) {
        std::string text = title.getText();
        std::int32_t phases = phaseCount;
        // Ownership and the flag are set only once the host accepts, so after a refusal a later
        // create can try again. The caller gets an object either way, never null.
        if (progress("IPWD", &text, &phases) == hostapi::err::NoError) {
            window->owner = true;
            windowOpen = true;
        }
    }
    return window;
}

ProgressWindow::~ProgressWindow() {
    if (!owner)
        return;
    progress("CPWD");
    // Clearing the flag lets the next create open a window again.
    windowOpen = false;
}

void ProgressWindow::setValue(int value) {
    if (!owner)
        return;
    std::int32_t v = value;
    progress("SPRV", &v);
}

void ProgressWindow::increment(int amount) {
    if (!owner)
        return;
    std::int32_t v = amount;
    progress("IPRV", &v);
}

bool ProgressWindow::isCancelled() const {
    return owner && progress("CANC") == hostapi::err::Cancelled;
}

void ProgressWindow::setPhase(const String& name, int maximum) {
    if (!owner)
        return;
    std::string text = name.getText();
    std::int32_t max = maximum;
    progress("SPRP", &text, &max);
}

void ProgressWindow::skipPhases(int count) {
    // Each skipped phase is announced as an unnamed one with a maximum of 1.
    for (std::int16_t i = 0; i < std::int16_t(count); ++i)
        setPhase(String(), 1);
}

} // namespace kestrova
