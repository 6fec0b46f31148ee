#include "timber/ProfileUpgrade.h"

#include "timber/ProfilePlacement.h"
#include "timber/ProfileScript.h"

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "geometry/CadPolygon.h"
#include "interface/Alert.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/ParameterLink.h"
#include "libraryparts/TypedParameters.h"

#include <cmath>

namespace halvenk {

namespace {

constexpr std::int16_t MessageList = 32524;
constexpr int ElevationTemplateMissing = 1;
constexpr int ExtrusionTemplateMissing = 2;
constexpr int PartNotMade = 11;

void showError(int item) {
    ErrorAlert().show(Host::instance().getResourceString(MessageList, item));
}

template <class P> P* typed(ObjectSource& part, const char* name) {
    return dynamic_cast<P*>(part.findParameter(String(name)));
}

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
    if (!file || text.isEmpty())
        return false;
    file->close();
    made.setFile(*file);
    int newVersion = 0;
    if (!readInteger(made, "morvia_version", newVersion))
        return false;
    made.assignValues(&old, false, true, true);
    writeInteger(made, "morvia_version", newVersion);
    if (auto* timberName = typed<StringParameter>(made, "timberName"))
        timberName->assignValue(name, 0, 0);

    CadPolygon polygon(5, 0, true);
    if (!parseStoredProfile(getProfileVersion(old), text, polygon))
        return false;
    polygon.removeRepeatedVertices2D(1e-5);
    if (type == LatheProfile && version < 3 && polygon.getVertexCount() > 0 &&
        std::fabs(polygon.vertexAt(0).y) <= 1e-5 && std::fabs(polygon.vertexAt(polygon.getVertexCount() - 1).y) <= 1e-5)
        polygon.setClosed(true);
    if (!writeProfileScript(made, type, polygon))
        return false;

    if (version < 2) {
        setLength(made, "anchorY", 0.0);
        setLength(made, "anchorZ", 0.0);
    }
    if (newVersion < 3) {
        if (type == ElevationProfile || type == SectionProfile)
            rewriteProfileScript(made, type, offset);
        if (auto* length = typed<LengthParameter>(made, "length"))
            made.setA(length->getValue(0, 0));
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
        for (const char* flag : {"changeVersion", "runCalculations"})
            if (auto* parameter = typed<BooleanParameter>(made, flag)) {
                parameter->assignValue(true, 0, 0);
                made.applyParameters({ParameterLink(String(flag))}, false, true);
            }
    }
    return true;
}

} // namespace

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

} // namespace halvenk
