/*
 * Finds, makes, stores and deletes host attributes and turns the host's records into typed
 * Attribute objects. A lookup goes from a link through the host services to a record, then through
 * the registered creators until one returns an object, which a filter may still refuse. Iterators
 * use the same path: makeIterator and makeReverseIterator find the first object, and
 * IteratorTraits calls findNext for those that follow. The two creator lists are shared globals
 * that last until unregisterAttributeCreators.
 */
#include "model/AttributeDatabase.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "Src/Environment/FixedText.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/String.h"
#include "elements/AttributeMemoStore.h"
#include "model/Attribute.h"
#include "model/City.h"
#include "model/ComplexProfile.h"
#include "model/Composite.h"
#include "model/ElementLinkList.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/Font.h"
#include "model/Layer.h"
#include "model/LayerCombination.h"
#include "model/LineStyle.h"
#include "model/Material.h"
#include "model/Pen.h"
#include "model/ZoneCategory.h"

namespace kestrova {
namespace {

using CreatorList = std::multimap<std::uint8_t, Specification::Creator>;
// The main list holds the framework's kinds, the extra list what registerCreator adds.
// createAttribute asks the extra list first, so an added creator can replace the framework's class
// for a type, or return null to leave the record to it.
CreatorList* gMainCreators = nullptr;
CreatorList* gExtraCreators = nullptr;

// Creators of one type are asked in the order of registration, which a multimap keeps for equal
// keys, and the first object made wins.
Attribute* runCreators(const CreatorList* list, const hostapi::AttributeRecord& record, const AttributeLink& link) {
    if (!list)
        return nullptr;
    auto range = list->equal_range(record.header.typeID);
    for (auto it = range.first; it != range.second; ++it)
        if (Attribute* made = it->second(record, link))
            return made;
    return nullptr;
}

// Missing services or a failed call count as 0 attributes, so a walk passes over the type.
std::int16_t hostCount(hostapi::AttributeServices* services, std::uint8_t type) {
    std::int16_t count = 0;
    if (services && services->getAttributeCount(type, count) != hostapi::err::NoError)
        count = 0;
    return count;
}

} // namespace

namespace host {
hostapi::AttributeServices* attributes() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->attributes : nullptr;
}
} // namespace host

std::string limitedName(const String& name) {
    return std::string(name.getText(), std::size_t(fittingBytes(name, 255)));
}

Specification* Specification::ofCurrentProject() {
    return Host::instance().getSpecification();
}

String Specification::getTypeName() const {
    return String("Specification");
}

void Specification::registerAttributeCreators() {
    // A second call must not enter the creators twice; createAttribute also comes here when the
    // list is missing.
    if (gMainCreators)
        return;
    gMainCreators = new CreatorList;
    // The framework's kinds in registration order.
    gMainCreators->emplace(City::TypeCode, &City::create);
    gMainCreators->emplace(Composite::TypeCode, &Composite::create);
    gMainCreators->emplace(Fill::TypeCode, &Fill::create);
    gMainCreators->emplace(Font::TypeCode, &Font::create);
    gMainCreators->emplace(Layer::TypeCode, &Layer::create);
    gMainCreators->emplace(LayerCombination::TypeCode, &LayerCombination::create);
    gMainCreators->emplace(LineStyle::TypeCode, &LineStyle::create);
    gMainCreators->emplace(Finish::TypeCode, &Finish::create);
    gMainCreators->emplace(Material::TypeCode, &Material::create);
    gMainCreators->emplace(Pen::TypeCode, &Pen::create);
    gMainCreators->emplace(ComplexProfile::TypeCode, &ComplexProfile::create);
    gMainCreators->emplace(ZoneCategory::TypeCode, &ZoneCategory::create);
}

// The next createAttribute sets up the framework's kinds again by itself, but creators added with
// registerCreator have to be registered anew.
void Specification::unregisterAttributeCreators() {
    delete gMainCreators;
    gMainCreators = nullptr;
    delete gExtraCreators;
    gExtraCreators = nullptr;
}

void Specification::registerCreator(std::uint8_t type, Creator creator) {
    if (!gExtraCreators)
        gExtraCreators = new CreatorList;
    gExtraCreators->emplace(type, creator);
}

