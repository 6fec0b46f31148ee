#pragma once
// FreeForm: the host's free-form (morph) element, type 45. It holds a copy of its host record (header
// and free-form part) and answers pens, line types, the finish and fills by part code, its elevation
// and its quantities from it; its memo part (BodyMemo) keeps its bodies and their finishes, shared by
// every copy. It carries IFC data.
#include "elements/BodyMemo.h"
#include "elements/Element.h"
#include "elements/IFCMemo.h"

namespace kestrova {

class FreeForm : public Element, public BodyMemo, public IFCMemo {
public:
    static constexpr std::int16_t TypeCode = hostapi::elemtype::Morph;

    // A new free form (no drawing, index 0), read from the host.
    FreeForm();
    FreeForm(const hostapi::ElementRecord& record, const ElementLink& link);
    // The record, the IFC data and the memo, whose lists the copy shares.
    FreeForm(const FreeForm&) = default;
    FreeForm& operator=(const FreeForm&) = delete;
    ~FreeForm() override = default;

    FreeForm* clone() const override { return new FreeForm(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // The edge area is the surface area.
    double getEdgeArea() const override { return getSurfaceArea(); }
    double getSurfaceArea() const override;
    double getVolume() const override;
    Pen* getPen(int part) const override;
    LineStyle* getLineStyle(int part) const override;
    // Parts 0 and 1: the record's finish when overridden; otherwise the building material's.
    Finish* getFinish(int part) const override;
    Pattern* getFill(int part) const override;
    void setPen(const Attribute& pen, int part) override;
    // The fill follows the building material: nothing is set.
    void setFill(const Attribute&, int) override {}
    void setLineStyle(const Attribute& style, int part) override;
    void setFinish(const Attribute& finish, int part) override;
    // The minimum corner of the element's box (its 3D model's first); the origin without one.
    CadPoint getPosition() const override;
    double getElevation(bool absolute) const override;
    void setElevation(double z, bool absolute) override;

    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    // A new record: the header (refreshed from the link, with the storey) and the free-form part.
    hostapi::ElementRecord* makeHostRecord() const override;
    // An empty record with mask 0: the bodies are not ours to replace, so a change leaves the host's
    // geometry as it is. Null (mask 0) when the memo cannot be written.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;

    // 257 when all three flags of the chosen fill settings (second or first) are set, else 256.
    int getFillKind(bool second) const;
    bool getFillFlag2(bool second) const { return fillSettings(second)[1] != 0; }
    bool getFillFlag3(bool second) const { return fillSettings(second)[2] != 0; }
    void setFillFlags(bool on, bool second);
    void setFillFlag2(bool on, bool second) { fillSettings(second)[1] = on ? 1 : 0; }
    void setFillFlag3(bool on, bool second) { fillSettings(second)[2] = on ? 1 : 0; }
    // Reads the record again from the host (the header alone when the host refuses).
    virtual void reload();

private:
    const std::uint8_t* fillSettings(bool second) const { return record.freeForm.fillSettings[second ? 1 : 0]; }
    std::uint8_t* fillSettings(bool second) { return record.freeForm.fillSettings[second ? 1 : 0]; }
    double freeFormQuantity(double hostapi::ElementQuantity::FreeForm::*member) const;

    hostapi::ElementRecord record;
};

} // namespace kestrova
