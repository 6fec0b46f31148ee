/*
 * Reads and writes a zone category's code, stamp name and colour in its attribute record, and
 * keeps the link to the stamp's library part in step with the name. Taking a record relinks the
 * stamp, and so does naming another one, which also replaces the parameters with the new part's
 * defaults. When parameters are fetched, the host's definitions come first and the stamp's
 * defaults stand in for them.
 */
#include "model/ZoneCategory.h"

#include "Src/Environment/Host.h"
#include "elements/AttributeMemoStore.h"
#include "libraryparts/Library.h"
#include "model/AttributeDatabase.h"
#include "model/Pen.h"
#include "model/Project.h"

namespace kestrova {
namespace {

constexpr unsigned CodeBytes = 16;  // 7 units and a terminator
constexpr unsigned StampBytes = 32; // 15 units and a terminator

template <std::size_t N> String utf16Field(const char16_t (&field)[N]) {
    // One unit longer than the field and zeroed, so a terminator follows even when the text fills
    // all N units.
    char16_t copy[N + 1] = {};
    for (std::size_t i = 0; i < N; ++i)
        copy[i] = field[i];
    return String(reinterpret_cast<const unsigned short*>(copy), unsigned(-1));
}

// The whole field is rewritten from a zeroed buffer, so nothing of a longer earlier text remains.
// The byte limit includes the terminator and must not exceed the N units of the buffer.
template <std::size_t N> void setUtf16Field(char16_t (&field)[N], const String& text, unsigned bytes) {
    unsigned short buffer[N] = {};
    text.copyToUnicode(buffer, bytes);
    for (std::size_t i = 0; i < N; ++i)
        field[i] = char16_t(buffer[i]);
}

} // namespace

ZoneCategory::ZoneCategory(const String& name) : TypedRecordAttribute(AttributeLink()) {
    linkByName(name);
    blankUnlessValid(name);
}

ZoneCategory::ZoneCategory(const hostapi::AttributeRecord& record, const AttributeLink& link)
    : TypedRecordAttribute(record, link) {
    // A virtual call made in the base constructor would not reach this class's override, so the
    // stamp is linked here.
    recordTaken();
}

// A member added to the class must be copied here too, since this operator is written by hand.
ZoneCategory& ZoneCategory::operator=(const ZoneCategory& other) {
    if (this != &other) {
        TypedRecordAttribute::operator=(other);
        ParameterMemo::operator=(other);
        stamp = other.stamp;
    }
    return *this;
}

String ZoneCategory::getCode() const {
    return utf16Field(getRecord().zoneCategory.code);
}

String ZoneCategory::getStampName() const {
    return utf16Field(getRecord().zoneCategory.stampName);
}

void ZoneCategory::setCode(const String& code) {
    setUtf16Field(editRecord().zoneCategory.code, code, CodeBytes);
}

void ZoneCategory::setStampName(const String& name) {
    setUtf16Field(editRecord().zoneCategory.stampName, name, StampBytes);
    // The order matters: linking reads the name just written, and the defaults are looked up
    // through the new link.
    linkStamp();
    AttributeMemoStore store(makeStampDefaults());
    ParameterMemo::readFrom(store);
}

std::int32_t ZoneCategory::getColourCode() const {
    const hostapi::RGBColour& c = getRecord().zoneCategory.colour;
    return toColourCode(c.red, c.green, c.blue);
}

void ZoneCategory::setColourCode(std::int32_t code) {
    hostapi::RGBColour& c = editRecord().zoneCategory.colour;
    fromColourCode(code, c.red, c.green, c.blue);
}

void ZoneCategory::recordTaken() {
    linkStamp();
}

void ZoneCategory::linkStamp() {
    // Looks at record_ directly, so that linking does not itself load the record.
    if (!record_) {
        stamp = ComponentLink();
        return;
    }
    // The project owning the category's specification; a specification that names none is the
    // current project's.
    Project* project = link.specification ? link.specification->getProject() : nullptr;
    if (!project)
        project = Host::instance().getProject();
    Library* library = project ? project->getLibrary() : nullptr;
    stamp = library ? ComponentLink(utf16Field(record_->zoneCategory.stampName), hostapi::libtype::ZoneStamp, library)
                    : ComponentLink();
}

hostapi::AttributeDefinitions* ZoneCategory::makeStampDefaults() const {
    // Loads the record if need be, which also links the stamp tested next.
    getRecord();
    if (!stamp.library)
        return nullptr;
    std::int32_t count = 0;
    double a = 0.0, b = 0.0;
    char** parameters = Library::getParameters(stamp.library, stamp, count, a, b);
    if (!parameters)
        return nullptr;
    auto* definitions = new hostapi::AttributeDefinitions;
    definitions->parameters = parameters;
    return definitions;
}

hostapi::AttributeDefinitions* ZoneCategory::getRecordMemo() const {
    getRecord();
    AttributeMemoStore store;
    // The const_cast is there because writeTo is not const. On success release hands the record
    // over to the caller.
    if (!const_cast<ZoneCategory&>(*this).ParameterMemo::writeTo(store))
        return nullptr;
    return store.release();
}

// The store is passed in and out: one supplied by the caller is used as it is, and one made here
// is left in the pointer for the caller.
void ZoneCategory::fetch(std::uint64_t mask, MemoStore*& store) {
    getRecord();
    if (!store && link.specification)
        if (hostapi::AttributeDefinitions* definitions = link.specification->loadDefinitions(link))
            store = new AttributeMemoStore(definitions);
    if (!store && (mask & ParameterMemo::Mask))
        if (hostapi::AttributeDefinitions* defaults = makeStampDefaults())
            store = new AttributeMemoStore(defaults);
    if (!store) {
        // Neither source has parameters, so the memo counts as loaded as it stands.
        if (mask & ParameterMemo::Mask)
            setLoaded(true);
        return;
    }
    if (mask & ParameterMemo::Mask)
        ParameterMemo::readFrom(*store);
}

} // namespace kestrova
