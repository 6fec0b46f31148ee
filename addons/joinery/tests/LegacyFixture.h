#pragma once
// The binary schedule form of older releases, written for the tests in either byte order: one schedule
// body, the project block and the schedule file; and a project of an older release to read them in.
#include "JoineryFixture.h"
#include "data/PageFlow.h"
#include "data/ScheduleObject.h"

#include "standin/NavigatorTree.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace joinerytest {

// Each call appends to one string and returns the writer, so fields are chained in the order in
// which they are stored. Nothing is padded: a 16-bit number followed by a double takes 10 bytes.
class LegacyWriter {
public:
    explicit LegacyWriter(bool bigEndian) : big_(bigEndian) {}

    LegacyWriter& u16(std::uint16_t v) { return number(&v, 2); }
    LegacyWriter& i16(std::int16_t v) { return number(&v, 2); }
    LegacyWriter& u32(std::uint32_t v) { return number(&v, 4); }
    LegacyWriter& i32(std::int32_t v) { return number(&v, 4); }
    LegacyWriter& f64(double v) { return number(&v, 8); }
    // The bytes as they are (the writing platform's code page), then a NUL.
    LegacyWriter& text(const std::string& bytes) {
        // The NUL alone marks the end, so the bytes must not contain one. An empty text still
        // takes one byte.
        out_ += bytes;
        out_ += '\0';
        return *this;
    }
    const std::string& bytes() const { return out_; }

private:
    // size may be 8 at most, the length of the buffer. The 16-bit value 0x1234 lies in memory as
    // 34 12 and is written that way, or turned round to 12 34 for big-endian.
    LegacyWriter& number(const void* value, int size) {
        char b[8];
        std::memcpy(b, value, std::size_t(size));
        // The machine is little-endian.
        for (int i = 0; i < size; ++i)
            out_ += big_ ? b[size - 1 - i] : b[i];
        return *this;
    }
    bool big_;
    std::string out_;
};

// The font is an attribute index; in LegacyProjectTest 1 is Arial and 2 is Courier. A style takes
// 14 bytes when written: font 2, size 8, pen 2 and face 2.
struct LegacyStyle {
    std::int16_t font = 1;
    double size = 2.5;
    std::int16_t pen = 5;
    std::uint16_t face = 0;
};

// One schedule body with the values an older release wrote by default.
struct LegacyBody {
    std::string code = "C1";
    std::uint16_t criteria = 0x3; // doors and windows
    std::int16_t objectLayer = 2;
    std::int16_t dimensionLayer = 1;
    std::vector<std::int16_t> visibleLayers;
    // This is not derived from visibleLayers. A test that adds visible layers must raise it too,
    // to 5 for three of them, or the count will not match the layers written.
    std::uint32_t layerCount = 2; // the two layers above and the visible ones
    std::int32_t storey = 0;
    std::string id;
    std::uint16_t collation = 0;
    std::int16_t masterKind = 9;
    std::uint32_t masterIndex = 0;
    double margins[4] = {20, 20, 20, 20};
    std::uint16_t scale = 50;
    double gaps[2] = {40, 30};
    std::uint16_t dimensions = 0; // bits: overall, shape, sash, sill, rough opening
    double offset = 10, spacing = 10;
    std::int16_t linePen = 1, textPosition = 0, textAlignment = 0, textAppearance = 0, witnessType = 0;
    double witnessSize = 0;
    std::int16_t textPen = 1, textFont = 1;
    double textSize = 2.5;
    std::uint16_t textFace = 0;
    std::int16_t markerType = 0, markerPen = 1;
    double markerSize = 2;
    std::uint16_t labels = 0x3;
    std::uint16_t labelPosition = 0;
    double labelOffset = 0;
    LegacyStyle idStyle{1, 2.5, 5, 0};
    LegacyStyle noteStyle{1, 2.0, 1, 0};
    // Version 3 only.
    std::uint16_t dimensionBits = 0;
    std::int16_t backPen = 0, framePen = 1;
    std::string dimensionFont = "Arial", idFont, noteFont;