AttributeIndex Specification::getCount(std::uint8_t type) {
    hostapi::AttributeServices* services = host::attributes();
    if (type != 0)
        return AttributeIndex(hostCount(services, type));
    int total = 0;
    for (std::uint8_t t = 1; t <= hostapi::attrtype::Last; ++t)
        total += hostCount(services, t);
    // An index has 16 bits, so the sum is capped: two types with 20,000 attributes each give
    // 32,767, where a plain cast would turn 40,000 into a negative number.
    return AttributeIndex(std::int16_t(std::min(total, 0x7FFF)));
}

Attribute* Specification::makeAttribute(const AttributeLink& link) {
    return createAttribute(link, nullptr);
}

Attribute* Specification::createAttribute(const AttributeLink& link, const Filter* filter) {
    if (link.type == 0)
        return nullptr;
    AttributeIndex index = link.index;
    // A composite may be linked by a negative index, while the host is asked for the positive one:
    // -7 becomes 7. A negative index of another type is refused below.
    if (link.type == Composite::TypeCode && index.index < 0)
        index.index = std::int16_t(-index.index);
    if (index.index <= 0)
        return nullptr;
    if (filter && filter->type != 0 && filter->type != link.type)
        return nullptr;
    hostapi::AttributeServices* services = host::attributes();
    if (!services)
        return nullptr;
    hostapi::AttributeRecord record;
    record.header.typeID = link.type;
    record.header.index = index.index;
    if (services->getAttribute(record) != hostapi::err::NoError) {
        // The location is not yet held by the unique_ptr below, so this path has to free it.
        delete record.surface.textureFile;
        return nullptr;
    }
    // The creators copy what they keep; the host's texture location goes with the record.
    std::unique_ptr<hostapi::FileLocation> location(record.surface.textureFile);
    // The object points back to this database; storeAttribute compares that pointer to tell a
    // change from a new attribute.
    const AttributeLink ownLink(index, link.type, this);
    if (!gMainCreators)
        registerAttributeCreators(); // the framework's kinds are always known
    Attribute* made = runCreators(gExtraCreators, record, ownLink);
    if (!made)
        made = runCreators(gMainCreators, record, ownLink);
    // accept needs a finished object, so a refused one is built first and deleted here. The caller
    // gets null, as for a missing attribute.
    if (made && filter && !filter->accept(*made)) {
        delete made;
        return nullptr;
    }
    return made;
}

// Steps from the link's index until createAttribute returns an object, skipping indices that are
// missing or refused. A filter with a type keeps the walk inside that type; otherwise it goes on
// into the neighbouring types. With 3, 0 and 2 attributes in types 1, 2 and 3, a forward step from
// index 3 of type 1 passes the empty type 2 and tries index 1 of type 3.
Attribute* Specification::findNext(const AttributeLink& link, bool forward, Filter* filter) {
    const bool typeNamed = filter && filter->type != 0;
    int type = typeNamed ? filter->type : link.type;
    int index = link.index.index;
    int count = 0;
    // Type 0 must not reach getCount, which would answer with the total of all types and keep the
    // walk from ending.
    auto readCount = [&] { return type == 0 ? 0 : int(getCount(std::uint8_t(type)).index); };
    // The count kept in the filter saves asking the host at each step. 0 means not known, and the
    // count is then read.
    if (forward)
        count = filter && filter->cacheCount && filter->cachedCount > 0 ? filter->cachedCount : readCount();
    for (;;) {
        if (forward) {
            ++index;
            // A loop and not a single test, because the next types may be empty too.
            while (index > count) {
                if (type == 0 || typeNamed)
                    return nullptr;
                index = 1;
                // After the last type comes 0, whose count of 0 leads once more round the loop and
                // into the return above.
                type = type == hostapi::attrtype::Last ? 0 : type + 1;
                count = readCount();
            }
        } else {
            --index;
            while (index < 1) {
                if (type == 0 || typeNamed)
                    return nullptr;
                type -= 1;
                // The walk enters the type below at its highest index; an empty type gives 0 and
                // the loop goes on down.
                index = readCount();
            }
            // A backward step leaves 0 in the filter, so a later forward step reads the count
            // afresh and does not use that of another type.
            count = 0;
        }
        // A start link of type 0 can get past the loops, for instance backward from index 5, and
        // ends here.
        if (type == 0)
            return nullptr;
        if (Attribute* made = createAttribute(AttributeLink(std::int16_t(index), std::uint8_t(type), this), filter)) {
            if (filter)
                filter->cachedCount = std::int16_t(count);
            return made;
        }
    }
}

