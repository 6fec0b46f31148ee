#include "Src/Environment/Guid.h"

#include "Src/Environment/HostServices.h"

namespace kestrova {

void Guid::getText(const Guid& guid, String& out) {
    const std::string text = hostapi::guidToText(guid.record_);
    out.assign(text.c_str(), int(text.size()));
}

String Guid::toText() const {
    String text;
    getText(*this, text);
    return text;
}

void Guid::setText(const String& text) {
    record_ = hostapi::guidFromText(text.getText());
}

Guid Guid::generate() {
    hostapi::ServiceTable* services = hostServices();
    if (!services || !services->guids)
        return Guid();
    return Guid(services->guids->newGuid());
}

} // namespace kestrova