    // The order of these calls is the layout itself. There are no tags or lengths between the
    // fields, so one that is added, left out or moved shifts everything after it. Version 3
    // differs only by the fields at the end.
    void write(LegacyWriter& w, int version) const {
        // Six zero bytes follow the code, a 16-bit and a 32-bit number. The layer count stands
        // ahead of the object and dimension layers because it includes them.
        w.text(code).i16(0).u32(0).u16(criteria).u32(layerCount).i16(objectLayer).i16(dimensionLayer);
        for (const std::int16_t layer : visibleLayers)
            w.i16(layer);
        w.i32(storey).text(id).u16(collation).i16(masterKind).u32(masterIndex);
        for (const double m : margins)
            w.f64(m);
        w.u16(scale).f64(gaps[0]).f64(gaps[1]).u16(dimensions).f64(offset).f64(spacing);
        w.i16(linePen).i16(textPosition).i16(textAlignment).i16(textAppearance).i16(witnessType).f64(witnessSize);
        w.i16(textPen).i16(textFont).f64(textSize).u16(textFace);
        w.i16(markerType).i16(markerPen).f64(markerSize).u16(labels).u16(labelPosition).f64(labelOffset);
        for (const LegacyStyle& s : {idStyle, noteStyle})
            w.i16(s.font).f64(s.size).i16(s.pen).u16(s.face);
        // Five texts close a body of version 3, the last two empty. Each empty text still writes
        // its NUL, so the number of texts stays the same whatever fonts are set.
        if (version == 3)
            w.u16(dimensionBits)
                .i16(backPen)
                .i16(framePen)
                .text(dimensionFont)
                .text(idFont)
                .text(noteFont)
                .text("")
                .text("");
    }
    std::string bytes(int version, bool bigEndian) const {
        LegacyWriter w(bigEndian);
        write(w, version);
        return w.bytes();
    }
};

// A project block: a number, the count, then each named body.
inline std::string legacyBlock(const std::vector<std::pair<std::string, LegacyBody>>& schedules, int version,
                               bool bigEndian) {
    // The count comes from the list, so it agrees with the bodies that follow. The version shapes
    // the bodies but is not among the bytes; a test gives the data version separately through
    // setLegacyBlock.
    LegacyWriter w(bigEndian);
    w.u32(0).u32(std::uint32_t(schedules.size()));
    for (const auto& [name, body] : schedules) {
        w.text(name);
        body.write(w, version);
    }
    return w.bytes();
}

// A schedule file: the header, the byte-order text and one named body.
inline std::string legacyFile(const std::string& header, const std::string& order, const std::string& name,
                              const LegacyBody& body, int version) {
    // "MM" gives big-endian numbers, any other text little-endian. The texts are single bytes and
    // come out the same either way. There is no count, as a file holds one schedule.
    LegacyWriter w(order == "MM");
    w.text(header).text(order).text(name);
    body.write(w, version);
    return w.bytes();
}

// The length is counted in bytes, so names with characters outside ASCII are copied whole.
inline std::string utf8(const String& s) {
    return std::string(s.getText(), std::size_t(s.getByteLength()));
}

// Fonts "Arial" (1) and "Courier" (2), pens 1 to 10, layers 1 to 5, the master layouts "A3" (old index 7)
// and then "A1" (8), the page-layout part and a schedule-object part ("Casement_Schedule"); the project
// is opened by each test, after its data are planted.
class LegacyProjectTest : public JoineryTest {
protected:
    static constexpr hostapi::Guid kProjectRoot{0x5401, 0};
    static constexpr hostapi::Guid kBookRoot{0x5402, 0};
    // The master keys are those of the layouts' databases, the item keys those of the navigator
    // items that point to them.
    static constexpr hostapi::Guid kMasterA3{0x5403, 1};
    static constexpr hostapi::Guid kItemA3{0x5404, 1};
    static constexpr hostapi::Guid kMasterA1{0x5405, 1};
    static constexpr hostapi::Guid kItemA1{0x5406, 1};
    // The type is that of LegacyBody::masterIndex, while addMaster takes a signed index, hence the
    // cast in SetUp.
    static constexpr std::uint32_t kA3Index = 7;

