#include "model/Layer.h"

#include <string>

#include "Src/Environment/Host.h"
#include "model/AttributeDatabase.h"

namespace kestrova {

String Layer::getDefaultName() {
    // Kept as bytes, so that nothing of the host's memory outlives the add-on.
    static std::string name;
    if (name.empty())
        name = Host::instance().getResourceString(32700, 19).getText();
    return String(name.c_str());
}

Layer::Layer(const hostapi::AttributeRecord& record, const AttributeLink& link) : TypedRecordAttribute(record, link) {
    if (record.header.index == 1)
        record_->header.name = limitedName(getDefaultName());
}

Layer::Layer(const String& name) : TypedRecordAttribute(AttributeLink()) {
    linkByName(name);
    if (!name.isEmpty() && name == getDefaultName())
        link.index = AttributeIndex(1);
    blankUnlessValid(name);
}

Layer& Layer::operator=(const AttributeLink& other) {
    setLink(other);
    record_.reset();
    return *this;
}

} // namespace kestrova
