/*
 * Stores the choices and templates for keynote schedules as XML members, and carries a template's
 * layer and parameter values from one schedule to another. For writing, members are asked for by
 * index through makeMember; for reading, findMember turns a tag into the same index and, where
 * needed, first makes the object to read into. TemplatePrefs captures a template from a schedule,
 * either as the default or under the link of the layout's master, and later applies it to another
 * schedule. Its copies share these objects through shared pointers, so a change made inside one
 * shows in the others.
 */
#include "data/SchedulePrefs.h"

#include "data/PrefsMembers.h"
#include "elements/Element.h"
#include "geometry/Cube.h"
#include "hostapi/Databases.h"
#include "libraryparts/ParameterMemo.h"
#include "libraryparts/XMLParameter.h"
#include "model/Layer.h"
#include "model/Views.h"
#include "shipping/ValueUnits.h"
#include "shipping/XMLProxies.h"

#include <cmath>
#include <cstddef>
#include <iterator>

namespace kestrova {

// The value is the index into names, so the table must keep the order of the enumeration. A value
// outside it, negative ones included through the unsigned cast, returns false and leaves out
// untouched.
bool ShippingText<keynotes::Schedule::Criteria>::write(const keynotes::Schedule::Criteria& value, String& out) {
    const auto index = static_cast<unsigned>(value);
    if (index >= std::size(names))
        return false;
    out.append(names[index], -1);
    return true;
}

// A number is tried before the names. The text "2" gives singleLayout, although index 2 of names
// is "allLayouts", so numbers and name positions must not be taken for each other. The text "4" is
// refused, which leaves custom readable by its name only.
bool ShippingText<keynotes::Schedule::Criteria>::read(const String& text, keynotes::Schedule::Criteria& value) {
    unsigned long long number = 0;
    if (shippingtext::readUnsigned(shippingtext::view(text), number)) {
        if (number > 3)
            return false;
        value = number >= 2 ? keynotes::Schedule::singleLayout : static_cast<keynotes::Schedule::Criteria>(number);
        return true;
    }
    for (std::size_t i = 0; i < std::size(names); ++i) {
        if (text == names[i]) {
            value = static_cast<keynotes::Schedule::Criteria>(i);
            return true;
        }
    }
    // An unknown name still counts as a successful read, so value keeps what it held.
    return true;
}

} // namespace kestrova

namespace keynotes {

using namespace kestrova;
using prefs::memberIndex;
using prefs::proxy;

namespace {

// In these tables a tag's position is the index that makeMember takes. A tag added or moved here
// needs the same change in makeMember, and getCount must match the number of entries.
const char* const kMarginTags[] = {"left", "right", "lower", "upper"};
const char* const kScheduleTags[] = {"current", "onlyNoted", "isFitToLayout", "criteria", "external", "pageMargin"};
const char* const kTemplatePrefsTags[] = {"isDefault", "defaultTemplate", "masterTemplates"};
const char* const kTemplateTags[] = {"layerIndex", "layerName", "parameters"};
const char kGuidTag[] = "guid";
const char kScheduleTemplateTag[] = "scheduleTemplate";

// Measured in the unit of the margin itself and compared with each side's absolute value.
constexpr double kZeroMargin = 1e-5;

// The library-part parameters of a placed element: its parameter memo; null for an element without.
ParameterMemo* parametersOf(Element& element) {
    return dynamic_cast<ParameterMemo*>(&element);
}

// The project's layer of that index; invalid when there is none.
Layer layerOfIndex(std::int16_t index) {
    return Layer(AttributeLink(index, Layer::TypeCode));
}

} // namespace

// PageMargin

PageMargin& PageMargin::operator=(const PageMargin& other) {
    left = other.left;
    right = other.right;
    lower = other.lower;
    upper = other.upper;
    return *this;
}

// The proxy points at the offset inside this object, so the margin has to outlive it. Nothing is
// offered in the attribute pass, as the offsets are elements.
Shipping* PageMargin::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    double* members[] = {&left, &right, &lower, &upper};
    return index < 4 ? proxy(members[index], kMarginTags[index]) : nullptr;
}

