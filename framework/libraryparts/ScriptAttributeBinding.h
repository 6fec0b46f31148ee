#pragma once
// ScriptAttributeBinding: how the pens, fills, materials and line types of one GDL script being written
// reach the script. Per kind (and per pen slot) a parameter name, description and binding mode decide
// whether a value is written as a literal index or as a bound parameter of the target list; the values
// written last make "only if changed" statements follow the script's current state.
//
// Modes: -4 never written; -3 always literal; any other value is the binding mode of the attribute
// parameters' bindAttribute (-1 one parameter made when missing, -2 never made, 0 an array with one
// row per index, other values a numbered family). Pen slots: 0 contour and lines, 1 body edges, 2 fill
// pen, 3 fill background pen. Last fill 32767 / 32766: the linear / radial gradient is current.
#include <cstdint>

#include "Src/Environment/String.h"
#include "model/AttributeLink.h"

namespace kestrova {

class Attribute;
class DataBufferOut;
class Parameter;
class ParameterList;

class ScriptAttributeBinding {
public:
    static constexpr int PenSlots = 4;
    static constexpr std::int16_t LinearGradientFill = 32767;
    static constexpr std::int16_t RadialGradientFill = 32766;

    explicit ScriptAttributeBinding(ParameterList* target = nullptr);

    // A new script: the target, the line-type, material and pen modes back to 0 and the last values
    // forgotten; names, descriptions, gradient names and the fill mode stay.
    void reset(ParameterList* target);

    void setLineTypeBinding(const String& name, const String& description, int mode);
    void setMaterialBinding(const String& name, const String& description, int mode);
    void setFillBinding(const String& name, const String& description, int mode);
    // A slot above 3 changes nothing.
    void setPenBinding(int slot, const String& name, const String& description, int mode);
    void setBinding(int attributeType, const String& name, const String& description, int mode, int slot);

    int getMode(int attributeType, int slot) const;
    AttributeIndex getLast(int attributeType) const;
    void setLast(int attributeType, const AttributeIndex& value, int slot);
    void setLastPen(int slot, const AttributeIndex& value);
    bool hasLast(int attributeType, int slot) const;

    // Whether a statement for the attribute would change the script's state.
    bool needsWrite(const Attribute& attribute, int slot) const;
    // The parameter of the target that now carries the attribute (owned by the list) and its row, or
    // null; records the attribute's index as the kind's last value.
    Parameter* getParameter(const Attribute& attribute, std::uint64_t& row, bool onlyIfChanged, int slot);

    ParameterList* getTarget() const { return target; }
    const String& getLinearGradientName() const { return linearGradientName; }
    const String& getRadialGradientName() const { return radialGradientName; }
    void setLinearGradientName(const String& name) { linearGradientName = name; }
    void setRadialGradientName(const String& name) { radialGradientName = name; }
    int getLastPenSlot() const { return lastPenSlot; }

private:
    void forgetLastValues();

    ParameterList* target = nullptr;
    String lineTypeName, lineTypeDescription;
    String materialName, materialDescription;
    String fillName, fillDescription;
    String linearGradientName;
    String radialGradientName;
    String penNames[PenSlots];
    String penDescriptions[PenSlots];
    int lineTypeMode = 0;
    int materialMode = 0;
    int fillMode = 0;
    int penModes[PenSlots] = {0, 0, 0, 0};
    AttributeIndex lastLineType;
    AttributeIndex lastMaterial;
    AttributeIndex lastFill;
    AttributeIndex lastPen;
    AttributeIndex lastSlotPens[PenSlots];
    int lastPenSlot = -1;
};

// Writes the attribute's value: indent tabs, then with asStatement the kind's keyword ("pen ", "fill ",
// "material ", "line_type "), the value (a bound parameter's name, an array's cell as name[row + 1],
// a material's name as a quoted literal, or the decimal index) and a line feed. Nothing for mode -4,
// for an unchanged value with onlyIfChanged, and for a literal index of 0 or below.
void writeScriptAttribute(const Attribute& attribute, DataBufferOut& out, ScriptAttributeBinding& binding,
                          std::uint16_t indent, int slot, bool onlyIfChanged, bool asStatement);

// A text as a GDL string expression: one quoted literal when it holds no double quote, CR or LF;
// otherwise the pieces between double quotes as quoted literals joined with " + ", each double quote
// as the literal '"', and each CR, LF or CR LF as one blank, so the text can never end the literal
// early or split the statement.
void writeScriptText(DataBufferOut& out, const char* text, int byteCount);

} // namespace kestrova
