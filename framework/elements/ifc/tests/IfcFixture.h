#pragma once
// The stand-in host as the framework meets it through a bare add-on, with record builders for the IFC
// data of elements. The value type table and the pools are released after each test, and every host
// block must be given back by then.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/Environment/HostServices.h"
#include "elements/ifc/IFCData.h"
#include "hostapi/Ifc.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/IfcData.h"
#include "standin/Memory.h"
#include "standin/TestAddon.h"

namespace kestrova::testing {

inline hostapi::Result installIfcHost(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

inline hostapi::UniString uni(const char* text) {
    hostapi::UniString u;
    for (const char* c = text; *c; ++c)
        u.units.push_back(char16_t(static_cast<unsigned char>(*c))); // the fixtures' texts are ASCII
    return u;
}

inline std::string utf8(const hostapi::UniString& text) {
    return standin::toUtf8(text);
}

inline std::string text(const Setting* value) {
    if (!value)
        return "<null>";
    String t;
    value->getText(t);
    return t.getText();
}

inline hostapi::IFCPropertyValue value(const char* type, const char* text = "") {
    hostapi::IFCPropertyValue v;
    v.valueType = uni(type);
    v.stringValue = uni(text);
    return v;
}

inline hostapi::IFCPropertyValue integer(const char* type, std::int64_t n) {
    hostapi::IFCPropertyValue v;
    v.valueType = uni(type);
    v.intValue = n;
    return v;
}

inline hostapi::IFCProperty property(std::int32_t type, const char* name, const char* set = "Pset_Common") {
    hostapi::IFCProperty p;
    p.propertyType = type;
    p.propertyName = uni(name);
    p.propertySetName = uni(set);
    return p;
}

inline hostapi::IFCProperty single(const char* name, const char* set, hostapi::IFCPropertyValue v) {
    hostapi::IFCProperty p = property(hostapi::ifcproperty::SingleValue, name, set);
    p.singleValue = std::move(v);
    return p;
}

inline hostapi::IFCAttribute attribute(const char* name, const char* type, const char* text) {
    hostapi::IFCAttribute a;
    a.name = uni(name);
    a.valueType = uni(type);
    a.value = uni(text);
    a.valueGiven = *text != 0;
    return a;
}

class IfcFixture : public ::testing::Test {
protected:
    IfcFixture() {
        resources.strings(32700, standin::frameworkTexts());
        standin::loadBareAddon(host, "ifc", resources.module(), &installIfcHost);
    }
    ~IfcFixture() override {
        IFCData::releaseTables();
        // Every text the data and the pools held came from the host's memory and is given back.
        EXPECT_EQ(host.memory().liveBlocks(), 0) << "host blocks left allocated";
        setHostServices(nullptr);
    }

    // A new element in the element database (an object), known to the IFC requests.
    hostapi::Guid newElement() {
        hostapi::ElementRecord record;
        record.header.typeID = hostapi::elemtype::Object;
        return standin::elementAreas().elements.addElement(record);
    }
    standin::ElementIfcData& fixtures(const hostapi::Guid& element) { return standin::ifcStore().of(element); }
    std::size_t calls(const char* code) { return host.log().count("request", code); }

    standin::Host host;
    standin::ResourceBuilder resources;
};

} // namespace kestrova::testing