    void SetUp() override {
        JoineryTest::SetUp();
        host_->closeProject();
        standin::AttributeTable& attributes = standin::elementAreas().attributes;
        // Indexes are handed out in list order from 1, which makes Arial 1 and Courier 2, the
        // numbers that the font fields of a body refer to.
        std::int16_t index = 1;
        for (const char* font : {"Arial", "Courier"}) {
            hostapi::AttributeRecord record;
            record.header = {hostapi::attrtype::Font, index++, 0, font};
            attributes.setAttribute(record);
        }
        for (std::int16_t pen = 1; pen <= 10; ++pen)
            attributes.setPen(pen, 0, 0, 0, 0.1);
        for (std::int16_t layer = 1; layer <= 5; ++layer)
            attributes.setLayer(layer, "Layer " + std::to_string(layer), 0);
        // The book root has to exist before the masters, because addMaster hangs its items under
        // it.
        standin::NavigatorTree& tree = host_->model().project.navigator;
        tree.addMap(1, "Project", kProjectRoot);
        tree.addMap(4, "Layouts", kBookRoot);
        addMaster(kMasterA3, kItemA3, "A3", std::int32_t(kA3Index));
        addMaster(kMasterA1, kItemA1, "A1", 8);
        addParts();
    }
    // A master is made of two entries that must agree: the database, registered with its name and
    // old index, and a navigator item under the book root. The item refers to the database by
    // guid, so both get the same one.
    void addMaster(hostapi::Guid database, hostapi::Guid item, const std::string& name, std::int32_t oldIndex) {
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::MasterLayout;
        info.databaseGuid = database;
        info.index = oldIndex;
        standin::setFieldText(info.text1, name);
        standin::elementAreas().elements.registry().add(info);
        hostapi::NavigatorItem r;
        standin::setNavigatorText(r.name, name);
        r.guid = item;
        r.itemType = 15;
        r.dbKind = hostapi::dbkind::MasterLayout;
        r.dbGuid = database;
        host_->model().project.navigator.addItem(kBookRoot, r);
    }
    void addParts() {
        standin::LibraryParts& library = host_->library();
        standin::StoredPart source;
        // This part has the family id as its own id, and the schedule object below names that id
        // as its parent. The page layout has no such link, only its name.
        source.documentName = "Schedule Object";
        source.ownId = kScheduleFamily;
        library.addPart(source);
        standin::StoredPart layout;
        layout.documentName = kPageLayoutPart;
        pageLayoutPart_ = library.addPart(layout);
        standin::StoredPart item;
        item.documentName = "Casement_Schedule";
        item.parentId = kScheduleFamily;
        item.ownId = "{00000000-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";
        itemPart_ = library.addPart(item);
    }
    // A worksheet (texts 2 and 3 its name and reference id) with its project-map item {0x4E00, n}.
    static hostapi::Guid worksheetItem(std::uint64_t n) { return hostapi::Guid{0x4E00, n}; }
    // Returns the guid of the database, not of the map item, which worksheetItem(n) gives. Both
    // are built from n, so each worksheet in a test needs a different number.
    hostapi::Guid addWorksheet(std::uint64_t n, const std::string& name, const std::string& id) {
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::Worksheet;
        info.databaseGuid = hostapi::Guid{0x3025, n};
        standin::setFieldText(info.text1, name);
        standin::setFieldText(info.text2, name);
        standin::setFieldText(info.text3, id);
        standin::elementAreas().elements.registry().add(info);
        host_->model().project.navigator.worksheetAdded(worksheetItem(n), info.databaseGuid, name, id);
        return info.databaseGuid;
    }
    // The bytes do not tell which version or platform wrote them, so both are stored beside them.
    static hostapi::UserData userData(const std::string& bytes, std::int16_t version, std::uint16_t platform,
                                      std::uint32_t flags = 0) {
        hostapi::UserData data;
        data.dataVersion = version;
        data.platformSign = platform;
        data.flags = flags;
        data.data.assign(bytes.begin(), bytes.end());
        return data;
    }
    // A library-part object of the part on the worksheet, with its parameters and element data.
    hostapi::Guid addObject(const hostapi::Guid& worksheet, std::int32_t part,
                            const std::vector<standin::PartParameter>& parameters,
                            const std::optional<hostapi::UserData>& data) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Object;
        r.header.homeDatabase = {hostapi::dbkind::Worksheet, worksheet};
        // An index as returned by addPart, such as itemPart_ or pageLayoutPart_.
        r.object.libraryPartIndex = part;
        const hostapi::Guid guid = elements().addElement(r, {}, data);
        *elements().parameters(guid) = parameters;
        return guid;
    }
    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }
    // The module data of an older release: the block with its version and platform sign.
    void setLegacyBlock(const std::string& bytes, std::int32_t version, std::uint16_t platform) {
        // setBlock takes no version, so the version is set afterwards on the entry stored under
        // the same key.
        setBlock(bytes, platform);
        host_->model().project.moduleData[blockKey()].dataVersion = version;
    }
    static ScheduleDatabase& db() { return *findProjectSchedules(); }
    // Entries with a null record are left out, so the result can be shorter than the database. The
    // shared pointers keep the records alive even if the database drops them.
    static std::vector<std::shared_ptr<Schedule>> records() {
        std::vector<std::shared_ptr<Schedule>> out;
        for (const auto& [key, record] : db())
            if (record)
                out.push_back(record);
        return out;
    }
    // Gives null if no record has the name. If several have it, the first in the database's order
    // is returned.
    static std::shared_ptr<Schedule> named(const char* name) {
        for (const auto& record : records())
            if (record->getRecordName() == name)
                return record;
        return nullptr;
    }

    // Both indexes are 0 until SetUp has added the parts.
    std::int32_t pageLayoutPart_ = 0;
    std::int32_t itemPart_ = 0;
};

} // namespace joinerytest
