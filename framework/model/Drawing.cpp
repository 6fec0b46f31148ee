#include "model/Drawing.h"

#include "Src/Environment/HostRequests.h"
#include <cmath>
#include <map>

#include "geometry/Cube.h"
#include "model/ElementAreas.h"
#include "model/Layer.h"
#include "model/Project.h"
#include "model/Transformation.h"
#include "model/Views.h"

namespace kestrova {

void Drawing::reset() {
    cacheSelection(nullptr);
}

void Drawing::cacheSelection(std::unique_ptr<ElementLinkList> list) {
    ++selectionEpoch;
    selection = std::move(list);
    selectionIndex.clear();
    if (!selection)
        return;
    for (std::size_t i = 0; i < selection->size(); ++i)
        if (const ElementLink* link = (*selection)[i]; link && !link->getGuid().isNull())
            selectionIndex.emplace(link->getGuid(), i);
}

void copyToDatabaseText(const String& text, std::uint16_t (&field)[256]) {
    // 256 bytes of room: at most 127 characters and the terminating 0.
    for (std::uint16_t& unit : field)
        unit = 0;
    text.copyToUnicode(reinterpret_cast<unsigned short*>(field), 256);
}

String databaseText(const std::uint16_t (&field)[256]) {
    std::uint16_t copy[256];
    for (int i = 0; i < 256; ++i)
        copy[i] = field[i];
    copy[255] = 0;
    return String(reinterpret_cast<const unsigned short*>(copy), unsigned(-1));
}

Guid getDatabaseGuid(std::int16_t kind, std::int32_t index) {
    hostapi::Guid out{};
    if (host::database(hostapi::code::DatabaseOfOldId, &kind, &index, &out) != hostapi::err::NoError)
        return Guid();
    return Guid(out);
}

[[gnu::hot]] bool Drawing::activate() const {
    return project && project->activateDrawing(const_cast<Drawing*>(this));
}

bool Drawing::readInfo(hostapi::DatabaseInfo& info) const {
    if (!activate())
        return false;
    info = hostapi::DatabaseInfo{};
    info.kind = getKind();
    info.databaseGuid = getGuid().getRecord();
    lastError = host::database(hostapi::code::GetDatabaseInfo, &info);
    return lastError == hostapi::err::NoError;
}

bool Drawing::writeText(int which, const String& text) {
    auto info = std::make_unique<hostapi::DatabaseInfo>();
    if (!readInfo(*info))
        return false;
    copyToDatabaseText(text, which == 2 ? info->text2 : which == 3 ? info->text3 : info->text1);
    lastError = host::database(hostapi::code::ModifyDatabaseInfo, info.get());
    return lastError == hostapi::err::NoError;
}

String Drawing::getText1() const {
    auto info = std::make_unique<hostapi::DatabaseInfo>();
    return readInfo(*info) ? databaseText(info->text1) : String();
}

String Drawing::getText2() const {
    auto info = std::make_unique<hostapi::DatabaseInfo>();
    return readInfo(*info) ? databaseText(info->text2) : String();
}

String Drawing::getText3() const {
    auto info = std::make_unique<hostapi::DatabaseInfo>();
    return readInfo(*info) ? databaseText(info->text3) : String();
}

bool Drawing::setText2(const String& text) {
    return writeText(2, text);
}

bool Drawing::setText3(const String& text) {
    return writeText(3, text);
}

bool Drawing::getElementHeader(hostapi::ElementHeader& header) {
    hostapi::ElementServices* services = host::elements();
    if (!services || !project || !project->activateDrawing(this))
        return false;
    lastError = services->getElementHeader(header);
    return lastError == hostapi::err::NoError;
}

bool Drawing::getElementHeader(const Guid& elementGuid, ElementLink* link, Layer* layer, Storey** storey) {
    if (!activate())
        return false;
    hostapi::ElementHeader header;
    header.guid = elementGuid.getRecord();
    hostapi::ElementServices* services = host::elements();
    lastError = services ? services->getElementHeader(header) : hostapi::err::General;
    const bool ok = lastError == hostapi::err::NoError;
    if (link)
        *link = ok ? ElementLink(header, this) : ElementLink();
    if (layer)
        *layer = Layer(AttributeLink(ok ? header.layer : std::int16_t(0), Layer::TypeCode));
    if (storey) {
        *storey = nullptr;
        const std::int32_t kind = getKind();
        if (ok && (kind == hostapi::dbkind::FloorPlan || kind == hostapi::dbkind::Model3D) && project &&
            project->getPlan())
            *storey = project->getPlan()->getStorey(header.floorIndex);
    }
    return ok;
}

bool Drawing::select(const ElementLinkList& links, bool add) {
    hostapi::ElementServices* services = host::elements();
    if (!services || !project || !project->activateDrawing(this))
        return false;
    std::vector<hostapi::Neighbour> records;
    for (ElementLink* link : links)
        if (link)
            records.push_back(link->toSelectionRecord(true));
    cacheSelection(nullptr);
    if (records.empty() && !add)
        return true; // no elements with add false would clear the whole selection
    lastError = services->selectElements(records, add);
    return lastError == hostapi::err::NoError;
}

bool Drawing::copyWithTransformation(const ElementLinkList& links, const Transformation& transformation) {
    hostapi::ElementServices* services = host::elements();
    if (!services || !project || !project->activateDrawing(this))
        return false;
    std::vector<hostapi::Guid> guids;
    for (const ElementLink* link : links)
        if (link && !link->getGuid().isNull())
            guids.push_back(link->getGuid().getRecord());
    lastError = services->editElements(guids, transformation.getRecord());
    return lastError == hostapi::err::NoError;
}

// ---- View requests ----

bool Drawing::sendDoom() {
    return activate() && host::automation(hostapi::code::Doom) == hostapi::err::NoError;
}

bool Drawing::sendRedraw() {
    return activate() && host::database(hostapi::code::RedrawDatabase) == hostapi::err::NoError;
}

bool Drawing::rebuild(bool flag) {
    bool value = flag;
    return activate() && host::automation(hostapi::code::Rebuild, &value) == hostapi::err::NoError;
}

void Drawing::rebuildDatabase() {
    if (activate())
        host::database(hostapi::code::RebuildDatabase);
}

bool Drawing::zoomTo(const Cube& box) {
    if (!activate())
        return false;
    Cube normal = box;
    normal.normalise();
    hostapi::Box hostBox{normal.min.x, normal.min.y, normal.max.x, normal.max.y};
    return host::automation(hostapi::code::Zoom, &hostBox) == hostapi::err::NoError;
}

bool Drawing::zoomToFit() {
    return host::automation(hostapi::code::Zoom) == hostapi::err::NoError;
}

Cube* Drawing::getExtent(bool whole) {
    if (!activate())
        return nullptr;
    hostapi::Box box;
    if (host::database(whole ? hostapi::code::WholeExtent : hostapi::code::ZoomExtent, &box) != hostapi::err::NoError)
        return nullptr;
    return new Cube(box);
}

double Drawing::getDrawingScale() {
    double scale = 0;
    if (!activate() || host::database(hostapi::code::GetDrawingScale, &scale) != hostapi::err::NoError)
        return 0;
    return scale;
}

bool Drawing::setDrawingScale(double scale, bool flag) {
    bool value = flag;
    return host::database(hostapi::code::ChangeDrawingScale, &scale, &value) == hostapi::err::NoError;
}

double Drawing::getModelLengthPerPixel() {
    hostapi::Coord first{0, 0}, second{0, 100};
    if (host::database(hostapi::code::PointToCoord, &first) != hostapi::err::NoError ||
        host::database(hostapi::code::PointToCoord, &second) != hostapi::err::NoError)
        return 0;
    return std::hypot(second.x - first.x, second.y - first.y) / 100;
}

bool Drawing::highlight(const ElementLinkList& links, const hostapi::RGBAColor& colour, bool wireframe) {
    if (highlightShown) {
        host::interfaceFunction(hostapi::code::HighlightElements);
        highlightShown = false;
    }
    if (links.empty())
        return true;
    std::map<hostapi::Guid, hostapi::RGBAColor> table;
    for (const ElementLink* link : links)
        if (link)
            table.emplace(link->getGuid().getRecord(), colour);
    highlightShown = true;
    bool frame = wireframe;
    return host::interfaceFunction(hostapi::code::HighlightElements, &table, &frame) == hostapi::err::NoError;
}

bool Drawing::clearHighlight() {
    highlightShown = false;
    return host::interfaceFunction(hostapi::code::HighlightElements) == hostapi::err::NoError;
}

bool Drawing::drawElements(const ElementLinkList& links) {
    if (!activate())
        return false;
    bool all = true;
    for (const ElementLink* link : links) {
        if (!link)
            continue;
        hostapi::ElementHeader header = link->makeHostHeader();
        if (host::database(hostapi::code::DrawElement, &header) != hostapi::err::NoError)
            all = false;
    }
    return all;
}

} // namespace kestrova
