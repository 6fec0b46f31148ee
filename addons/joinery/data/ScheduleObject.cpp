/*
 * Turns one collated group of doors or windows into a schedule object. makeScheduleObject looks up
 * the group's "_Schedule" part in the library, has generatePart write it when it is missing, and
 * creates an object of it or copies the one kept for this pass. finishScheduleObject then layers
 * the values: the template's, the element's with the schedule's settings over them, and last the
 * identifier rows. Later writers win, so that order matters. The notes data is a separate step,
 * writeNotesData, which the caller takes before storing the object.
 */
#include "data/ScheduleObject.h"

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/Object.h"
#include "elements/Ruzevuv.h"
#include "libraryparts/ComponentLink.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "libraryparts/TypedParameters.h"
#include "model/Layer.h"
#include "model/Phase.h"
#include "presets/settings/NumberSettings.h"
#include "presets/settings/StringSetting.h"

#include <filesystem>

namespace joinery {

using namespace kestrova;

const char* const kScheduleFamily = "{2EF0023B-5E18-4C99-967B-DFF9B10025D3}-{00000000-0000-0000-0000-000000000000}";

namespace {

constexpr const char* kNullFamily = "{00000000-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";

void put(Object& object, const char* name, const Setting& value) {
    object.setValue(value, String(name), 0, 0);
}

// True when the file lies directly inside the folder, both resolved.
bool liesInside(const File& file, const Directory& folder) {
    namespace fs = std::filesystem;
    std::error_code folderError, fileError;
    // For a folder path that ends in a separator, parent_path only drops that separator:
    // "/lib/Parts/" becomes "/lib/Parts". The file "/lib/Parts/A.gsm" then has an equal parent,
    // while "/lib/Parts/../A.gsm" resolves to "/lib/A.gsm" and fails. weakly_canonical accepts a
    // path whose last parts do not exist yet; an error on either side counts as not inside.
    const fs::path inside = fs::weakly_canonical(fs::path(folder.getFolderPath()).parent_path(), folderError);
    const fs::path path = fs::weakly_canonical(fs::path(file.getLocation().getText()), fileError);
    return !folderError && !fileError && path.parent_path() == inside;
}

// Generates the part named name from the element's part over the schedule family's source part; false
// on any failure.
bool generatePart(Ruzevuv& element, const String& name) {
    Library* library = Host::instance().getLibrary();
    const std::unique_ptr<Directory> folder(getScheduleFolder());
    if (!library || !folder)
        return false;
    const String fileName = name + String(".gsm");
    // Tested before a file is made, since the name is built from the element's part name and need
    // not be usable as a file name.
    if (!File::isJoinableName(fileName))
        return false;
    std::unique_ptr<ComponentSource> made(
        library->makeSource(ComponentLink(FamilyGuid(String(kScheduleFamily)), 4, library), nullptr));
    auto* source = dynamic_cast<ParametricSource*>(made.get());
    // The sections are loaded while the source still stands for the family's part; from setFile on
    // it stands for the new file.
    if (!source || source->getLink().type != hostapi::libtype::Object || !source->loadSections())
        return false;
    int error = 0;
    const std::unique_ptr<DataFile> file(folder->createFile(name, 0, error, String("gsm")));
    if (!file || !file->isValid() || !liesInside(*file, *folder))
        return false;
    source->setFile(*file);
    // The part is listed under the name looked for next time, not under its file's name.
    source->setDocumentName(name);
    source->setDetailsFlag(1);
    source->detachLibrary();
    source->setFamilyGuid(FamilyGuid(String(kNullFamily)));
    // Keeps the generated part a descendant of the schedule family, as every schedule part must
    // be.
    source->setParentFamilyGuid(FamilyGuid(String(kScheduleFamily)));
    source->setPartFlagB(true);
    source->setPartFlagA(false);
    source->setParameters(element.getParameters());
    // This follows setParameters, which brings in the element's own list. That list may lack the
    // name parameter, so it is inserted when it is not found.
    const String partName = element.getPartName();
    if (auto* own = dynamic_cast<StringParameter*>(source->findParameter(String("kestWiDoName"))))
        own->setText(partName, 0, 0);
    else
        source->insertParameter(new StringParameter(String("kestWiDoName"), partName), 0);
    // These sections came with the family's source part and must go before the store, or they
    // would be written into the new part.
    for (const std::uint32_t code : {hostapi::fourCC("ANCS"), hostapi::fourCC("MCRS"), hostapi::fourCC("TYPE")})
        source->removeSection(code);
    library->storeSource(*source);
    return library->storeSource(*source);
}

} // namespace

Directory* getScheduleFolder() {
    Library* library = Host::instance().getLibrary();
    Directory* selected = library ? library->getSelectedDirectory() : nullptr;
    if (!selected)
        return nullptr;
    Directory kestrova(*selected, String("Kestrova"), true);
    if (!kestrova.isValid())
        return nullptr;
    auto folder = std::make_unique<Directory>(kestrova, String("Door and Window Schedule Objects"), true);
    return folder->isValid() ? folder.release() : nullptr;
}

namespace {

// The group's values on a new object of its part.
std::shared_ptr<Object> finishScheduleObject(std::shared_ptr<Object> object, const JoineryCollateKey& key,
                                             const JoineryIdentifierList& ids, Object* templateObject) {
    // The template goes first so that it only supplies values which the writers below leave alone.
    if (templateObject)
        object->assignValues(templateObject, false, true, true);
    object->setMirrored(false);
    object->setAngle(0.0);
    object->clearOffset();
    key.writeParameters(*object);
    // This must follow writeParameters, which puts a single value into kestTBMirrored; here the
    // parameter gets one row per identifier instead.
    ids.writeIdentifiers(*object);
    return object;
}

} // namespace

const Object* SchedulePartObjects::find(const String& name) const {
    for (const auto& [part, object] : objects_)
        if (part == name)
            return object.get();
    return nullptr;
}

const Object& SchedulePartObjects::keep(const String& name, std::unique_ptr<Object> object) {
    // The objects sit behind unique_ptr, so a reference handed out earlier stays valid when the
    // vector grows and moves its entries. Duplicates are not checked; makeScheduleObject calls
    // find first.
    objects_.emplace_back(name, std::move(object));
    return *objects_.back().second;
}

std::shared_ptr<Object> makeScheduleObject(const JoineryCollateKey& key, const JoineryIdentifierList& ids,
                                           Object* templateObject, SchedulePartObjects* parts) {
    Ruzevuv& element = key.getElement();
    const String name = key.getPartName() + String("_Schedule");
    Library* library = Host::instance().getLibrary();
    // A kept object skips the library lookup and the generation. For a part named "Oak" the name
    // looked for is "Oak_Schedule".
    const Object* made = parts ? parts->find(name) : nullptr;
    if (!made) {
        std::int32_t type = 0;
        // A result of 0 means the library has no such part. Only then is one generated, and an
        // existing part is used even when the element has a structure. A failure is not kept, so
        // the next group of the same part tries again.
        if (!library || library->findByName(name, type) == 0) {
            if (key.hasStructure() || !generatePart(element, name))
                return nullptr;
        }
        auto fresh = std::make_unique<Object>(name, library);
        if (!fresh->getComponent().isValid() || !fresh->getSource())
            return nullptr;
        if (!parts)
            return finishScheduleObject(std::shared_ptr<Object>(std::move(fresh)), key, ids, templateObject);
        made = &parts->keep(name, std::move(fresh));
    }
    // The kept object is never changed or stored, so its copy is what a new object of the part would be.
    return finishScheduleObject(std::make_shared<Object>(*made), key, ids, templateObject);
}

bool JoineryCollateKey::writeParameters(Object& object) const {
    const Schedule& s = *schedule_;
    Ruzevuv& e = *element_;
    // The element's values come first, because the calls below overwrite some of them with what
    // the group and the schedule say.
    object.assignValues(&e, false, true, true);
    double sill = 0.0;
    // The group's first sill value wins over the element's own when it has at least one row; with
    // the sill dimension off, 0 is written.
    if (s.isSillDimension)
        sill = sillHeight_ && sillHeight_->getDim1() > 0 ? sillHeight_->getValue(0, 0) : e.getSillHeight();
    const String phase = s.isShowPhase ? e.getPhase().getName() : String();
    put(object, "kestWiDoName", StringSetting(partName_->text));
    put(object, "kestSillHeight", LengthSetting(sill));
    put(object, "kestRevealDepth", LengthSetting(e.getRevealDepth()));
    put(object, "kestWallThickness", LengthSetting(wallThickness_));
    put(object, "kestMirrored", BooleanSetting(mirrored_));
    put(object, "kestTBMirrored", BooleanSetting(mirrored_));
    put(object, "kestFlipped", BooleanSetting(flipped_));
    put(object, "gs_reveal_closure_type", StringSetting(String("No Reveal")));
    put(object, "kestShowEleID", BooleanSetting(s.isListingID));
    put(object, "kestShading2D", BooleanSetting(s.isShadedElevations));
    put(object, "kestShowTotal", BooleanSetting(s.isCollatedTotal));
    put(object, "kestShowTypeID", BooleanSetting(s.isTypeCode));
    put(object, "kestShowIDList", BooleanSetting(s.isListingID));
    put(object, "kestIDFont", StringSetting(s.idStyle.font.getName()));
    put(object, "kestIDFontSize", RealSetting(s.idStyle.size));
    put(object, "kestIDFontFlags", Int32Setting(std::int32_t(s.idStyle.face)));
    put(object, "kestIDTextPen", Int32Setting(s.idStyle.pen.getIndex().index));
    put(object, "kestShowNotes", BooleanSetting(s.isAdditionalNotes));
    put(object, "kestShowCategories", BooleanSetting(s.isIncludeCategory));
    put(object, "isRenovationVisible", BooleanSetting(s.isShowPhase));
    put(object, "renovationStatus", StringSetting(phase));
    put(object, "kestNotesFont", StringSetting(s.noteStyle.font.getName()));
    put(object, "kestNotesTextHeight", RealSetting(s.noteStyle.size));
    put(object, "kestNotesTextStyle", Int32Setting(std::int32_t(s.noteStyle.face)));
    put(object, "kestNotesTextPen", Int32Setting(s.noteStyle.pen.getIndex().index));
    put(object, "updateAll", Int32Setting(1));
    object.setLayer(s.getObjectLayer());
    // A local list, so the group's own notes stay unchanged. With additional notes off it stays
    // empty but is still written.
    JoineryNotes notes(notes_->getDatabase());
    if (s.isAdditionalNotes)
        notes.assignNotes(*notes_);
    notes.writeToElement(object);
    return true;
}

void JoineryCollateKey::writeNotesData(Object& object) const {
    JoineryNotes notes(notes_->getDatabase());
    if (schedule_->isAdditionalNotes)
        notes.assignNotes(*notes_);
    auto block = std::make_unique<MemoryBlock>();
    // Ownership passes to the object only when the block was written; otherwise unique_ptr frees
    // it and the object's user data is left alone.
    if (notes.writeToBlock(*block))
        object.setUserData(block.release());
}

void JoineryIdentifierList::writeIdentifiers(Object& object) const {
    if (auto* id = dynamic_cast<StringParameter*>(object.findParameter(String("kestTBID"))))
        id->setText(String(), 0, 0);
    auto* ids = dynamic_cast<StringParameter*>(object.findParameter(String("kestTBIDs")));
    auto* guids = dynamic_cast<StringParameter*>(object.findParameter(String("kestTBGUID")));
    auto* mirrored = dynamic_cast<BooleanParameter*>(object.findParameter(String("kestTBMirrored")));
    // Each of the three may be missing from the part, and those present are sized before their
    // rows are filled. Three identifiers give three rows, with row 1 of every list describing the
    // second identifier.
    for (Parameter* p :
         {static_cast<Parameter*>(ids), static_cast<Parameter*>(guids), static_cast<Parameter*>(mirrored)})
        if (p)
            p->setDim1(size());
    std::uint64_t row = 0;
    for (const JoineryIdentifier* identifier : *this) {
        if (ids)
            ids->setText(identifier->elementID, row, 0);
        if (guids)
            guids->setText(identifier->guid.toString(), row, 0);
        if (mirrored)
            mirrored->putValue(identifier->mirrored, row, 0);
        ++row;
    }
}

} // namespace joinery
