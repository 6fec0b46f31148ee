/*
 * Turns the older schedule data kept with worksheets into records of the schedule database. The
 * handler answers a request event by posting a deferred command, and its perform hands the work to
 * the add-on. In the transaction, canRun fetches the database, project and navigator that run then
 * uses without checking again, so it has to come first. finish falls back on the project block if
 * the database still holds no record.
 */
#include "tools/ScheduleMigrationHandler.h"

#include "JoineryAddon.h"
#include "data/JoineryEvents.h"
#include "data/ScheduleDatabase.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/LegacyBinaryIn.h"
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "model/Navigator.h"
#include "model/Project.h"
#include "model/Views.h"

#include <memory>

namespace joinery {

using namespace kestrova;

namespace {

// Element data of 4 bytes or less holds no schedule: the migration marks what it has read so.
constexpr int kMarkerSize = 4;
constexpr int kLatestVersion = 3;

} // namespace

// ---- ScheduleMigrationHandler ----

ScheduleMigrationHandler::ScheduleMigrationHandler() : DeferredCommand(kCategory, kind::Migrate, 1) {
    enabled = false;
}

void ScheduleMigrationHandler::getEventTypes(EventTypeList& types) {
    types.emplace_back(kCategory, kind::RequestMigration);
}

bool ScheduleMigrationHandler::handleEvent(Event& event) {
    if (event.type != EventType(kCategory, kind::RequestMigration))
        return false;
    post();
    return true;
}

// With no add-on, or one of another type, the cast gives null and the command does nothing.
void ScheduleMigrationHandler::perform() {
    if (auto* addon = dynamic_cast<JoineryAddon*>(Host::instance().addon))
        addon->migrateSchedules();
}

// ---- MigrateScheduleTransaction ----

MigrateScheduleTransaction::MigrateScheduleTransaction(const MemoryBlock& block, std::int32_t version,
                                                       std::int32_t platform)
    : Transaction(Host::instance().getResourceString(32526, 1)), block_(block), version_(version), platform_(platform) {
}

bool MigrateScheduleTransaction::canRun() {
    database_ = findProjectSchedules();
    if (!database_)
        return false;
    Host& host = Host::instance();
    project_ = host.hasProject() ? host.getProject() : nullptr;
    navigator_ = project_ ? project_->getNavigator() : nullptr;
    return project_ && navigator_;
}

std::int32_t MigrateScheduleTransaction::run() {
    for (int i = project_->getWorksheetCount() - 1; i >= 0; --i) {
        Worksheet* worksheet = project_->getWorksheetAt(i);
        if (!worksheet)
            continue;
        // Only the first page-layout object counts; the iterator owns it.
        auto it = worksheet->makeIterator(PageLayoutFilter(), false);
        Element* pageLayout = it.get();
        if (!pageLayout)
            continue;
        std::int32_t version = 0, platform = 0;
        const std::unique_ptr<MemoryBlock> data(
            worksheet->getElementData(pageLayout->getLink(), nullptr, &version, &platform));
        // A block this small is the mark of an earlier migration; a later version is no form this
        // reader knows.
        if (!data || data->getSize() <= kMarkerSize || version > kLatestVersion)
            continue;
        DataBufferIn source(*data, 99);
        // The platform stored with the data decides two things: SignBigEndian gives 1 and Mac
        // Roman, SignLittleEndian gives 2 and Mac Roman, and anything else gives 2 and
        // Windows-1252.
        LegacyBinaryIn in(&source, platform == LegacyBinaryIn::SignBigEndian ? 1 : 2);
        in.setTextEncoding(platform == LegacyBinaryIn::SignBigEndian || platform == LegacyBinaryIn::SignLittleEndian
                               ? LegacyBinaryIn::TextEncoding::MacRoman
                               : LegacyBinaryIn::TextEncoding::Windows1252);
        // Without a record the loop goes on before the marking below, so the worksheet keeps its
        // data and a later run meets it again.
        const ScheduleDatabase::RecordPtr schedule = database_->readLegacySchedule(in, version);
        if (!schedule)
            continue;
        // Comes only after a successful read, since a marked worksheet is skipped by later runs.
        markLegacyDataRead(*worksheet, pageLayout->getLink());
        updateLegacyScheduleItems(*worksheet, getEditManager());
        schedule->setName(worksheet->getText2());
        schedule->setCode(worksheet->getText3());
        // Where several navigator items show the worksheet the first one counts; where there is
        // none, the schedule's worksheet ID is not set here.
        if (const Navigator::NodeListPtr items = navigator_->findItems(worksheet->getLink(), 1);
            items && !items->empty())
            schedule->setWorksheetID(items->front().data().getKey().guid);
    }
    return 0;
}

void MigrateScheduleTransaction::finish(bool success) {
    if (!success || !database_ || block_.getSize() <= 0)
        return;
    // One entry with a record is enough to leave the block unread, whether run made it or it was
    // there before; entries with a null record do not count.
    for (const auto& entry : *database_)
        if (entry.second)
            return;
    // block_ refers to the caller's const block, which must therefore live until this point; the
    // reader gets a copy.
    MemoryBlock kept(block_);
    database_->readLegacyBlock(kept, version_, platform_);
}

} // namespace joinery
