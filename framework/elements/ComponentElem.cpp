/*
 * Ties an element to a library part and keeps its parameters and gables in step with the host.
 * Requests through fetch end in loadMemo, which adds the parts still missing, skips parameters
 * that match the held record, and feeds the rest to the memo bases. Changing the part drops the
 * cached source and then refreshes the parameters. The family and name getters share that source,
 * which is looked up on first use.
 */
#include "elements/ComponentElem.h"

#include "Src/Environment/HostRequests.h"
#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "hostapi/ProjectServices.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "model/Drawing.h"
#include "model/HostProject.h"

namespace kestrova {

[[gnu::hot]] ComponentElem::ComponentElem(const ElementLink& link, const ComponentLink& component)
    : Element(link), component(component) {}

// The cached source is not copied; the new element looks up its own when asked.
ComponentElem::ComponentElem(const ComponentElem& other)
    : Element(other), ComponentParameterMemo(other), GableMemo(other), component(other.component) {}

[[gnu::hot]] ComponentElem::~ComponentElem() = default;

double ComponentElem::getHeight() const {
    return const_cast<ComponentElem*>(this)->getZzyzx();
}

void ComponentElem::applyChanges(const Element& edited, const Element& previous) {
    auto* e = dynamic_cast<const ComponentElem*>(&edited);
    auto* p = dynamic_cast<const ComponentElem*>(&previous);
    // Edited is compared with previous, so this element's part changes just when the edit changed
    // it. That has to come before the merges below, because setComponent refreshes the parameter
    // list they work on.
    if (e && p && e->getComponentLink() != p->getComponentLink())
        setComponent(e->getComponentLink(), true, true);
    Element::applyChanges(edited, previous);
    if (e && p) {
        ComponentParameterMemo::mergeChanges(static_cast<const ComponentParameterMemo&>(*e),
                                             static_cast<const ComponentParameterMemo&>(*p));
        GableMemo::mergeChanges(static_cast<const GableMemo&>(*e), static_cast<const GableMemo&>(*p));
    }
}

[[gnu::hot]] void ComponentElem::fetch(std::uint64_t mask, MemoStore*& store) {
    ElementMemoStore* own = dynamic_cast<ElementMemoStore*>(store);
    // A store of another kind is left untouched. A null store passes, and loadMemo may make one
    // that goes back to the caller.
    if (store && !own)
        return;
    loadMemo(mask, own);
    store = own;
}

// Token, epoch and count must all match the last read. With token 7, epoch 40 and 12 parameters
// noted, an epoch of 41 forces a new read. The epoch is not asked per element, so a change to
// another element's parameters can force one too.
[[gnu::hot]] bool ComponentElem::parametersAsHeld() const {
    const HeldParameters& h = heldParameters;
    return h.token != 0 && ParameterMemo::isLoaded() && h.token == heldrecord::heldRecordToken(link) &&
           h.epoch == Parameter::changeEpoch() && h.count == ParameterList::getCount();
}

[[gnu::hot]] void ComponentElem::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    // Parts not yet loaded or no longer valid are added to the caller's mask, unless loading is
    // suppressed.
    if (!memoSuppressed) {
        if (!GableMemo::isLoaded() || !GableMemo::isValid())
            mask |= GableMemo::Mask;
        if (!ParameterMemo::isLoaded() || !ParameterMemo::isValid())
            mask |= ParameterMemo::Mask;
    }
    bool fromHeld = false;
    if (!store) {
        // Read again from the same held record, unchanged parameters would come back as they are.
        if ((mask & ParameterMemo::Mask) && parametersAsHeld())
            mask &= ~ParameterMemo::Mask;
        Drawing* drawing = getDrawing();
        // Without a drawing or a GUID there is no host element to read from, and the store stays
        // null.
        if (drawing && !getLinkGuid().isNull()) {
            store = heldrecord::readMemoStore(link, mask, memoPartsRead());
            fromHeld = store && heldrecord::heldRecordToken(link) != 0;
        }
    }
    if (!store) {
        // With nothing read, wanted parameters come from the defaults; otherwise both memos are
        // marked loaded, so having no data counts as an answer.
        if (mask & ParameterMemo::Mask) {
            store = new ElementMemoStore;
            ComponentParameterMemo::loadDefaults(*store, false);
        } else {
            GableMemo::setLoaded(true);
            ParameterMemo::setLoaded(true);
            return;
        }
    }
    if (mask & GableMemo::Mask)
        GableMemo::readFrom(*store);
    if (mask & ParameterMemo::Mask) {
        // Cleared first, so a failed read leaves no mark that parametersAsHeld could match.
        // Defaults and stores passed in by the caller leave it cleared as well, since fromHeld is
        // false for them.
        heldParameters = HeldParameters{};
        if (ParameterMemo::readFrom(*store) && fromHeld)
            heldParameters =
                HeldParameters{heldrecord::heldRecordToken(link), Parameter::changeEpoch(), ParameterList::getCount()};
    }
}