Shipping* PageMargin::findMember(const String& tag, const String&) {
    const int index = memberIndex(tag, kMarginTags);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

// Each side is tested alone, so offsets of 5 and -5 do not cancel out.
bool PageMargin::isZero() const {
    return std::fabs(left) <= kZeroMargin && std::fabs(right) <= kZeroMargin && std::fabs(lower) <= kZeroMargin &&
           std::fabs(upper) <= kZeroMargin;
}

// For a box from x 0 to 10 with left 4 and right 7, left fits and moves the minimum to 4. Right is
// then compared with the remaining width of 6, does not fit and is skipped, so the box ends as 4
// to 10 and the result is false. An offset equal to the extent is refused too, which keeps the box
// from shrinking to nothing. A negative offset passes the test and widens the box.
bool PageMargin::applyTo(Cube& box) const {
    box.normalise();
    bool ok = true;
    CadPoint corner = box.getMin();
    if (left < box.getWidth())
        corner.x += left;
    else
        ok = false;
    if (lower < box.getDepth())
        corner.y += lower;
    else
        ok = false;
    // The new minimum must be in the box before the width and depth are asked for again, or right
    // and upper would be tested against the full extent and could cross the minimum.
    box.setMin(corner);
    corner = box.getMax();
    if (right < box.getWidth())
        corner.x -= right;
    else
        ok = false;
    if (upper < box.getDepth())
        corner.y -= upper;
    else
        ok = false;
    box.setMax(corner);
    return ok;
}

// SchedulePrefs

SchedulePrefs::SchedulePrefs(const SchedulePrefs& other)
    : Shipping(other), XMLShipping(other), Package(other), current(other.current), onlyNoted(other.onlyNoted),
      isFitToLayout(other.isFitToLayout), criteria(other.criteria), external(other.external), margin(other.margin),
      scheduleKeynotes(other.scheduleKeynotes) {}

// A new member has to be added here and in the copy constructor; one that is to be stored also
// needs a tag, a case in makeMember and a higher getCount.
bool SchedulePrefs::assign(const Package& other) {
    return prefs::assignAs(*this, other, [this](const SchedulePrefs& from) {
        current = from.current;
        onlyNoted = from.onlyNoted;
        isFitToLayout = from.isFitToLayout;
        criteria = from.criteria;
        external = from.external;
        margin = from.margin;
        scheduleKeynotes = from.scheduleKeynotes;
    });
}

// scheduleKeynotes has no case here, which is what keeps it out of the stored document.
Shipping* SchedulePrefs::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return proxy(&current, kScheduleTags[0]);
    case 1:
        return proxy(&onlyNoted, kScheduleTags[1]);
    case 2:
        return proxy(&isFitToLayout, kScheduleTags[2]);
    case 3:
        // A value that names no criteria is left out rather than cutting the document short.
        return proxy(&criteria, kScheduleTags[3], unsigned(criteria) <= unsigned(Schedule::custom));
    case 4:
        return proxy(&external, kScheduleTags[4]);
    case 5: {
        auto* member = new XMLAssemblyProxy(&margin, kScheduleTags[5]);
        // The tolerance of isZero decides: a margin of 0.000005 on each side is not written.
        member->setEnabled(!margin.isZero());
        return member;
    }
    default:
        return nullptr;
    }
}

Shipping* SchedulePrefs::findMember(const String& tag, const String&) {
    const int index = memberIndex(tag, kScheduleTags);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

void SchedulePrefs::clear() {
    current = true;
    onlyNoted = true;
    isFitToLayout = false;
    criteria = Schedule::singleLayout;
    external = false;
    scheduleKeynotes.clear();
}

// ScheduleTemplate

TemplatePrefs::ScheduleTemplate& TemplatePrefs::ScheduleTemplate::operator=(const ScheduleTemplate& other) {
    // Only the pointer to the parameter list is copied. A later capture gives one template a new
    // list and leaves the other with the old one.
    layerIndex = other.layerIndex;
    layerName = other.layerName;
    parameters = other.parameters;
    return *this;
}

Shipping* TemplatePrefs::ScheduleTemplate::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        // Layer 1 is what clear and validate fall back to, so it is left out of the document.
        return proxy(&layerIndex, kTemplateTags[0], layerIndex != 1);
    case 1:
        return proxy(&layerName, kTemplateTags[1], !layerName.isEmpty());
    case 2:
        return parameters ? new XMLParameterList(parameters.get(), kTemplateTags[2]) : nullptr;
    default:
        return nullptr;
    }
}