AttributeIndex Specification::findNearestPen(double red, double green, double blue, double width) {
    Filter pens(Pen::TypeCode, true);
    iterator it;
    makeIterator(it, false, &pens);
    bool found = false;
    double bestDistance = 0.0;
    double bestWidth = 0.0;
    // Index 1 is the answer when the walk meets no pen at all.
    AttributeIndex best(1);
    for (; it != iterator(); it.advance()) {
        const auto* pen = dynamic_cast<const Pen*>(it.get());
        if (!pen)
            continue;
        const Colour c = pen->getColour();
        const double distance = std::sqrt((c.red - red) * (c.red - red) + (c.green - green) * (c.green - green) +
                                          (c.blue - blue) * (c.blue - blue));
        const double widthDifference = pen->getWidth() - width; // signed: any pen below beats any above
        // Colour decides first and width only between equal distances. With <=, the later of two
        // pens equal in both wins.
        const bool better =
            !found || distance < bestDistance || (distance == bestDistance && widthDifference <= bestWidth);
        if (better) {
            found = true;
            bestDistance = distance;
            bestWidth = widthDifference;
            best = pen->getIndex();
        }
    }
    return best;
}

// Returns the first city in index order whose angles each differ by at most 1.0, or a default
// index. Note the order: first is compared with getAngle2 and second with getAngle1.
AttributeIndex Specification::findCity(double first, double second) {
    Filter cities(City::TypeCode, true);
    iterator it;
    makeIterator(it, false, &cities);
    for (; it != iterator(); it.advance()) {
        const auto* city = dynamic_cast<const City*>(it.get());
        if (city && std::fabs(city->getAngle2() - first) <= 1.0 && std::fabs(city->getAngle1() - second) <= 1.0)
            return city->getIndex();
    }
    return AttributeIndex();
}

hostapi::AttributeDefinitions* Specification::loadDefinitions(const AttributeLink& link) {
    std::int16_t index = link.index.index;
    if (link.type == Composite::TypeCode && index < 0)
        index = std::int16_t(-index);
    auto* definitions = new hostapi::AttributeDefinitions;
    hostapi::AttributeServices* services = host::attributes();
    const hostapi::Result result =
        services ? services->getDefinitions(link.type, index, *definitions) : hostapi::err::General;
    // Set on success as well, so the last error always belongs to this call.
    setLastError(result);
    if (result != hostapi::err::NoError) {
        freeDefinitions(definitions);
        return nullptr;
    }
    return definitions;
}

bool Specification::storeAttribute(Attribute& attribute) {
    hostapi::AttributeServices* services = host::attributes();
    if (!services)
        return false;
    std::unique_ptr<hostapi::AttributeDefinitions, void (*)(hostapi::AttributeDefinitions*)> definitions(
        attribute.getRecordMemo(), &freeDefinitions);
    std::unique_ptr<hostapi::AttributeRecord, void (*)(hostapi::AttributeRecord*)> copy(attribute.makeRecordCopy(),
                                                                                        &freeRecordCopy);
    if (!copy)
        return false;
    // The record copy carries the kind's type code (blank records may not).
    copy->header.typeID = attribute.getType();
    // A change needs an index and a link into this very database. Index 12 from another database
    // is created here as a new attribute.
    const bool change = copy->header.index != 0 && attribute.getLink().specification == this;
    const hostapi::Result result = change ? services->modifyAttribute(*copy, definitions.get())
                                          : services->createAttribute(*copy, definitions.get());
    if (result != hostapi::err::NoError)
        return false;
    // The header and link are taken over only after success. They carry the index the host
    // reports, so storing the same object again is a change and not a second creation.
    attribute.editRecord().header = copy->header;
    attribute.setLink(AttributeLink(AttributeIndex(copy->header.index), attribute.getType(), this));
    return true;
}

