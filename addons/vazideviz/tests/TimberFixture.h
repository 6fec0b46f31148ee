#pragma once
// Timber members through the stand-in: the whole add-on in the test process, a project open, fixture
// parts whose parameter table a test gives (in the part text form) and objects or lamps placed on
// them. Objects read back through the floor plan are their timber kind by their data block, else
// FramingMembers, and lamps CraftedLamps (unless a test reads the plain classes), and
// they are read with the memo-suppression flag set, as while the add-on runs.
#include "VazidevizFixture.h"

#include "timber/CraftedObject.h"

#include "elements/Element.h"
#include "libraryparts/TypedParameters.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/LibraryParts.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vazideviztest {

class TimberTest : public VazidevizTest {
protected:
    void SetUp() override {
        VazidevizTest::SetUp();
        if (fixtureCreators_) {
            Element::registerCreator(Object::TypeCode, &makeMember, true);
            Element::registerCreator(Lamp::TypeCode, &makeLamp, true);
        }
        host_->openProject("/tmp/kestrova-timber.pln");
        suppressed_ = Element::memoSuppressed;
        Element::memoSuppressed = true;
    }
    void TearDown() override {
        Element::memoSuppressed = suppressed_;
        VazidevizTest::TearDown();
    }

    static Element* makeMember(const hostapi::ElementRecord& record, const ElementLink& link) {
        return record.header.typeID == Object::TypeCode ? new FramingMember(record, link) : nullptr;
    }
    static Element* makeLamp(const hostapi::ElementRecord& record, const ElementLink& link) {
        return record.header.typeID == Lamp::TypeCode ? new CraftedLamp(record, link) : nullptr;
    }

    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }
    static Plan& plan() { return *Host::instance().getPlan(); }

    // A part of the parameter lines (the part text form's "parameter:" lines); its index.
    std::int32_t addPart(const std::string& name, const std::string& parameters, bool lamp = false) {
        standin::StoredPart part;
        std::string error;
        const std::string text = "name: " + name + "\ntype: " + (lamp ? "lamp" : "object") + "\n" + parameters;
        if (!standin::LibraryParts::readPartText(text, part, error))
            throw std::logic_error(error);
        return host_->library().addPart(part);
    }
    // An element of the part on the floor plan, its parameters the part's.
    hostapi::Guid place(std::int32_t part, bool lamp = false, double angle = 0.0, bool mirrored = false) {
        hostapi::ElementRecord r;
        r.header.typeID = lamp ? Lamp::TypeCode : Object::TypeCode;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.header.hasMemo = true;
        r.object.libraryPartIndex = part;
        r.object.a = r.object.b = 1.0;
        r.object.flags[4] = 1; // absolute sizes
        r.object.angle = angle;
        r.object.flags[3] = mirrored ? 1 : 0;
        const hostapi::Guid guid = elements().addElement(r);
        *elements().parameters(guid) = host_->library().part(part)->parameters;
        return guid;
    }
    // The element read from the floor plan as the factories make it.
    template <class T = FramingMember> static std::unique_ptr<T> read(const hostapi::Guid& guid) {
        Element* element = plan().getElement(ElementLink(Guid(guid), &plan()));
        auto* kept = dynamic_cast<T*>(element);
        if (!kept)
            delete element;
        return std::unique_ptr<T>(kept);
    }
    // A stored element's parameter as the host keeps it.
    static const standin::PartParameter& stored(const hostapi::Guid& guid, const std::string& name) {
        for (const standin::PartParameter& p : *elements().parameters(guid))
            if (p.name == name)
                return p;
        throw std::logic_error(name);
    }
    template <class P> static P& typed(Crafted& timber, const char* name) {
        auto* p = dynamic_cast<P*>(timber.findParameter(String(name)));
        if (!p)
            throw std::logic_error(name);
        return *p;
    }
    static double length(Crafted& timber, const char* name, std::uint64_t row = 0, std::uint64_t column = 0) {
        return typed<LengthParameter>(timber, name).getValue(row, column);
    }
    static std::string text(Crafted& timber, const char* name) {
        return typed<StringParameter>(timber, name).getValue(0, 0).getText();
    }

    // The data block of a stored element (empty without one).
    static std::string dataOf(const hostapi::Guid& guid) {
        hostapi::UserData data;
        if (elements().getUserData(guid, data) != hostapi::err::NoError)
            return std::string();
        return std::string(data.data.begin(), data.data.end());
    }
    static void setData(const hostapi::Guid& guid, const std::string& bytes) {
        hostapi::UserData data;
        data.dataVersion = 1;
        data.flags = 12;
        data.data.assign(bytes.begin(), bytes.end());
        elements().setUserData(guid, data);
    }

    bool suppressed_ = false;
    // Objects and lamps the add-on's factories do not take become FramingMembers and CraftedLamps.
    bool fixtureCreators_ = true;
};

} // namespace vazideviztest