Shipping* TemplatePrefs::ScheduleTemplate::findMember(const String& tag, const String&) {
    const int index = memberIndex(tag, kTemplateTags);
    // The list must exist before makeMember is called, which answers null for missing parameters
    // and would leave nothing to read into.
    if (index == 2 && !parameters)
        parameters = std::make_shared<ParameterList>();
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

void TemplatePrefs::ScheduleTemplate::clear() {
    layerIndex = 1;
    layerName.clear();
    parameters.reset();
}

// Suppose index 7 and the name "Notes" were stored. If layer 7 exists, it is kept and layerName
// becomes that layer's present name, whatever was stored. If not, but a layer "Notes" exists with
// index 12, layerIndex becomes 12. Index 1 goes straight to the name, because it is also the value
// held when no index was stored.
bool TemplatePrefs::ScheduleTemplate::validate() {
    if (parameters && parameters->getCount() == 0) {
        parameters.reset();
        layerIndex = 1;
        layerName.clear();
        return true;
    }
    if (layerIndex != 1) {
        const Layer layer = layerOfIndex(layerIndex);
        if (layer.isValid()) {
            layerName = layer.getName();
            return true;
        }
    }
    if (!layerName.isEmpty()) {
        const Layer layer(layerName);
        if (layer.isValid()) {
            layerIndex = layer.getIndex().index;
            return true;
        }
    }
    layerIndex = 1;
    layerName.clear();
    return true;
}

// The parameters go into a new list instead of the existing one, so templates that share the old
// list are not changed. An element without a parameter memo leaves the held list as it is.
void TemplatePrefs::ScheduleTemplate::capture(Element& element) {
    layerIndex = element.getLayerIndex();
    layerName = layerOfIndex(layerIndex).getName();
    if (ParameterMemo* memo = parametersOf(element))
        parameters = std::make_shared<ParameterList>(memo->getParameters());
}

// The layer is set even when the template has no parameters.
void TemplatePrefs::ScheduleTemplate::applyTo(Element& schedule) const {
    schedule.setLayerIndex(layerIndex);
    if (!parameters)
        return;
    // Sizes included; rows may change, columns not.
    if (ParameterMemo* memo = parametersOf(schedule))
        memo->assignValuesFromList(*parameters, false, true, false);
}

// MasterTemplate

Shipping* MasterTemplate::makeMember(std::uint64_t index, bool attributePass) {
    // Index 0 answers only in the attribute pass and index 1 only in the element pass, so getCount
    // is 2 although either pass yields a single member.
    if (index == 0)
        return attributePass ? new XMLTypeProxy<Guid>(&guid_, kGuidTag, true) : nullptr;
    // No tag is passed here, while findMember looks for "scheduleTemplate", the text that
    // ScheduleTemplate::getName returns; the two must stay equal.
    if (index == 1 && !attributePass)
        return new XMLAssemblyProxy(&template_);
    return nullptr;
}

Shipping* MasterTemplate::findMember(const String& tag, const String&) {
    if (tag == kGuidTag)
        return makeMember(0, true);
    if (tag == kScheduleTemplateTag)
        return makeMember(1, false);
    return nullptr;
}

void MasterTemplate::clear() {
    guid_ = Guid();
    template_.clear();
}

// Only the Guid is stored and the link is rebuilt from it. insertItem uses this link as the map
// key, while lookups use the one from Layout::getMasterLayout, so both must compare equal for a
// template that was read to be found.
DrawingLink MasterTemplate::getMasterLink() const {
    return DrawingLink(hostapi::dbkind::MasterLayout, guid_, AttributeIndex(0));
}

// MasterTemplateMap

Shipping* TemplatePrefs::MasterTemplateMap::makeItem(const String&, const String&) {
    // The pair starts without a key, because the key is known only once the template's guid
    // attribute has been read; insertItem then derives it.
    return new XMLPair(nullptr, new MasterTemplate);
}

// Each path returns true, so an item that is not kept does not fail the read. Of two templates for
// the same master the first one stays.
bool TemplatePrefs::MasterTemplateMap::insertItem(Shipping* item) {
    auto* pair = dynamic_cast<XMLPair*>(item);
    auto* read = pair ? dynamic_cast<MasterTemplate*>(pair->getValue()) : nullptr;
    if (!read)
        return true;
    // A template without a master layout could never be found, and its null key would stand for every
    // master in the map's order: it is dropped.
    const DrawingLink key = read->getMasterLink();
    if (key.isValid() && count(key) == 0) {
        // The pair gives up the template before the map takes it over, so that it has one owner.
        // The count test has to come first: emplace adds nothing for a key already present, and
        // the released template would belong to nobody.
        pair->releaseValue();
        emplace(key, read);
    }
    return true;
}

Shipping* TemplatePrefs::MasterTemplateMap::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass || index >= size())
        return nullptr;
    auto entry = begin();
    // Entries are reached by stepping from the start, so the cost grows with the index. An entry
    // without a template is still counted by getCount but gives no member.
    std::advance(entry, static_cast<std::ptrdiff_t>(index));
    return entry->second ? new XMLAssemblyProxy(entry->second) : nullptr;
}

