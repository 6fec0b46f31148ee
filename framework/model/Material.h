#pragma once
// Material: a building material (host attribute type 17): its fill, two pens, surface material and
// three numeric properties passed through unchanged. Every accessor loads the record first.
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/Pen.h"
#include "model/RecordAttribute.h"

namespace kestrova {

class Material : public TypedRecordAttribute<17, Material> {
public:
    using TypedRecordAttribute::TypedRecordAttribute;
    explicit Material(std::int32_t index) : TypedRecordAttribute(linkByIndex(index, TypeCode)) {}
    explicit Material(const String& name) : TypedRecordAttribute(AttributeLink()) {
        linkByName(name);
        blankUnlessValid(name);
    }
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    static Material makeFromIndex(std::uint16_t index) { return Material(std::int32_t(index)); }

    // Linked to the record's indices (the current project's database when the index is not 0), not loaded.
    Fill getFill() const { return Fill(AttributeLink(getRecord().buildingMaterial.fillIndex, Fill::TypeCode)); }
    Pen getFirstPen() const { return Pen(AttributeLink(getRecord().buildingMaterial.firstPenIndex, Pen::TypeCode)); }
    Pen getSecondPen() const { return Pen(AttributeLink(getRecord().buildingMaterial.secondPenIndex, Pen::TypeCode)); }
    Finish getFinish() const { return Finish(std::int32_t(getRecord().buildingMaterial.finishIndex)); }
    double getProperty1() const { return getRecord().buildingMaterial.property1; }
    double getProperty2() const { return getRecord().buildingMaterial.property2; }
    double getProperty3() const { return getRecord().buildingMaterial.property3; }

    void setFill(const Attribute& fill) { editRecord().buildingMaterial.fillIndex = fill.getIndex().index; }
    void setFinish(const Attribute& finish) {
        editRecord().buildingMaterial.finishIndex = std::uint16_t(finish.getIndex().index);
    }
    void setFirstPen(Pen pen) { editRecord().buildingMaterial.firstPenIndex = pen.getLink().index.index; }
    void setSecondPen(Pen pen) { editRecord().buildingMaterial.secondPenIndex = pen.getLink().index.index; }
    void setProperty1(double value) { editRecord().buildingMaterial.property1 = value; }
    void setProperty2(double value) { editRecord().buildingMaterial.property2 = value; }
    void setProperty3(double value) { editRecord().buildingMaterial.property3 = value; }

protected:
    bool movesLoadedRecord() const override { return true; }
};

// The fill of the building material of an index (Material::getFill).
void getMaterialFill(std::int16_t materialIndex, Fill& out);

} // namespace kestrova