bool Specification::deleteAttributes(const AttrRefList& links) {
    hostapi::AttributeServices* services = host::attributes();
    if (!services)
        return false;
    // The host deletes one type per call, so the indices are grouped first. The list is walked
    // from its end, which hands over each type's indices in reverse list order; null links are
    // skipped.
    std::map<std::uint8_t, std::vector<std::int16_t>> byType;
    for (auto it = links.rbegin(); it != links.rend(); ++it)
        if (const AttributeLink* link = *it) {
            std::int16_t index = link->index.index;
            if (link->type == Composite::TypeCode && index < 0)
                index = std::int16_t(-index);
            byType[link->type].push_back(index);
        }
    // A failure in one type does not stop the others, so false can mean that part of the list was
    // deleted. An empty list gives true.
    bool all = true;
    for (const auto& [type, indices] : byType)
        if (services->deleteAttributes(type, indices.data(), std::int32_t(indices.size())) != hostapi::err::NoError)
            all = false;
    return all;
}

bool Specification::deleteAttribute(const AttributeLink& link) {
    hostapi::AttributeServices* services = host::attributes();
    if (!services)
        return false;
    hostapi::AttributeHeader header;
    link.makeHeader(header);
    if (link.type == Composite::TypeCode && header.index < 0)
        header.index = std::int16_t(-header.index);
    return services->deleteAttribute(header) == hostapi::err::NoError;
}

void Specification::makeIterator(iterator& out, bool writeMode, const Filter* filter) {
    const Filter every;
    // The walk works on a clone, so its cached count does not end up in the caller's filter. The
    // clone is gone when this method returns, so the iterator cannot rely on the pointer it is
    // given.
    std::unique_ptr<Filter> walk((filter ? filter : &every)->clone());
    const std::uint8_t type = walk->type != 0 ? walk->type : 1;
    // Index 0 stands just before the first attribute, so the forward step begins at 1.
    Attribute* first = findNext(AttributeLink(AttributeIndex(0), type, this), true, walk.get());
    out = iterator(first, walk.get());
    out.setWriteMode(writeMode);
}

void Specification::makeReverseIterator(reverse_iterator& out, const Filter* filter) {
    const Filter every;
    std::unique_ptr<Filter> walk((filter ? filter : &every)->clone());
    const std::uint8_t type = walk->type != 0 ? walk->type : hostapi::attrtype::Last;
    // The walk starts at the type's last index itself: one past it has no 16-bit index when the type
    // is full (32,767 attributes).
    const std::int16_t last = getCount(type).index;
    const AttributeLink start(AttributeIndex(last), type, this);
    // When the last index is missing or refused, findNext goes on from the one below it. For an
    // empty type it moves to the type below, or returns null if the filter names a type.
    Attribute* first = last > 0 ? createAttribute(start, walk.get()) : nullptr;
    if (first)
        walk->cachedCount = 0; // as after any backward step
    else
        first = findNext(start, false, walk.get());
    out = reverse_iterator(first, walk.get());
    // Reverse iterators are put in write mode without asking, while makeIterator leaves that to
    // its caller.
    out.setWriteMode(true);
}

Attribute* IteratorTraits<Specification>::next(const AttributeLink& from, Specification::Filter* filter, bool forward) {
    // The database is dereferenced below, and a step also needs the filter that carries the cached
    // count.
    if (!from.specification || !filter)
        throwMemoryError();
    return from.specification->findNext(from, forward, filter);
}

// Unlike next, this accepts a null filter, which createAttribute takes as no restriction.
Attribute* IteratorTraits<Specification>::make(const AttributeLink& link, Specification::Filter* filter) {
    if (!link.specification)
        throwMemoryError();
    return link.specification->createAttribute(link, filter);
}

void IteratorTraits<Specification>::store(Attribute& item) {
    // The item goes to the database its own link names; without one nothing is stored.
    if (Specification* specification = item.getLink().specification)
        specification->storeAttribute(item);
}

const AttributeLink& IteratorTraits<Specification>::linkOf(const Attribute& item) {
    return item.getLink();
}

} // namespace kestrova
