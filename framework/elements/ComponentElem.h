#pragma once
// ComponentElem: the base of the elements placed from library parts (objects, lamps, labels, doors,
// windows, skylights). It is an Element, the parameter memo of its part (with the sizes "A", "B" and
// "zzyzx") and the memo of its gables, and names its part through a ComponentLink; the part's source
// is made on first use and dropped whenever the part changes.
#include <cstdint>
#include <memory>

#include "elements/Element.h"
#include "elements/GableMemo.h"
#include "libraryparts/ComponentLink.h"
#include "libraryparts/ParameterMemo.h"

namespace kestrova {

class ComponentSource;

class ComponentElem : public Element, public ComponentParameterMemo, public GableMemo {
public:
    ComponentElem(const ElementLink& link, const ComponentLink& component);
    // The element, the parameters with their default sizes, a copy of the gables and the part; the
    // source is made again on first use.
    ComponentElem(const ComponentElem& other);
    ComponentElem& operator=(const ComponentElem&) = delete;
    ~ComponentElem() override;

    double getHeight() const override;
    // Takes edited's part when it differs from previous's, then the element's changes and the
    // parameters' merge.
    void applyChanges(const Element& edited, const Element& previous) override;
    // The data block, then the gables (mask 2) and the parameters (mask 4) that are not loaded. Without
    // a store the memo record comes from the drawing; without one either, the parameters take the
    // part's defaults through an empty store.
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    // The gables and the parameters in a new record; mask gets 4 and 2 for the handles set. Null when
    // one of them cannot be written.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    // 2 when it holds gables, 4 when it holds parameters (each part loaded first, as for the record).
    std::uint64_t heldMemoMask() const override;

    virtual bool getPartFlag() const { return false; }
    // Takes the part, drops the source and the 3D model element, and re-reads the part's parameters:
    // resetSizes takes the part's sizes too, keepValues keeps the element's values by name.
    virtual void setComponent(const ComponentLink& link, bool resetSizes, bool keepValues);
    virtual void setPartFlag(bool) {}
    // The host's defaults of the element's type and variation: their parameters' values go to this
    // element (with samePartOnly only when the defaults use this part), with the three flags of
    // ParameterList::copyValuesFrom.
    virtual bool applyDefaultParameters(bool samePartOnly, bool skipSizes, bool allowRowChange, bool allowColumnChange);

    // The source of the part, owned by the element (null when the library makes none).
    ComponentSource* getSource();
    bool hasSource() const { return source != nullptr; }
    FamilyGuid getFamilyGuid();
    FamilyGuid getParentFamilyGuid();
    // The source's name; without a source the host's name of the element's part ('GULN'); empty when
    // that fails.
    String getPartName();
    // Redraws the element in the host ('RFSH').
    bool refresh();
    // The owner record the parameter exchange names: the element by Guid, or by type and variation
    // (a tool default) when it is not valid or useVariation is set.
    void describeParameterOwner(hostapi::ParameterOwner& owner, bool& useVariation) const;
    const ComponentLink& getComponent() const { return component; }

    // Both memo parts load through loadMemo.
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    ComponentLink getComponentLink() const override { return component; }
    bool prepareOwner() override { return true; }
    void fillParameterOwner(hostapi::ParameterOwner& owner, bool& byIndex) override;

protected:
    // The memo parts loadMemo reads from a store it fetches itself (gables and parameters): while an
    // object or lamp is read, its held memo record is fetched with these parts only. A subclass that
    // reads more parts from that store adds their bits.
    virtual std::uint64_t memoPartsRead() const;

    ComponentLink component;
    std::unique_ptr<ComponentSource> source;

private:
    // The parameters as last read from a held memo record (HeldRecordParts): which record, and the
    // parameter change epoch and count right after the read. A load within the same read finds them
    // as reading again would give them while the record is still held and no parameter has changed.
    struct HeldParameters {
        std::uint64_t token = 0;
        std::uint64_t epoch = 0;
        std::uint64_t count = 0;
    };
    bool parametersAsHeld() const;
    HeldParameters heldParameters; // not copied: a copy reads its own
};

// ParameterListPopulator: a parameter memo made only to read a list out of a given store and hand
// its values to another list; it fetches nothing by itself.
class ParameterListPopulator : public ParameterMemo {
public:
    void fetch(std::uint64_t, MemoStore*&) override {}
};

} // namespace kestrova