hostapi::ElementMemo* ComponentElem::makeMemoRecord(std::uint64_t& mask) const {
    auto& self = const_cast<ComponentElem&>(*this);
    ElementMemoStore store;
    // If either part cannot be written, the result is null and the caller's mask keeps its value.
    if (!self.GableMemo::writeTo(store) || !self.ParameterMemo::writeTo(store))
        return nullptr;
    // The mask is rebuilt from what was really written, so an element with gables but no
    // parameters reports the gable bit alone. The caller takes over the released memo.
    mask = 0;
    if (*store.targetParameters())
        mask |= ParameterMemo::Mask;
    if (*store.targetGables())
        mask |= GableMemo::Mask;
    return store.release();
}

std::uint64_t ComponentElem::memoPartsRead() const {
    return GableMemo::Mask | ParameterMemo::Mask;
}

std::uint64_t ComponentElem::heldMemoMask() const {
    auto& self = const_cast<ComponentElem&>(*this);
    std::uint64_t mask = 0;
    if (self.getGableCount() > 0)
        mask |= GableMemo::Mask;
    if (self.getParameterCount() > 0)
        mask |= ParameterMemo::Mask;
    return mask;
}

void ComponentElem::setComponent(const ComponentLink& link, bool resetSizes, bool keepValues) {
    component = link;
    // Must happen before the refresh: getSource would otherwise keep returning the previous part's
    // source.
    source.reset();
    refreshParameters(true, true, !keepValues);
    (void)resetSizes; // the sizes come with the part's parameters; Object sets its own record sizes
}

bool ComponentElem::applyDefaultParameters(bool samePartOnly, bool skipSizes, bool allowRowChange,
                                           bool allowColumnChange) {
    hostapi::ElementRecord defaults;
    // Type and variation select which tool's defaults are read.
    defaults.header.typeID = getHostRecord().header.typeID;
    defaults.header.variationID = std::uint32_t(getVariation());
    auto* memo = new hostapi::ElementMemo;
    ElementMemoStore store(memo);
    if (!readToolDefaults(defaults, memo))
        return false;
    // A label's default names its part in the label record.
    const std::int32_t defaultPart = defaults.header.typeID == hostapi::elemtype::Label
                                         ? defaults.label.libraryPartIndex
                                         : defaults.object.libraryPartIndex;
    // With samePartOnly, a default naming part 12 is refused for an element of part 15, and its
    // parameters stay unchanged.
    if (samePartOnly && defaultPart != component.index)
        return false;
    ParameterListPopulator populator;
    return populator.readAndAssign(*this, store, skipSizes, allowRowChange, allowColumnChange);
}

ComponentSource* ComponentElem::getSource() {
    // Without a library the result is null and the next call tries again. The element owns the
    // source, so the pointer ends with the next setComponent.
    if (!source && component.library)
        source.reset(component.library->getSource(component));
    return source.get();
}

FamilyGuid ComponentElem::getFamilyGuid() {
    ComponentSource* s = getSource();
    return s ? s->getFamilyGuid() : FamilyGuid();
}

FamilyGuid ComponentElem::getParentFamilyGuid() {
    ComponentSource* s = getSource();
    return s ? s->getParentFamilyGuid() : FamilyGuid();
}

String ComponentElem::getPartName() {
    if (ComponentSource* s = getSource())
        return s->getLibPartName();
    // Without a source the host is asked by the element's GUID; a failure there gives an empty
    // name.
    hostapi::Guid guid = getLinkGuid().getRecord();
    std::string name;
    if (host::goodies(hostapi::code::LibraryPartName, &guid, &name) != hostapi::err::NoError)
        return String();
    return String(name.c_str());
}

bool ComponentElem::refresh() {
    hostapi::ElementHeader header;
    link.writeHostHeader(header, true);
    heldrecord::forgetHeldMemos(); // the host may rebuild the element's parameters
    return host::database(hostapi::code::Refresh, &header) == hostapi::err::NoError;
}

// Fills either the variation or the GUID. The flag works both ways: the caller may ask for the
// variation, and an element that is not valid forces it.
void ComponentElem::describeParameterOwner(hostapi::ParameterOwner& owner, bool& useVariation) const {
    owner.typeID = getHostRecord().header.typeID;
    if (!Element::isValid())
        useVariation = true;
    if (useVariation)
        owner.variationID = std::uint32_t(getVariation());
    else
        owner.guid = getLinkGuid().getRecord();
}

void ComponentElem::fillParameterOwner(hostapi::ParameterOwner& owner, bool& byIndex) {
    bool useVariation = false;
    describeParameterOwner(owner, useVariation);
    byIndex = false;
}

} // namespace kestrova
