/*
 * Resolves element links in views that hold images, and moves worksheet, layout and storey data
 * between the host and the drawing classes. Requests go through host::database or
 * host::environment, and their result code is kept in lastError. Layout and Plan read from the
 * host on first use and cache the answer: a Layout setter changes the cached record and writes it
 * back whole, while Plan searches its storey list until reset drops it. Changing a layout's master
 * drops the cached record too, so a reference taken from getLayoutInfo does not outlive that call.
 */
#include "model/Views.h"

#include <cstring>

#include "Src/Environment/FixedText.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/NumberText.h"
#include "model/Project.h"

namespace kestrova {

namespace code = hostapi::code;
using hostapi::err::NoError;

// ---- Views with images of model elements ----

bool makeSectionElementLinkIn(ElementLink& link) {
    if (link.getTypeID().elementType == hostapi::elemtype::SectionElem)
        return false;
    link.elementID = element_id(hostapi::elemtype::SectionElem, 0);
    link.selectionCode = 0; // worked out again from the new type for the next selection record
    return true;
}

// Works on a copy, swapping in the linked type and this view. A link resolved in another drawing,
// or one without a linked type or a valid linked Guid, comes back as it was given.
ElementLink makeLocalLinkIn(const Drawing& view, const ElementLink& link) {
    ElementLink local(link);
    if (link.getLinkedDrawing() == &view && !link.linkedType.isNull() && link.linkedGuid.isValid()) {
        local.elementID = link.linkedType;
        local.setDrawing(const_cast<Drawing*>(&view));
    }
    return local;
}

Element* CutPlane::getElement(const ElementLink& link) {
    Drawing* home = link.getDrawing();
    // The test against this stops the call from coming straight back here. The home drawing then
    // finds itself as the link's drawing and reads the element through Drawing::getElement, so
    // there is one hop at most.
    if (home && home != this && link.getLinkedDrawing() == this)
        return home->getElement(link);
    return Drawing::getElement(link);
}

// ---- Worksheet ----

std::int32_t Worksheet::setWorksheetName(const String& text) {
    auto info = std::make_unique<hostapi::DatabaseInfo>();
    info->databaseGuid = getLink().databaseGuid.getRecord(); // the kind stays 0: found by its Guid
    if (!activate())
        return hostapi::err::General; // the worksheet could not be made current
    // The record is read first so that the write below sends back its other fields unchanged; if
    // the read fails, nothing is written.
    lastError = host::database(code::GetDatabaseInfo, info.get());
    if (lastError != NoError)
        return lastError;
    copyToDatabaseText(text, info->text2);
    lastError = host::database(code::ModifyDatabaseInfo, info.get());
    return lastError;
}

// ---- Layout ----

namespace {

String layoutText(const std::uint16_t (&field)[256]) {
    return databaseText(field);
}

// The record owns this block through a bare pointer, so it must be freed before the record is
// overwritten or deleted. Clearing the pointer makes a second call harmless.
void freeCustomData(hostapi::LayoutInfo& info) {
    if (info.customData) {
        char* block = reinterpret_cast<char*>(info.customData);
        freePointer(&block);
        info.customData = nullptr;
    }
}

} // namespace

Layout::~Layout() {
    dropLayoutInfo();
}

void Layout::dropLayoutInfo() {
    if (layoutInfo)
        freeCustomData(*layoutInfo);
    layoutInfo.reset();
}

// layoutInfo is non-null after this call whatever the result; getLayoutInfo and the setters
// dereference it on that ground.
bool Layout::loadLayoutInfo() {
    lastError = NoError;
    if (layoutInfo)
        return true;
    layoutInfo = std::make_unique<hostapi::LayoutInfo>();
    hostapi::Guid id = guid.getRecord();
    lastError = host::environment(code::GetLayoutInfo, layoutInfo.get(), &id);
    if (lastError != NoError) {
        // A refused request may still have left a block in the record, and the assignment below
        // would lose its pointer.
        freeCustomData(*layoutInfo);
        *layoutInfo = hostapi::LayoutInfo{};
        return false;
    }
    return true;
}

const hostapi::LayoutInfo& Layout::getLayoutInfo() {
    loadLayoutInfo();
    return *layoutInfo;
}

// Leaves a record in place rather than none, so loadLayoutInfo takes it as loaded and the getters
// answer from zeros and empty texts.
void Layout::clearLayoutInfo() {
    if (!layoutInfo)
        layoutInfo = std::make_unique<hostapi::LayoutInfo>();
    freeCustomData(*layoutInfo);
    *layoutInfo = hostapi::LayoutInfo{};
}

// The master is named in the database record, not in the layout information, so this neither loads
// nor needs layoutInfo.
DrawingLink Layout::getMasterLayout() const {
    if (isMaster)
        return DrawingLink();
    auto info = std::make_unique<hostapi::DatabaseInfo>();
    if (!readInfo(*info))
        return DrawingLink();
    return DrawingLink(hostapi::dbkind::MasterLayout, Guid(info->masterGuid));
}

bool Layout::setMasterLayout(const DrawingLink& master) {
    if (isMaster)
        return false;
    auto info = std::make_unique<hostapi::DatabaseInfo>();
    if (!readInfo(*info))
        return false;
    // The other fields keep the values just read. An empty link writes its own Guid here in the
    // same way.
    info->masterGuid = master.getGuid().getRecord();
    lastError = host::database(code::ModifyDatabaseInfo, info.get());
    dropLayoutInfo(); // the master's paper may change this layout's information
    return lastError == NoError;
}

String Layout::getLayoutName() {
    const hostapi::LayoutInfo& info = getLayoutInfo();
    // strnlen stops at the end of the field, so a name that fills it without a terminator is still
    // read within bounds.
    return String(info.name, int(strnlen(info.name, sizeof info.name)));
}

bool Layout::isNameFlagSet() {
    return getLayoutInfo().nameFlag;
}

String Layout::getLayoutText1() {
    return layoutText(getLayoutInfo().text1);
}

String Layout::getLayoutText2() {
    return layoutText(getLayoutInfo().text2);
}

// Sends the whole cached record, so layoutInfo must exist: callers load it first and then change
// their field.
bool Layout::writeLayoutInfo() {
    hostapi::Guid id = guid.getRecord();
    lastError = host::environment(code::ChangeLayoutInfo, layoutInfo.get(), &id);
    return lastError == NoError;
}

bool Layout::setLayoutName(const String& name, bool setFlag) {
    loadLayoutInfo();
    writeFixedText(name, layoutInfo->name);
    // False leaves the flag as it is; it does not clear it.
    if (setFlag)
        layoutInfo->nameFlag = true;
    return writeLayoutInfo();
}

bool Layout::setLayoutText1(const String& text) {
    loadLayoutInfo();
    copyToDatabaseText(text, layoutInfo->text1);
    return writeLayoutInfo();
}

bool Layout::setLayoutText2(const String& text) {
    loadLayoutInfo();
    copyToDatabaseText(text, layoutInfo->text2);
    return writeLayoutInfo();
}

Cube Layout::getPaperBox() {
    const hostapi::LayoutInfo& info = getLayoutInfo();
    return Cube(0.0, 0.0, 0.0, info.width, info.height, 0.0);
}

// With a width of 420, a height of 297, side margins of 10 and top and bottom margins of 5, the
// box runs from (10, 5) to (410, 292).
Cube Layout::getPrintableBox() {
    const hostapi::LayoutInfo& info = getLayoutInfo();
    return Cube(info.leftMargin, info.bottomMargin, 0.0, info.width - info.rightMargin, info.height - info.topMargin,
                0.0);
}

bool Layout::copyFrom(Layout& other) {
    if (&other == this)
        return true;
    // This comes first because it drops this layout's record, which would leave the reference to
    // it taken below dangling. Its result does not stop the copy: a master layout refuses a master
    // but still takes the other values.
    setMasterLayout(other.getMasterLayout());
    const hostapi::LayoutInfo& from = other.getLayoutInfo();
    loadLayoutInfo();
    hostapi::LayoutInfo& to = *layoutInfo;
    // Fields are copied one by one because assigning the whole record would also copy customData,
    // and both layouts would then free the same block.
    to.width = from.width;
    to.height = from.height;
    to.leftMargin = from.leftMargin;
    to.topMargin = from.topMargin;
    to.rightMargin = from.rightMargin;
    to.bottomMargin = from.bottomMargin;
    std::memcpy(to.name, from.name, sizeof to.name);
    to.name[sizeof to.name - 1] = 0;
    to.nameFlag = from.nameFlag;
    to.customNumbering = from.customNumbering;
    to.includeInNumbering = from.includeInNumbering;
    to.numberingStart = from.numberingStart;
    copyToDatabaseText(layoutText(from.text1), to.text1);
    copyToDatabaseText(layoutText(from.text2), to.text2);
    to.showMasterBelow = from.showMasterBelow;
    to.locked = from.locked;
    return writeLayoutInfo();
}

// ---- Plan ----

void Plan::reset() {
    Drawing::reset();
    storeys.reset();
}

[[gnu::hot]] bool Plan::loadStoreys() const {
    if (storeys)
        return true;
    // The list is created before the request, so after a failed read later calls find an empty
    // list and return true. Callers that take the front or back therefore test for empty as well.
    storeys = std::make_unique<StoreyList>();
    hostapi::StoreyInfo info;
    lastError = host::environment(code::GetStoreys, &info, reinterpret_cast<void*>(hostapi::storeyinfo::WithRecords));
    if (lastError != NoError) {
        // A handle that came with an error is still ours to free.
        if (info.records)
            freeHandle(&info.records);
        return false;
    }
    currentStoreyIndex = info.currentIndex;
    // The number of records comes from the handle's size in bytes. Three records with levels 0, 3
    // and 6.5 give two storeys, of heights 3 and 3.5; a single record gives none.
    const int count = info.records ? getHandleSize(info.records) / int(sizeof(hostapi::StoreyRecord)) : 0;
    if (count > 1) {
        const auto* records = reinterpret_cast<const hostapi::StoreyRecord*>(*info.records);
        // n records give n - 1 storeys: the last only carries the level above the top storey.
        for (int i = 0; i + 1 < count; ++i)
            storeys->push_back(
                new Storey(const_cast<Plan*>(this), records[i], records[i + 1].level - records[i].level));
    }
    if (info.records)
        freeHandle(&info.records);
    return true;
}

int Plan::getStoreyCount() const {
    return loadStoreys() ? int(storeys->size()) : 0;
}

// The answer for no storeys is 0 as well, so getStoreyCount is the way to tell the two apart.
std::int16_t Plan::getFirstStoreyIndex() const {
    if (!loadStoreys() || storeys->empty())
        return 0;
    return storeys->front()->getIndex().index;
}

std::int16_t Plan::getLastStoreyIndex() const {
    if (!loadStoreys() || storeys->empty())
        return 0;
    return storeys->back()->getIndex().index;
}

// Matches the host's storey index, not the position in the list; the two need not agree.
[[gnu::hot]] Storey* Plan::getStorey(std::int16_t index) const {
    if (!loadStoreys())
        return nullptr;
    for (Storey* storey : *storeys)
        if (storey && storey->getIndex().index == index)
            return storey;
    return nullptr;
}

Storey* Plan::findStoreyByNumber(std::int16_t number) const {
    if (!loadStoreys())
        return nullptr;
    for (Storey* storey : *storeys)
        if (storey && storey->getNumber() == number)
            return storey;
    return nullptr;
}

// When names repeat, the first in the host's order is returned.
Storey* Plan::findStorey(const String& name) const {
    if (!loadStoreys())
        return nullptr;
    for (Storey* storey : *storeys)
        if (storey && storey->getName() == name)
            return storey;
    return nullptr;
}

Storey* Plan::getCurrentStorey() const {
    if (!loadStoreys() || storeys->empty())
        return nullptr;
    return getStorey(currentStoreyIndex);
}

bool Plan::setCurrentStorey(const Storey& storey, bool flag) {
    if (!activate())
        return false;
    hostapi::StoreyCommand command;
    command.command = 0;
    command.index = storey.getIndex().index;
    // The command's flag is the inverse of the argument: true sends 0 and false sends 1.
    command.flag = flag ? 0 : 1;
    lastError = host::environment(code::ChangeStorey, &command);
    return lastError == NoError;
}

DrawingLink Plan::getLink() const {
    DrawingLink link = Drawing::getLink();
    if (Storey* storey = getCurrentStorey())
        link.setStorey(*storey);
    return link;
}

// Storey number 2 named "Attic" gives "2-Attic"; without a name it gives "2".
String Plan::getText2() const {
    Storey* storey = getCurrentStorey();
    if (!storey)
        return String();
    String text = toString(storey->getNumber());
    const String name = storey->getName();
    if (!name.isEmpty()) {
        text += String("-");
        text += name;
    }
    return text;
}

} // namespace kestrova
