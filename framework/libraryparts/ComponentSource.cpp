#include "libraryparts/ComponentSource.h"

#include <cstring>

#include "Src/Environment/DataFile.h"
#include "Src/Environment/File.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "elements/ElementMemoStore.h"
#include "interface/DialogAreas.h"
#include "interface/Image.h"
#include "libraryparts/LibPartFields.h"
#include "libraryparts/Library.h"
#include "shipping/TextDatabase.h"
#include "shipping/TextField.h"
#include "shipping/TextRecord.h"

namespace kestrova {

using namespace libpart;

namespace {

using hostapi::fourCC;

char** locationHandle(const String& path) {
    if (path.isEmpty())
        return nullptr;
    char** h = nullptr;
    path.copyToHandle(&h);
    return h;
}

} // namespace

// ---- ComponentSource ----

ComponentSource::ComponentSource(const hostapi::LibPart& from, const ComponentLink& link) : record(from), link(link) {
    record.location = nullptr;
    if (from.location && getHandleSize(from.location) > 0)
        record.location = duplicateHandle(from.location);
}

ComponentSource::ComponentSource(const ComponentLink& link) : link(link) {
    record.typeID = link.type;
    record.index = link.index;
    record.missingDef = true;
}

ComponentSource::ComponentSource(const ComponentSource& other) : record(other.record), link(other.link) {
    record.location = other.record.location ? duplicateHandle(other.record.location) : nullptr;
}

ComponentSource::~ComponentSource() {
    freeHandle(&record.location);
}

FamilyGuid ComponentSource::getFamilyGuid() const {
    return FamilyGuid(readFamily(record.ownUnID));
}

FamilyGuid ComponentSource::getParentFamilyGuid() const {
    return FamilyGuid(readFamily(record.parentUnID));
}

String ComponentSource::getLibPartName() const {
    return readName(record.docuName);
}

String ComponentSource::getLibPartFileName() const {
    return readName(record.fileName);
}

String ComponentSource::getLibPartBaseName() const {
    String name = getLibPartName();
    const int dot = name.findLast(".");
    return dot < 0 ? name : name.getSubstring(0, unsigned(dot));
}

void ComponentSource::setDocumentName(const String& name) {
    writeName(name, record.docuName);
}

void ComponentSource::setFileName(const String& name) {
    writeName(name, record.fileName);
}

void ComponentSource::setFamilyGuid(const FamilyGuid& family) {
    writeFamily(family, record.ownUnID);
}

void ComponentSource::setParentFamilyGuid(const FamilyGuid& family) {
    writeFamily(family, record.parentUnID);
}

bool ComponentSource::isSubtypeOf(const FamilyGuid& family) const {
    return getFamilyGuid().isSubtypeOf(family);
}

int ComponentSource::compareFamily(const FamilyGuid& family) const {
    return getFamilyGuid().compare(family);
}

bool ComponentSource::hasDefinition() const {
    return !record.missingDef && link.isValid() && link.library;
}

String ComponentSource::getLocation() const {
    return readLocation(record.location);
}

DataFile* ComponentSource::getFile() const {
    const String path = getLocation();
    return path.isEmpty() ? nullptr : new DataFile(path, 3, false);
}

void ComponentSource::setLocation(char** handle) {
    freeHandle(&record.location);
    record.location = handle;
}

void ComponentSource::setFile(const File& file) {
    setLocation(locationHandle(file.getLocation()));
    setDocumentName(file.getName());
    setFileName(file.getName());
}

void ComponentSource::setLink(const ComponentLink& newLink) {
    link = newLink;
    record.index = newLink.index;
}

void ComponentSource::detachLibrary() {
    link.index = 0;
    link.library = nullptr;
}

void ComponentSource::takeStoredIdentity(const hostapi::LibPart& stored, bool setLinkFrom, Library* library) {
    if (setLinkFrom) {
        link = ComponentLink(stored.index, stored.typeID, library);
        record.index = stored.index;
        record.typeID = stored.typeID;
        record.missingDef = false;
    }
    std::memcpy(record.ownUnID, stored.ownUnID, sizeof record.ownUnID);
    std::memcpy(record.parentUnID, stored.parentUnID, sizeof record.parentUnID);
    record.hostValue = stored.hostValue;
}

// ---- creators ----

namespace {

template <class T>
ComponentSource* createFor(std::int32_t type, const hostapi::LibPart& record, const ComponentLink& link) {
    return record.typeID == type ? new T(record, link) : nullptr;
}

} // namespace

ComponentSource* MacroSource::create(const hostapi::LibPart& r, const ComponentLink& l) {
    return createFor<MacroSource>(hostapi::libtype::Macro, r, l);
}
ComponentSource* PictureSource::create(const hostapi::LibPart& r, const ComponentLink& l) {
    return createFor<PictureSource>(hostapi::libtype::Picture, r, l);
}
ComponentSource* PropertySource::create(const hostapi::LibPart& r, const ComponentLink& l) {
    return createFor<PropertySource>(hostapi::libtype::Property, r, l);
}
ComponentSource* DoorSource::create(const hostapi::LibPart& r, const ComponentLink& l) {
    return createFor<DoorSource>(hostapi::libtype::Door, r, l);
}
ComponentSource* WindowSource::create(const hostapi::LibPart& r, const ComponentLink& l) {
    return createFor<WindowSource>(hostapi::libtype::Window, r, l);
}
ComponentSource* SkylightSource::create(const hostapi::LibPart& r, const ComponentLink& l) {
    return createFor<SkylightSource>(hostapi::libtype::Skylight, r, l);
}
ComponentSource* ObjectSource::create(const hostapi::LibPart& r, const ComponentLink& l) {
    return createFor<ObjectSource>(hostapi::libtype::Object, r, l);
}
ComponentSource* LabelSource::create(const hostapi::LibPart& r, const ComponentLink& l) {
    return createFor<LabelSource>(hostapi::libtype::Label, r, l);
}
ComponentSource* LampSource::create(const hostapi::LibPart& r, const ComponentLink& l) {
    return createFor<LampSource>(hostapi::libtype::Lamp, r, l);
}
ComponentSource* ZoneSource::create(const hostapi::LibPart& r, const ComponentLink& l) {
    return createFor<ZoneSource>(hostapi::libtype::ZoneStamp, r, l);
}

// ---- ParametricSource ----

ParametricSource::ParametricSource(const hostapi::LibPart& record, const ComponentLink& link)
    : ComponentSource(record, link) {}

ParametricSource::ParametricSource(const ComponentLink& link) : ComponentSource(link) {}

ParametricSource::ParametricSource(const ParametricSource& other)
    : ComponentSource(other), ComponentParameterMemo(other), ComponentResourceMemo(other),
      details(other.details ? std::make_unique<hostapi::LibPartDetails>(*other.details) : nullptr) {}

ParametricSource::~ParametricSource() = default;

String ParametricSource::getText(std::uint32_t code) {
    char** h = getSection(code);
    if (!h || !*h)
        return String();
    const int size = getHandleSize(h);
    return String(*h, int(strnlen(*h, std::size_t(size))));
}

void ParametricSource::setText(std::uint32_t code, const String& text) {
    char** h = nullptr;
    text.copyToHandle(&h);
    setSection(code, h);
}

String ParametricSource::getMasterScript() {
    return getText(fourCC("1DSC"));
}
String ParametricSource::get2DScript() {
    return getText(fourCC("2DSC"));
}
String ParametricSource::get3DScript() {
    return getText(fourCC("3DSC"));
}
String ParametricSource::getComment() {
    return getText(fourCC("CTXT"));
}
String ParametricSource::getParameterScript() {
    return getText(fourCC("VLSC"));
}
String ParametricSource::getInterfaceScript() {
    return getText(fourCC("UISC"));
}
void ParametricSource::setMasterScript(const String& text) {
    setText(fourCC("1DSC"), text);
}
void ParametricSource::set2DScript(const String& text) {
    setText(fourCC("2DSC"), text);
}
void ParametricSource::set3DScript(const String& text) {
    setText(fourCC("3DSC"), text);
}
void ParametricSource::setComment(const String& text) {
    setText(fourCC("CTXT"), text);
}
void ParametricSource::setParameterScript(const String& text) {
    setText(fourCC("VLSC"), text);
}
void ParametricSource::setInterfaceScript(const String& text) {
    setText(fourCC("UISC"), text);
}

namespace {

constexpr char PreviewMime[] = "image/jpeg";

} // namespace

Image* ParametricSource::getPreviewImage() {
    char** preview = getSection(fourCC("GIFF"));
    if (!preview)
        return nullptr;
    hostapi::ImageConversion q;
    q.input = preview;
    std::memcpy(q.outputMime, "image/png", sizeof "image/png");
    q.flag = true;
    q.value1 = 7;
    q.value2 = 7;
    if (host::goodies(hostapi::code::ConvertImage, &q) != hostapi::err::NoError || !q.output) {
        freeHandle(&q.output);
        return nullptr;
    }
    MemoryBlock bytes;
    bytes.adopt(q.output);
    return new Image(bytes, true);
}

Image* ParametricSource::getPicture() {
    char** picture = getSection(fourCC("PICT"));
    if (!picture)
        return nullptr;
    const MemoryBlock copy(*picture, getHandleSize(picture));
    return new Image(copy);
}

void ParametricSource::setPreviewImage(Image& image) {
    hostapi::ImageServices* images = host::images();
    const std::int32_t type = images ? images->searchForMime(PreviewMime) : hostapi::imagetype::Jpeg;
    MemoryBlock& encoded = image.getData(type);
    const int size = encoded.getSize() > 0 ? encoded.getSize() : 0;
    char** section = allocateHandle(int(sizeof PreviewMime) + size);
    std::memcpy(*section, PreviewMime, sizeof PreviewMime);
    if (size > 0)
        std::memcpy(*section + sizeof PreviewMime, encoded.getData(), std::size_t(size));
    setSection(fourCC("GIFF"), section);
}

TextRecord* ParametricSource::getValueList(const String& name) {
    if (!valueLists) {
        auto lists = std::make_unique<TextDatabase>();
        scanValueLists(getParameterScript(), *lists);
        valueLists = std::move(lists);
    }
    const int column = valueLists->findColumn(name, false);
    if (column < 0 || std::size_t(column) >= valueLists->size())
        return nullptr;
    return *std::next(valueLists->begin(), column);
}

hostapi::LibPartDetails& ParametricSource::getDetails() {
    if (!details) {
        details = std::make_unique<hostapi::LibPartDetails>();
        if (hasDefinition()) {
            std::int32_t index = getIndex();
            host::libraryPart(hostapi::code::LibPartDetailsGet, &index, details.get());
        }
    }
    return *details;
}

std::uint8_t ParametricSource::getDetailsFlag() {
    return getDetails().fixSize;
}
bool ParametricSource::getDetailsFlag(std::uint8_t& value) {
    value = getDetails().fixSize;
    return value != 0;
}
void ParametricSource::setDetailsFlag(std::uint8_t value) {
    getDetails().fixSize = value;
}
std::uint8_t ParametricSource::getDetailsThirdFlag() {
    return getDetails().autoHotspot;
}
void ParametricSource::setDetailsThirdFlag(std::uint8_t value) {
    getDetails().autoHotspot = value;
}

void ParametricSource::fillParameterOwner(hostapi::ParameterOwner& owner, bool& byIndex) {
    owner.libInd = getIndex();
    byIndex = true;
}

void ParametricSource::fetch(std::uint64_t mask, MemoStore*& store) {
    if (!store) {
        store = new ElementMemoStore;
        loadDefaults(*store, false);
    }
    if ((mask & ParameterMemo::Mask) || !loaded || !isValid())
        readFrom(*store);
}

void ParametricSource::setA(double value) {
    ComponentParameterMemo::setA(value);
    setDefaultA(value);
}

void ParametricSource::setB(double value) {
    ComponentParameterMemo::setB(value);
    setDefaultB(value);
}

// ---- value lists ----

namespace {

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The next quoted text at or after from within [from, end): its opening quote position and the
// position after its closing quote; false when none closes before end.
bool nextQuoted(const char* text, std::size_t from, std::size_t end, std::size_t& open, std::size_t& close) {
    for (std::size_t i = from; i < end; ++i) {
        if (!isQuote(text[i]))
            continue;
        for (std::size_t j = i + 1; j < end; ++j)
            if (text[j] == text[i]) {
                open = i;
                close = j + 1;
                return true;
            }
        return false;
    }
    return false;
}

std::size_t lineEndFrom(const char* text, std::size_t from, std::size_t size) {
    while (from < size && !isLineEnd(text[from]))
        ++from;
    return from;
}

// Past one line end (CR, LF or CR LF).
std::size_t nextLine(const char* text, std::size_t at, std::size_t size) {
    if (at < size && text[at] == '\r')
        ++at;
    if (at < size && text[at] == '\n')
        ++at;
    return at;
}

} // namespace

void scanValueLists(const String& script, TextDatabase& out) {
    const char* text = script.getText();
    const std::size_t size = std::size_t(script.getByteLength());
    // ASCII letters only are upper-cased, so byte positions match the script's.
    std::string upper(text, size);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    auto header = std::make_unique<TextRecord>();
    std::size_t from = 0;
    while (from < size) {
        const std::size_t keyword = upper.find("VALUES", from);
        if (keyword == std::string::npos)
            break;
        std::size_t open = 0, close = 0;
        if (!nextQuoted(text, keyword + 6, size, open, close))
            break;
        if (close - open == 2) { // an empty name: this occurrence ends, the search goes on at the name
            from = open;
            continue;
        }
        header->push_back(new TextField(String(text + open + 1, int(close - open - 2))));
        auto values = std::make_unique<TextRecord>();
        std::size_t at = close;
        std::size_t lineStart = keyword;
        while (lineStart > 0 && !isLineEnd(text[lineStart - 1]))
            --lineStart;
        bool more = true;
        while (more) {
            const std::size_t lineEnd = lineEndFrom(text, at, size);
            bool any = false;
            bool comma = false;
            std::size_t o = 0, c = 0;
            std::size_t pos = at;
            while (nextQuoted(text, pos, lineEnd, o, c)) {
                values->push_back(new TextField(String(text + o + 1, int(c - o - 2))));
                any = true;
                const char* found = static_cast<const char*>(std::memchr(text + c, ',', lineEnd - c));
                comma = found != nullptr;
                if (!comma)
                    break;
                pos = std::size_t(found - text) + 1;
            }
            if (any && !comma)
                more = false;
            if (lineEnd >= size)
                more = false;
            if (more) {
                lineStart = nextLine(text, lineEnd, size);
                at = lineStart;
            }
        }
        out.push_back(values.release());
        // From the last line read; past the keyword when that is the keyword's own line.
        from = lineStart > keyword ? lineStart : keyword + 6;
    }
    out.setHeader(header.release());
}

} // namespace kestrova
