/*
 * Links keynote files to a keynote database and reads linked files again on request. A new link
 * works on copies: FileLinker reads the file and writes the link record, and after the review both
 * copies go to the caller as a LinkResult to reply or store. An update works in place: updateLinks
 * lets a LinkUpdater read each file and merges the result into the given database. LinkUpdater
 * replaces the way the file, settings and key are obtained, while getLinkKey keeps keynotes and
 * link record under the same key.
 */
#include "exchange/KeynoteLinker.h"

#include "data/KeynotePrefs.h"
#include "exchange/KeynoteChangesDialog.h"
#include "exchange/LinkSourceDialog.h"
#include "exchange/MasterDataHandler.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "interface/ItemReceiver.h"
#include "shipping/PackageSupport.h"

#include <boost/make_shared.hpp>

#include <vector>

namespace keynotes {
namespace {

using kestrova::DataFile;
using kestrova::Guid;
using kestrova::Host;

// Each line names a string list and the items taken from it, the two numbers addonText expects.
constexpr int kAlerts = 32524, kAlreadyLinked = 13;
constexpr int kTitles = 32520, kUpdateTitle = 23;
constexpr int kQuestions = 32522, kCannotOpen = 4;
constexpr int kButtons = 32521, kLocate = 46, kSkip = 47, kCancelUpdate = 48;

String addonText(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

// The values a link record carries, the edit time last (the setters of the status and mappings stamp it).
void copyLinkValues(ExternalFile& to, const ExternalFile& from) {
    to.setName(from.getRecordName());
    to.setType(from.getType());
    to.setSeparator(from.getSeparator());
    to.setQuoted(from.isQuoted());
    to.setHeader(from.isHeader());
    to.setMappings(from.getMappings());
    to.setCut(from.isCut());
    to.setEditTime(from.getEditTime());
}

// The dialog answered 1 and the user accepted the review of incoming against database.
bool reviewed(KeynoteDatabase& database, KeynoteDatabase& incoming, ExternalFileDatabase* linkedFiles) {
    KeynoteChangesDialog review(&database, &incoming, linkedFiles, false);
    return review.open() == 1;
}

} // namespace

bool KeynoteLinker::handleEvent(kestrova::Event& event) {
    if (event.type.category != kCategory)
        return false;
    if (event.type.kind == kind::UpdateLinks) {
        auto* request = dynamic_cast<UpdateLinksEvent*>(&event);
        // A request of another type, or one lacking a database, is still answered, with 0.
        const bool updated = request && request->database && request->linkedFiles &&
                             updateLinks(request->keys, *request->database, *request->linkedFiles);
        event.reply(boost::make_shared<kestrova::ItemMessage>(std::int16_t(updated ? 1 : 0)));
        return true;
    }
    if (event.type.kind != kind::Link)
        return false;
    if (auto* request = dynamic_cast<LinkKeynoteEvent*>(&event)) {
        if (!request->database || !request->linkedFiles)
            return true;
        LinkResult linked = chooseLinkSource(*request->database, *request->linkedFiles);
        // Without a result no reply is made. The second database may be null in the reply, since a
        // specification adds no link record.
        if (linked.first)
            event.reply(boost::make_shared<KeynoteDatabase::Message>(
                std::shared_ptr<KeynoteDatabase>(linked.first.release()),
                std::shared_ptr<ExternalFileDatabase>(linked.second.release())));
        return true;
    }
    KeynoteDatabase* database = findProjectKeynotes();
    auto* linkedFiles =
        dynamic_cast<ExternalFileDatabase*>(kestrova::findProjectPackage(ExternalFileDatabase::kPackageCode));
    if (!database || !linkedFiles)
        return true;
    LinkResult linked = chooseLinkSource(*database, *linkedFiles);
    if (!linked.first)
        return true;
    // Storing takes the database out of linked, so the pointer is kept for updateDeletedRecords,
    // which runs after the link records are stored as well.
    KeynoteDatabase* stored = linked.first.get();
    // The keynotes go first: if they cannot be stored, the new link records are not stored either,
    // and no link is left without its keynotes.
    if (!kestrova::storeProjectPackage(linked.first.release(), true))
        return true;
    if (linked.second)
        kestrova::storeProjectPackage(linked.second.release(), true);
    stored->updateDeletedRecords();
    if (kestrova::Addon* addon = Host::instance().addon)
        addon->savePreferences(0);
    return true;
}

LinkResult chooseLinkSource(KeynoteDatabase& database, ExternalFileDatabase& linkedFiles) {
    const auto* masterspec = dynamic_cast<const MasterSpecPrefs*>(kestrova::findProjectPackage(MasterSpecPrefs::kCode));
    // There is nothing to ask when a local file is the only possible source, so the source dialog
    // is passed over.
    if (!masterspec || !masterspec->available)
        return linkLocalFile(database, linkedFiles);
    LinkSourceDialog source;
    if (source.open() != 1 || !source.isAccepted())
        return {};
    if (source.isLocalFile())
        return linkLocalFile(database, linkedFiles);
    // A specification is imported into a copy that the review then offers; it adds no link record.
    std::unique_ptr<KeynoteDatabase> copy(database.copyFiltered(KeynoteDatabase::FilterPtr()));
    bool imported = false;
    kestrova::Addon* addon = Host::instance().addon;
    // The projects go into the one copy in turn, each with its own receiver for the answer; a
    // single nonzero answer is enough to go on to the review.
    for (const Guid& project : source.getChosenProjects()) {
        kestrova::ItemReceiver receiver;
        ImportMasterspecEvent import(project, copy.get(), &receiver);
        if (addon)
            addon->publish(import);
        imported = imported || receiver.value != 0;
    }
    if (!imported || !reviewed(database, *copy, &linkedFiles))
        return {};
    return {std::move(copy), nullptr};
}

LinkResult linkLocalFile(KeynoteDatabase& database, ExternalFileDatabase& linkedFiles) {
    // FileLinker writes the link record during the import, before the review. Writing it to a copy
    // means that a cancelled review drops the record together with the keynotes.
    std::unique_ptr<ExternalFileDatabase> files(linkedFiles.copyFiltered(ExternalFileDatabase::FilterPtr()));
    FileLinker linker(&database, files.get());
    std::unique_ptr<KeynoteDatabase> result(linker.importFile(DatabaseSource::externalFile));
    if (!result || !reviewed(database, *result, files.get()))
        return {};
    return {std::move(result), std::move(files)};
}

bool updateLinks(const KeynoteList& keys, KeynoteDatabase& database, ExternalFileDatabase& linkedFiles) {
    // The keys are collected before any file is read, because each import below can write to
    // linkedFiles, which should not happen while it is being iterated.
    std::vector<Guid> links;
    if (keys.empty()) {
        for (const auto& entry : linkedFiles)
            if (entry.second && !entry.second->isCut())
                links.push_back(entry.first);
    } else {
        for (const TaggedIndex& key : keys)
            links.push_back(key.getGuid());
    }
    bool updated = false;
    for (const Guid& link : links) {
        const auto record = linkedFiles.findRecord(link, true);
        if (!record)
            continue;
        auto file = std::make_unique<DataFile>(record->getRecordName(), hostapi::openmode::Read, false);
        if (!file->isValid() || !file->open(hostapi::openmode::Read) || !file->setPosition(0)) {
            file->close();
            // A null file is what tells LinkUpdater that the user has to locate it.
            file.reset();
            String message = addonText(kQuestions, kCannotOpen);
            message.replaceAll(String("$1"), record->getRecordName());
            kestrova::CustomAlert alert(addonText(kTitles, kUpdateTitle), addonText(kButtons, kLocate),
                                        addonText(kButtons, kSkip), addonText(kButtons, kCancelUpdate));
            const std::int16_t answer = alert.ask(message, String());
            if (answer == 2)
                continue;
            // Every answer other than locate and skip ends the whole update with false. Links
            // merged earlier stay merged: if the second of three is cancelled, the first one's
            // keynotes are already in the database and the third is not tried.
            if (answer != 1)
                return false;
        }
        LinkUpdater updater(file.release(), &database, &linkedFiles, link);
        std::unique_ptr<KeynoteDatabase> read(updater.importFile(DatabaseSource::externalFile));
        // A link that could not be read is passed over with its held keynotes unchanged, as they
        // are marked only after this test.
        if (!read)
            continue;
        updated = true;
        // The link's keynotes lose to every keynote of the file; those no longer in it stay deleted.
        const KeynoteDatabase::SharedPairList held =
            database.selectRecords(DatabaseSource::externalFile, TaggedIndex(link), false);
        for (const auto& entry : *held) {
            if (!entry.second)
                continue;
            entry.second->setCut(true);
            entry.second->setEditTime(kestrova::DateTime());
        }
        kestrova::PackageList list;
        database.merge(*read, list);
    }
    return updated;
}

// FileLinker

KeynoteDatabase* FileLinker::importFile(DatabaseSource source) {
    // chooseFile and askImportSettings fill link_ and linkKey_ in the course of the import, so
    // both are used only after it.
    std::unique_ptr<KeynoteDatabase> result(FileImporter::importFile(source));
    if (!result || !linkedFiles_)
        return nullptr;
    const Guid key = getLinkKey();
    // A revived or updated link finds its old record here and overwrites it; a new key gets a
    // record first.
    auto record = linkedFiles_->findRecord(key, false);
    if (!record)
        record = linkedFiles_->findRecord(linkedFiles_->insertRecord(Guid(), link_.getRecordName(), key), false);
    if (!record)
        return nullptr;
    copyLinkValues(*record, link_);
    // Comes last because copyLinkValues also copies the edit time of link_, which would replace
    // the new stamp.
    record->touch();
    return result.release();
}

DataFile* FileLinker::chooseFile() {
    return askForFile(Guid());
}

DataFile* FileLinker::askForFile(const Guid& own) {
    if (!linkedFiles_)
        return nullptr;
    std::unique_ptr<DataFile> file(FileImporter::chooseFile());
    if (!file)
        return nullptr;
    const String path = file->getLocation();
    // The path is compared with the other links, so passing own lets an existing link be given its
    // own path again.
    const Guid linked = linkedFiles_->findNameClash(path, own);
    if (!linked.isNull()) {
        const auto record = linkedFiles_->findRecord(linked, false);
        // Only a live link blocks the file; a clash with a deleted one goes on and is used for the
        // key below.
        if (record && !record->isCut()) {
            kestrova::ErrorAlert().show(addonText(kAlerts, kAlreadyLinked));
            return nullptr;
        }
    }
    // An unknown path gets a fresh key, while the path of a deleted link K gets K again, so the
    // keynotes return to the link they had. With own given, linkKey_ stays unset, as LinkUpdater
    // answers getLinkKey from updated_.
    if (own.isNull())
        linkKey_ = linked.isNull() ? Guid::generate() : linked;
    link_.setName(path);
    link_.setType(ExternalFile::FileType(getFormat()));
    return file.release();
}

bool FileLinker::readFile(DataFile& file, KeynoteDatabase& target) {
    if (!FileImporter::readFile(file, target))
        return false;
    // getLinkKey is virtual, so this also puts an updated link's keynotes under the existing key.
    assignSource(target, DatabaseSource::externalFile, TaggedIndex(getLinkKey()));
    return true;
}

bool FileLinker::askImportSettings(DataFile& file, CSVImportSettings& settings) {
    if (!linkedFiles_ || !FileImporter::askImportSettings(file, settings))
        return false;
    // The format is taken again after the dialog, so that link_ holds the type and the settings
    // that belong together. A cancelled dialog leaves link_ untouched.
    link_.setType(ExternalFile::FileType(getFormat()));
    link_.setSeparator(settings.separator);
    link_.setMappings(settings.mappings);
    link_.setQuoted(settings.isQuoted);
    link_.setHeader(settings.isHeader);
    return true;
}

// LinkUpdater

LinkUpdater::LinkUpdater(DataFile* opened, KeynoteDatabase* database, ExternalFileDatabase* linkedFiles,
                         const Guid& linkKey)
    : FileLinker(database, linkedFiles), opened_(opened), updated_(linkKey), located_(!opened) {}

LinkUpdater::~LinkUpdater() = default;

DataFile* LinkUpdater::chooseFile() {
    const auto record = linkedFiles_ ? linkedFiles_->findRecord(updated_, false) : nullptr;
    if (record)
        setFormat(int(record->getType()));
    // The file to locate is looked for under the type it had.
    if (!opened_)
        return askForFile(updated_);
    // An opened file can only be read with the stored settings, so a missing record ends the
    // import.
    if (!record)
        return nullptr;
    // askForFile, which otherwise fills link_, is not run on this path. Without this copy
    // importFile would overwrite the stored path and settings with those of an empty link_.
    copyLinkValues(link_, *record);
    return opened_.release();
}

bool LinkUpdater::askImportSettings(DataFile& file, CSVImportSettings& settings) {
    // Asks located_ and not opened_, because chooseFile has released the file by now and opened_
    // is null in both cases.
    if (located_)
        return FileLinker::askImportSettings(file, settings);
    const auto record = linkedFiles_ ? linkedFiles_->findRecord(updated_, false) : nullptr;
    if (!record)
        return false;
    settings.mappings = record->getMappings();
    settings.separator = record->getSeparator();
    settings.isQuoted = record->isQuoted();
    settings.isHeader = record->isHeader();
    // The link record holds no duplicate mode, so this one is fixed for each update without a
    // dialog.
    settings.duplicateMode = 0;
    return true;
}

bool LinkUpdater::readFile(DataFile& file, KeynoteDatabase& target) {
    // Must run before the file is read: keynotes found in the file then replace the marked ones,
    // and those missing from it keep the mark. Afterwards it would delete the keynotes just read
    // as well.
    for (auto& entry : target) {
        if (!entry.second)
            continue;
        entry.second->setCut(true);
        entry.second->setEditTime(kestrova::DateTime());
    }
    return FileLinker::readFile(file, target);
}

} // namespace keynotes