MasterTemplate& TemplatePrefs::MasterTemplateMap::findOrInsert(const DrawingLink& link) {
    auto found = find(link);
    if (found == end() || !found->second) {
        // The unique_ptr holds the new template until its slot in the map exists, so it is freed
        // if emplace throws. A key already present with a null template gets its slot filled.
        auto made = std::make_unique<MasterTemplate>();
        if (found == end())
            found = emplace(link, nullptr).first;
        found->second = made.release();
    }
    return *found->second;
}

// TemplatePrefs

// Shares the other's templates, as a copy does.
bool TemplatePrefs::assign(const Package& other) {
    return prefs::assignAs(*this, other, [this](const TemplatePrefs& from) {
        isDefault = from.isDefault;
        defaultTemplate = from.defaultTemplate;
        masterTemplates = from.masterTemplates;
    });
}

Shipping* TemplatePrefs::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return proxy(&isDefault, kTemplatePrefsTags[0]);
    case 1:
        return defaultTemplate ? new XMLAssemblyProxy(defaultTemplate.get(), kTemplatePrefsTags[1]) : nullptr;
    case 2:
        return masterTemplates ? new XMLMapProxy(masterTemplates.get(), kTemplatePrefsTags[2]) : nullptr;
    default:
        return nullptr;
    }
}

// Asking for a tag can change this object: a missing default template or map is made first, as
// makeMember answers null without one. The new template is empty and on layer 1.
Shipping* TemplatePrefs::findMember(const String& tag, const String&) {
    const int index = memberIndex(tag, kTemplatePrefsTags);
    if (index == 1 && !defaultTemplate)
        defaultTemplate = std::make_shared<ScheduleTemplate>();
    if (index == 2 && !masterTemplates)
        masterTemplates = std::make_shared<MasterTemplateMap>();
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

// The pointers are dropped and the objects behind them are not cleared, since other copies may
// still hold them.
void TemplatePrefs::clear() {
    isDefault = true;
    defaultTemplate.reset();
    masterTemplates.reset();
}

// Neither this method nor applyMasterTemplate looks at isDefault; choosing between them is left to
// the caller.
bool TemplatePrefs::applyDefaultTemplate(Element& schedule) const {
    if (!defaultTemplate)
        return false;
    defaultTemplate->applyTo(schedule);
    return true;
}

bool TemplatePrefs::applyMasterTemplate(const Layout& layout, Element& schedule) const {
    // A layout without a master layout has no template (its empty link would match any entry).
    const DrawingLink master = layout.getMasterLayout();
    if (!masterTemplates || !master.isValid())
        return false;
    const auto found = masterTemplates->find(master);
    if (found == masterTemplates->end() || !found->second)
        return false;
    found->second->getTemplate().applyTo(schedule);
    return true;
}

// An existing template is overwritten in place, so copies that share it get the new default as
// well. One made here belongs to this copy alone until it is copied.
void TemplatePrefs::setDefaultTemplate(Element& schedule) {
    if (!defaultTemplate)
        defaultTemplate = std::make_shared<ScheduleTemplate>();
    defaultTemplate->capture(schedule);
}

void TemplatePrefs::setMasterTemplate(const Layout& layout, Element& schedule) {
    const DrawingLink master = layout.getMasterLayout();
    // Checked before the map is made, so a layout without a master layout does not leave an empty
    // map behind.
    if (!master.isValid())
        return;
    if (!masterTemplates)
        masterTemplates = std::make_shared<MasterTemplateMap>();
    MasterTemplate& entry = masterTemplates->findOrInsert(master);
    // A new entry has a null Guid, and the map key itself is not written. Without this call the
    // stored template would name no master, and insertItem would drop it at the next read.
    entry.setMaster(master);
    entry.getTemplate().capture(schedule);
}

} // namespace keynotes
