#pragma once
// The element fixture of the keynote tests. Its add-on also registers the element creators and, in the
// second creator list, KeynotesLabel::create, as the add-on does at set-up. The library holds the
// built-in keynote label part at index 130 (what the host answers for the add-on's resource 130), the
// placed keynote label part descending from it, and a tag part of another family. The project holds
// keynotes K (1), K2 (2) and KL (3); the fill "Brick Cut" (9), the surfaces "Clay" (4) and "Plaster"
// (2), the building materials "Brick" (3: cut fill "Brick Cut", surface "Clay") and "Render" (4:
// surface "Plaster"), and the composite "Cavity" (3) whose one core is of "Brick".
#include "KeynoteLabelParts.h"
#include "KeynotesFixture.h"

#include "data/KeynotesLabel.h"
#include "data/LabelAttachment.h"

#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/MemoryBlock.h"

#include "elements/AnnotationCreators.h"
#include "elements/Element.h"
#include "model/Project.h"
#include "model/Views.h"
#include "model/tests/AttributeFixture.h"

#include "standin/AttributeTable.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ElementRoles.h"
#include <optional>

namespace keynotestest {

class ElementKeynotesAddon : public KeynotesTestAddon {
public:
    void initialiseProduct() {
        KeynotesTestAddon::initialiseProduct();
        Element::registerConstructionCreators();
        registerAnnotationCreators();
        Element::registerCreator(Label::TypeCode, &KeynotesLabel::create, true);
    }
};

namespace entry {
// As the add-on's own entry: the framework's factories first (the project's library among them), and
// released at the end of the add-on's life. The process keeps one project object across the tests'
// hosts: it is made again, so that it has the library of this life.
inline hostapi::Result checkElementEnvironment(hostapi::EnvironmentRecord* environment) {
    if (registerFrameworkFactories() != 0)
        return hostapi::err::General;
    Host::instance().releaseProject();
    return testentry::checkEnvironmentOf<ElementKeynotesAddon>(environment);
}
inline hostapi::Result freeElementData() {
    testentry::releaseAddon();
    Host::instance().releaseProject();
    releaseFrameworkFactories();
    Host::instance().resetLife();
    return 0;
}
inline hostapi::Result getElementExported(hostapi::EntryRecord* record) {
    testentry::exportEntry(record, &checkElementEnvironment, &freeElementData);
    return 0;
}
} // namespace entry

inline const std::string kBuiltInFamily =
    "{4B5D0C21-7A10-4E55-9C1B-0A7E6C130130}-{8F2E4D11-3B6A-4C70-A1D2-6E9F70130130}";
inline const std::string kTagFamily = "{4B5D0C21-7A10-4E55-9C1B-0A7E6C130132}-{8F2E4D11-3B6A-4C70-A1D2-6E9F70130132}";

// A stored attribute-notes record of the module data.
inline std::string notesRecord(int n, const char* type, const char* name, int index, const std::string& keys,
                               bool cut = false) {
    return "<attributeLink key=\"" + keyText(n) + "\"" + (cut ? " cut=\"1\"" : "") +
           " edit=\"2024-01-01T00:00:00Z\"><name>" + name + "</name><attribute><type>" + type + "</type><name>" + name +
           "</name><index>" + std::to_string(index) + "</index></attribute><linkedKeynotes>" + keys +
           "</linkedKeynotes></attributeLink>";
}
inline std::string listedKey(int n) {
    return "<index><uniqueID>" + keyText(n) + "</uniqueID></index>";
}
// The keynote database's block with K (1), K2 (2) and KL (3).
inline std::string keynoteBlock() {
    std::string text = "<keynoteDatabase><records>";
    const char* names[] = {"K", "K2", "KL"};
    for (int n = 1; n <= 3; ++n)
        text += "<keynote key=\"" + keyText(n) + "\" edit=\"2024-01-01T00:00:00Z\"><name>" + names[n - 1] +
                "</name></keynote>";
    return text + "</records></keynoteDatabase>";
}

class ElementKeynotesTest : public KeynotesTest {
protected:
    static constexpr std::int16_t kBrickCut = 9, kClay = 4, kPlaster = 2, kBrick = 3, kRender = 4, kCavity = 3;

    ExportedEntry exportedEntry() const override { return &entry::getElementExported; }

