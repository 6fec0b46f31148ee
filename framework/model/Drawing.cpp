#include "model/Drawing.h"

#include "Src/Environment/HostRequests.h"
#include "model/ElementAreas.h"
#include "model/Project.h"
#include "model/Transformation.h"

namespace kestrova {

void Drawing::reset() {
    cacheSelection(nullptr);
}

void Drawing::cacheSelection(std::unique_ptr<ElementLinkList> list) {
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

bool Drawing::activate() const {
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

} // namespace kestrova
