/*
 * Rebuilds the library parts behind placed timbers, and puts new scripts and user data into other
 * upgradeable objects, as one transaction. canRun gathers the objects, may ask the user, and sorts
 * them by part index; run then takes one object per group of equal indices and sends it down the
 * profile or the blob path. The profile path fills a copy of the type's template with the old
 * values and polygon, stores it and refreshes the timbers that use it. canRun has to come before
 * run, since it sets the list run works on and the order it relies on.
 */
#include "timber/ProfileUpgrade.h"

#include "timber/Blob.h"
#include "timber/BlobScripts.h"
#include "timber/ProfileFilters.h"
#include "timber/ProfilePlacement.h"
#include "timber/ProfileScript.h"
#include "timber/TimberCollection.h"

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "geometry/CadPolygon.h"
#include "interface/Alert.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "libraryparts/ParameterLink.h"
#include "libraryparts/TypedParameters.h"
#include "model/Views.h"

#include <algorithm>
#include <cmath>

namespace halvenk {

namespace {

// The string list for errors; the item numbers below index into it, except the last two, which
// belong to the lists of warnings and undo names.
constexpr std::int16_t MessageList = 32524;
constexpr int ElevationTemplateMissing = 1;
constexpr int ExtrusionTemplateMissing = 2;
constexpr int PartNotMade = 11;
constexpr int UpgradeQuestion = 10; // of the warnings
constexpr int UpgradeUndoName = 10; // of the undo names

void showError(int item) {
    ErrorAlert().show(Host::instance().getResourceString(MessageList, item));
}

// Gives null both when there is no such parameter and when it has another type, so callers need
// one test for the two cases.
template <class P> P* typed(ObjectSource& part, const char* name) {
    return dynamic_cast<P*>(part.findParameter(String(name)));
}

// On false the value is left as it was.
bool readInteger(ObjectSource& part, const char* name, int& value) {
    Parameter* parameter = part.findParameter(String(name));
    if (auto* shortForm = dynamic_cast<IntegerParameter*>(parameter))
        value = shortForm->getValue(0, 0);
    else if (auto* longForm = dynamic_cast<LongParameter*>(parameter))
        value = longForm->getValue(0, 0);
    else
        return false;
    return true;
}

// A parameter that is missing or of another type is passed over silently. The first form narrows
// the value to a short, so this suits small numbers such as a version.
void writeInteger(ObjectSource& part, const char* name, int value) {
    Parameter* parameter = part.findParameter(String(name));
    if (auto* shortForm = dynamic_cast<IntegerParameter*>(parameter))
        shortForm->assignValue(short(value), 0, 0);
    else if (auto* longForm = dynamic_cast<LongParameter*>(parameter))
        longForm->assignValue(value, 0, 0);
}

void setLength(ObjectSource& part, const char* name, double value) {
    if (auto* parameter = typed<LengthParameter>(part, name))
        parameter->assignValue(value, 0, 0);
}

// The rest of the rebuild once the template copy exists; false for a failure of any step.
bool rebuild(ObjectSource& old, ObjectSource& made, const String& name, int type, int version, CadPoint& offset) {
    std::unique_ptr<DataFile> file(old.getFile());
    String text;
    readProfileText(old, text);
    // An empty text is the only sign that no polygon was found, as readProfileText returns true
    // either way.
    if (!file || text.isEmpty())
        return false;
    file->close();
    made.setFile(*file);
    int newVersion = 0;
    if (!readInteger(made, "morvia_version", newVersion))
        return false;
    // The template's version was read before this call because the old values may include the old
    // version number. Without writing it back, a part made from a version 3 template could end up
    // marked 2, and the block would go to the 3D script.
    made.assignValues(&old, false, true, true);
    writeInteger(made, "morvia_version", newVersion);
    if (auto* timberName = typed<StringParameter>(made, "timberName"))
        timberName->assignValue(name, 0, 0);

    CadPolygon polygon(5, 0, true);
    // The text is parsed by the old part's own version, the form it was written in, while
    // writeProfileScript below goes by the new one. The version argument is a different number:
    // the timber's anchor scheme.
    if (!parseStoredProfile(getProfileVersion(old), text, polygon))
        return false;
    polygon.removeRepeatedVertices2D(1e-5);
    // A lathe outline of an older scheme that starts and ends on the axis y = 0 counts as closed.
    // From (0, 0) over (0.5, 0.2) to (1, 0), the closing edge runs along the axis itself.
    if (type == LatheProfile && version < 3 && polygon.getVertexCount() > 0 &&
        std::fabs(polygon.vertexAt(0).y) <= 1e-5 && std::fabs(polygon.vertexAt(polygon.getVertexCount() - 1).y) <= 1e-5)
        polygon.setClosed(true);
    if (!writeProfileScript(made, type, polygon))
        return false;

    // For elevation timbers of this scheme, applyProfileToTimbers reads these two values back and
    // copies them into each timber.
    if (version < 2) {
        setLength(made, "anchorY", 0.0);
        setLength(made, "anchorZ", 0.0);
    }
    if (newVersion < 3) {
        // This reads back the block just written, so it must follow writeProfileScript. For an
        // elevation it also fills offset, which the caller passes on to the timbers.
        if (type == ElevationProfile || type == SectionProfile)
            rewriteProfileScript(made, type, offset);
        if (auto* length = typed<LengthParameter>(made, "length"))
            made.setA(length->getValue(0, 0));
        // Read after the rewrite, which may have set the width and depth again.
        if (auto* wide = typed<LengthParameter>(made, "profWide"))
            made.setB(wide->getValue(0, 0));
        if (auto* deep = typed<LengthParameter>(made, "profDeep"))
            made.setZzyzx(deep->getValue(0, 0));
    }
    if (newVersion == 3 && type == LatheProfile) {
        auto* wide = typed<LengthParameter>(made, "profWide");
        auto* deep = typed<LengthParameter>(made, "profDeep");
        auto* radius = typed<LengthParameter>(made, "profRadius");
        if (wide && deep && radius)
            radius->assignValue(deep->getValue(0, 0), 0, 0);
    }
    // A part that was not stored must not be refitted to.
    if (!storeWholePart(made))
        return false;
    if (newVersion == 3) {
        // The flags are raised after the store, on the part in memory, and each is applied before
        // the next is set, changeVersion first.
        for (const char* flag : {"changeVersion", "runCalculations"})
            if (auto* parameter = typed<BooleanParameter>(made, flag)) {
                parameter->assignValue(true, 0, 0);
                made.applyParameters({ParameterLink(String(flag))}, false, true);
            }
    }
    return true;
}

} // namespace

// The caller's pointer changes only on full success, when the old source is destroyed and the new
// part takes its place. After a failure it still holds the old source, by then detached from its
// library.
bool rebuildProfilePart(std::unique_ptr<ObjectSource>& source, const String& name, int type, int version,
                        CadPoint& offset) {
    if (!source)
        return false;
    // Its sections and parameters are read while it still names its part.
    source->loadSections();
    source->getParameterCount();
    source->detachLibrary();
    std::unique_ptr<ObjectSource> made(makeProfileSource(type));
    if (!made) {
        showError(type == ElevationProfile ? ElevationTemplateMissing : ExtrusionTemplateMissing);
        return false;
    }
    if (!rebuild(*source, *made, name, type, version, offset)) {
        showError(PartNotMade);
        return false;
    }
    source = std::move(made);
    return true;
}

void applyProfileToTimbers(Drawing& drawing, std::int32_t partIndex, ObjectSource& source, int type, int version,
                           const CadPoint& offset) {
    Plan* plan = Host::instance().getPlan();
    if (!plan)
        return;
    plan->clearSelection();
    ElementSelection<Object> objects;
    objects.offerAll(*plan, IsCustomTimber(Drawing::Filter(Object::TypeCode, false, false, false), partIndex));
    ElementSelection<Crafted> timbers;
    collectTimbers(*plan, objects.members(), timbers, false);

    auto* anchorY = typed<LengthParameter>(source, "anchorY");
    auto* anchorZ = typed<LengthParameter>(source, "anchorZ");
    // Only elevation timbers of anchor scheme 1 have their anchor data replaced; the rest are just
    // recalculated and stored.
    const bool oldAnchors = type == ElevationProfile && version < 2;
    for (std::size_t i = 0; i < timbers.size(); ++i) {
        Crafted& timber = *timbers.at(i);
        if (oldAnchors) {
            timber.setAnchorType(1);
            // The timber gets the reverse of the polygon's move: a box whose lower corner was at
            // (-0.2, -0.1) was moved by (0.2, 0.1), so the offsets become -0.2 and -0.1.
            timber.setXOffset(-offset.getX());
            timber.setYOffset(-offset.getY());
            timber.setAnchorY(anchorY ? anchorY->getValue(0, 0) : 0.0);
            timber.setAnchorZ(anchorZ ? anchorZ->getValue(0, 0) : 0.0);
        }
        // The anchor values must be in place before the recalculation is requested, and the
        // element is stored after the refresh so that it is saved in its new state.
        timber.requestCalculations();
        timber.sizeChanged();
        timber.refresh();
        plan->storeElement(*timber.asElement(), false, true);
        timber.updateSpots(true);
    }
    timbers.storeAll(plan);
    if (dynamic_cast<CutPlane*>(&drawing))
        drawing.rebuild(false);
    else
        drawing.rebuildDatabase();
}

// The list, when given, is not owned and must outlive the transaction; with a null list canRun
// searches the drawing instead.
ObjectUpgradeTransaction::ObjectUpgradeTransaction(Drawing* drawing, std::vector<std::unique_ptr<Object>>* objects)
    : Transaction(Host::instance().getResourceString(32526, UpgradeUndoName)), given(objects), drawing(drawing) {}

bool ObjectUpgradeTransaction::canRun() {
    if (given) {
        working = given;
    } else {
        if (!drawing)
            return false;
        selection.offerAll(*drawing, IsUpgradeable(Drawing::Filter(2, element_id(std::uint8_t(Object::TypeCode)), true,
                                                                   false, false)));
        ElementSelection<Crafted> timbers;
        collectTimbers(*drawing, selection.members(), timbers, false);
        // The timbers go back after the objects that are none, as their timber classes.
        for (std::unique_ptr<Crafted>& timber : timbers.members()) {
            if (auto* object = dynamic_cast<Object*>(timber->asElement())) {
                // The selection gives up its pointer before the other list takes the same element,
                // so that it has one owner at a time. A timber whose element is not an Object
                // stays where it is.
                timber.release();
                selection.members().emplace_back(object);
            }
        }
        working = &selection.members();
    }
    if (working->empty())
        return false;
    // The question is asked only for objects found by the search, not for a given list; an answer
    // other than 1 stops the upgrade.
    if (!given && ConfirmAlert().ask(Host::instance().getResourceString(32523, UpgradeQuestion)) != 1)
        return false;
    // run compares neighbours to treat a part once, so objects of one part must stand together:
    // indices 7, 3, 7 become 3, 7, 7, with the two 7s in their former order. A given list is
    // reordered in place.
    std::stable_sort(working->begin(), working->end(),
                     [](const std::unique_ptr<Object>& a, const std::unique_ptr<Object>& b) {
                         return a->getPartIndex() < b->getPartIndex();
                     });
    return true;
}

std::int32_t ObjectUpgradeTransaction::run() {
    if (!working)
        return 0;
    Host& host = Host::instance();
    // Groups are off while the parts are worked on, and come back on only if they were on before.
    const bool groups = host.areGroupsEnabled();
    if (groups)
        host.setGroupsEnabled(false);
    for (std::size_t i = 0; i < working->size(); ++i) {
        Object& object = *(*working)[i];
        if (i > 0 && (*working)[i - 1]->getPartIndex() == object.getPartIndex())
            continue;
        const int type = getProfileKind(object);
        if (type >= 0)
            upgradeProfilePart(object, type);
        else if (!dynamic_cast<Crafted*>(&object) || dynamic_cast<Blob*>(&object))
            upgradeBlobPart(i, object, dynamic_cast<Blob*>(&object) != nullptr);
    }
    if (groups)
        host.setGroupsEnabled(true);
    return 0;
}

void ObjectUpgradeTransaction::upgradeProfilePart(Object& object, int type) {
    Library* library = Host::instance().getLibrary();
    if (!library || !drawing)
        return;
    std::unique_ptr<ObjectSource> source(dynamic_cast<ObjectSource*>(library->getSource(object.getComponent())));
    if (!source)
        return;
    // This cast throws for an object that is not Crafted, so getProfileKind may give 0 or more
    // only for one that is.
    auto& timber = dynamic_cast<Crafted&>(object);
    String name;
    if (!timber.getPartName(name))
        name = String();
    int version = 1;
    // Scheme 1 is assumed when the timber has none, and is set again here in case the failed call
    // wrote to the variable.
    if (!timber.getAnchorScheme(version))
        version = 1;
    CadPoint offset;
    if (!rebuildProfilePart(source, name, type, version, offset))
        return;
    std::int32_t partType = 4;
    // By now source is the rebuilt and stored part, so the index is looked up afresh by its name.
    const std::int32_t index = library->findByName(source->getLibPartName(), partType);
    applyProfileToTimbers(*drawing, index, *source, type, version, offset);
}

void ObjectUpgradeTransaction::upgradeBlobPart(std::size_t first, Object& object, bool blob) {
    Library* library = Host::instance().getLibrary();
    if (!library)
        return;
    std::unique_ptr<ComponentSource> own(library->getSource(object.getComponent()));
    // For a blob, own keeps its part until the function ends, since the search gets only a bare
    // pointer to it. Otherwise own hands its part over and is left empty.
    std::unique_ptr<ComponentSource> part(blob ? findBlobSourcePart(own.get()) : own.release());
    auto* parametric = dynamic_cast<ParametricSource*>(part.get());
    if (!parametric)
        return;
    // Details and sections are loaded before setLink changes which part this source names.
    parametric->getDetails();
    parametric->loadSections();
    // Stored into the object's own part (an earlier upgrade's copy), with the content of its origin.
    if (blob)
        part->setLink(object.getComponent());
    bool createdCopy = false;
    // The owning pointer itself is passed and may be exchanged, so from here on only upgraded is
    // used.
    ObjectSource* upgraded = injectBlobScripts(part, createdCopy);
    if (!upgraded)
        return;

    // Owns the objects found in the drawing while targets holds bare pointers to them, so it must
    // last until the loop below is done.
    ElementSelection<Object> everyObject;
    std::vector<Object*> targets;
    if (chosenOnly) {
        // Relies on the sort in canRun: the chosen objects of this part form one run that starts
        // at first.
        for (std::size_t i = first; i < working->size() && (*working)[i]->getPartIndex() == object.getPartIndex(); ++i)
            targets.push_back((*working)[i].get());
    } else if (drawing) {
        everyObject.offerAll(
            *drawing, IsObjectIndex(Drawing::Filter(Object::TypeCode, false, false, false), object.getPartIndex()));
        for (const std::unique_ptr<Object>& member : everyObject.members())
            targets.push_back(member.get());
    }
    // Four letters without a closing zero, matching the length of 4 given to the memory block.
    const char kBlob[] = {'B', 'L', 'O', 'B'};
    for (Object* target : targets) {
        Drawing* home = target->getLink().getDrawing();
        if (!home)
            continue;
        // The sizes are taken before the component is switched and set again afterwards, so the
        // object keeps them whatever the switch does.
        const double a = target->getA(), b = target->getB(), zzyzx = target->getZzyzx();
        if (createdCopy) {
            target->setComponent(upgraded->getLink(), false, true);
            home->storeElement(*target, false, true);
        }
        MemoryBlock block(kBlob, 4);
        target->writeUserData(&block, true, 12);
        target->setA(a);
        target->setB(b);
        target->setZzyzx(zzyzx);
        // This store carries the user data and the restored sizes; the one above saved only the
        // switch to the copy.
        home->storeElement(*target, false, true);
    }
}

} // namespace halvenk