    void SetUp() override {
        KeynotesTest::SetUp();
        standin::LibraryParts& library = host_->library();
        standin::StoredPart filler;
        filler.type = hostapi::libtype::Label;
        while (library.count() < KeynotesLabel::BuiltInPart - 1) {
            filler.documentName = "Part " + std::to_string(library.count() + 1);
            library.addPart(filler);
        }
        standin::StoredPart part = builtInLabelPart(*host_->find("keynotes-data"));
        ASSERT_EQ(part.ownId, kBuiltInFamily);
        builtInPart = library.addPart(part);
        builtInParameters = part.parameters;
        placedPart = library.addPart(placedLabelPart(part));
        part.documentName = "Tag";
        part.ownId = kTagFamily;
        part.parentId.clear();
        tagPart = library.addPart(part);

        standin::AttributeTable& t = standin::elementAreas().attributes;
        t.setAttribute(named(4, kBrickCut, "Brick Cut"));
        t.setAttribute(named(6, kClay, "Clay"));
        t.setAttribute(named(6, kPlaster, "Plaster"));
        hostapi::AttributeRecord brick = named(17, kBrick, "Brick");
        brick.buildingMaterial.fillIndex = kBrickCut;
        brick.buildingMaterial.finishIndex = kClay;
        t.setAttribute(brick);
        hostapi::AttributeRecord render = named(17, kRender, "Render");
        render.buildingMaterial.finishIndex = kPlaster;
        t.setAttribute(render);
        hostapi::AttributeRecord cavity = named(5, kCavity, "Cavity");
        cavity.composite.skinCount = 1;
        t.setAttribute(cavity);
        standin::AttributeTable::Definitions skins;
        skins.skins = kestrova::testing::bytesOf(std::vector<hostapi::CompositeSkin>{{kBrick, 1, 0.3, 0}});
        skins.lines = kestrova::testing::bytesOf(std::vector<hostapi::CompositeLine>{{1, 1, 0}, {1, 1, 0}});
        t.setDefinitions(5, kCavity, skins);
    }

    static hostapi::AttributeRecord named(std::uint8_t type, std::int16_t index, const std::string& name) {
        hostapi::AttributeRecord record;
        record.header.typeID = type;
        record.header.index = index;
        record.header.name = name;
        return record;
    }
    // The "noteGUID" rows of a label part, one column.
    static standin::PartParameter noteRows(const std::vector<std::string>& rows) {
        standin::PartParameter p;
        p.name = "noteGUID";
        p.typeID = hostapi::paramtypeid::Text;
        p.array = true;
        p.rows = std::int32_t(std::max<std::size_t>(rows.size(), 1));
        p.columns = 1;
        p.texts = rows.empty() ? std::vector<std::string>{""} : rows;
        return p;
    }
    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }
    static Plan& plan() { return *Host::instance().getProject()->getPlan(); }

    // A wall on the floor plan: of the composite, or basic of the building material.
    static hostapi::Guid addWall(bool composite, std::int16_t index) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Wall;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.wall.structureType = composite ? 1 : 0;
        (composite ? r.wall.composite : r.wall.material) = index;
        return elements().addElement(r);
    }
    // A symbol label of the part on the floor plan with the "noteGUID" rows and, when given, stored
    // data; related to the element when one is given (both directions, as placement relates them).
    hostapi::Guid addLabel(std::int32_t part, const std::vector<std::string>& rows,
                           std::optional<hostapi::UserData> data = std::nullopt, const hostapi::Guid* element = nullptr,
                           bool symbolFlag = false) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Label;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.label.labelKind = Label::SymbolClass;
        r.label.libraryPartIndex = part;
        r.label.symbolFlag = symbolFlag ? 1 : 0;
        const hostapi::Guid guid = elements().addElement(r, {}, data);
        *elements().parameters(guid) = {noteRows(rows)};
        if (element) {
            EXPECT_EQ(standin::elementRoles().relate(elements(), {guid, *element, 0}), 0);
            EXPECT_EQ(standin::elementRoles().relate(elements(), {*element, guid, 0}), 0);
        }
        return guid;
    }
    // A stored attachment of the keys (n, hidden), as the label keeps it.
    static hostapi::UserData attachmentData(const std::vector<std::pair<int, bool>>& keys) {
        KeynoteList list(false);
        for (const auto& [n, hidden] : keys)
            list.push_back(TaggedIndex(key(n).getGuid(), hidden));
        MemoryBlock block;
        EXPECT_TRUE(LabelAttachment(list).writeBlock(block));
        hostapi::UserData data;
        data.dataVersion = 1;
        data.flags = 12;
        data.data.assign(block.getData(), block.getData() + block.getSize());
        return data;
    }
    // The floor plan's element of the Guid (the caller owns it).
    static std::unique_ptr<Element> read(const hostapi::Guid& guid) {
        return std::unique_ptr<Element>(plan().getElement(ElementLink(Guid(guid), &plan())));
    }

    std::vector<standin::PartParameter> builtInParameters;
    std::int32_t builtInPart = 0;
    std::int32_t placedPart = 0;
    std::int32_t tagPart = 0;
};

} // namespace keynotestest
