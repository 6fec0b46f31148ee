/*
 * Writes pen, fill, material and line type values into a script, as the name of a bound parameter
 * or as a literal, and on request leaves out those already in force. writeScriptAttribute drives
 * this: it reads the mode, asks needsWrite, lets getParameter bind the attribute to the target
 * list, falls back to name or index, and stores the result with setLast. The last values are
 * shared across calls and must match what the script really contains; forgetLastValues is for when
 * that no longer holds. writeScriptText quotes arbitrary text for the same scripts.
 */
#include "libraryparts/ScriptAttributeBinding.h"

#include <cstring>

#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/NumberText.h"
#include "libraryparts/ParameterList.h"
#include "libraryparts/TypedParameters.h"
#include "model/Attribute.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/LineStyle.h"
#include "model/Pen.h"

namespace kestrova {

namespace {

constexpr int PenType = Pen::TypeCode;
constexpr int LineTypeType = LineStyle::TypeCode;
constexpr int FillType = Fill::TypeCode;
constexpr int MaterialType = Finish::TypeCode;

bool validSlot(int slot) {
    return slot >= 0 && slot < ScriptAttributeBinding::PenSlots;
}

// The attribute as its own class; a base object of another class is rebuilt from its link (the
// binding reads nothing but the index).
template <class Kind, class Parameter>
Parameter* bind(const Attribute& attribute, ParameterList* target, const String& name, const String& description,
                int mode, std::uint64_t& row) {
    if (const auto* typed = dynamic_cast<const Kind*>(&attribute))
        return Parameter::bindAttribute(*typed, target, name, description, mode, row);
    return Parameter::bindAttribute(Kind(AttributeLink(attribute.getIndex(), Kind::TypeCode)), target, name,
                                    description, mode, row);
}

void writeTabs(DataBufferOut& out, std::uint16_t count) {
    for (std::uint16_t i = 0; i < count; ++i)
        out << '\t';
}

} // namespace

ScriptAttributeBinding::ScriptAttributeBinding(ParameterList* target) : target(target) {
    forgetLastValues();
}

void ScriptAttributeBinding::forgetLastValues() {
    // An index other than -4 differs from this, so the first line type, material or fill counts as
    // changed, index 0 included.
    lastLineType = lastMaterial = lastFill = AttributeIndex(-4);
    lastPen = AttributeIndex();
    for (auto& pen : lastSlotPens)
        pen = AttributeIndex();
    // No valid slot is -1, so the first bound pen is due whatever its slot.
    lastPenSlot = -1;
}

void ScriptAttributeBinding::reset(ParameterList* newTarget) {
    target = newTarget;
    lineTypeMode = materialMode = 0;
    for (int& mode : penModes)
        mode = 0;
    forgetLastValues();
}

void ScriptAttributeBinding::setLineTypeBinding(const String& name, const String& description, int mode) {
    lineTypeName = name;
    lineTypeDescription = description;
    lineTypeMode = mode;
}

void ScriptAttributeBinding::setMaterialBinding(const String& name, const String& description, int mode) {
    materialName = name;
    materialDescription = description;
    materialMode = mode;
}

void ScriptAttributeBinding::setFillBinding(const String& name, const String& description, int mode) {
    fillName = name;
    fillDescription = description;
    fillMode = mode;
}

void ScriptAttributeBinding::setPenBinding(int slot, const String& name, const String& description, int mode) {
    if (!validSlot(slot))
        return;
    penNames[slot] = name;
    penDescriptions[slot] = description;
    penModes[slot] = mode;
}

void ScriptAttributeBinding::setBinding(int attributeType, const String& name, const String& description, int mode,
                                        int slot) {
    // slot matters for pens alone; the other types have one binding each, and an unknown type
    // changes nothing.
    switch (attributeType) {
    case PenType:
        setPenBinding(slot, name, description, mode);
        break;
    case LineTypeType:
        setLineTypeBinding(name, description, mode);
        break;
    case FillType:
        setFillBinding(name, description, mode);
        break;
    case MaterialType:
        setMaterialBinding(name, description, mode);
        break;
    default:
        break;
    }
}

// Two modes are special to this code: -4 keeps the attribute out of the script, -3 keeps it a
// literal without a parameter. The 0 returned for an unknown type or slot is neither, so it reads
// as an ordinary binding.
int ScriptAttributeBinding::getMode(int attributeType, int slot) const {
    switch (attributeType) {
    case PenType:
        return validSlot(slot) ? penModes[slot] : 0;
    case LineTypeType:
        return lineTypeMode;
    case FillType:
        return fillMode;
    case MaterialType:
        return materialMode;
    default:
        return 0;
    }
}

AttributeIndex ScriptAttributeBinding::getLast(int attributeType) const {
    switch (attributeType) {
    case PenType:
        return lastPen;
    case LineTypeType:
        return lastLineType;
    case FillType:
        return lastFill;
    case MaterialType:
        return lastMaterial;
    default:
        return AttributeIndex();
    }
}

void ScriptAttributeBinding::setLast(int attributeType, const AttributeIndex& value, int slot) {
    switch (attributeType) {
    case PenType:
        setLastPen(slot, value);
        break;
    case LineTypeType:
        lastLineType = value;
        break;
    case FillType:
        lastFill = value;
        break;
    case MaterialType:
        lastMaterial = value;
        break;
    default:
        break;
    }
}

void ScriptAttributeBinding::setLastPen(int slot, const AttributeIndex& value) {
    if (!validSlot(slot))
        return;
    // All three move together: needsWrite compares the slot as well as that slot's pen.
    lastPen = value;
    lastSlotPens[slot] = value;
    lastPenSlot = slot;
}

bool ScriptAttributeBinding::hasLast(int attributeType, int slot) const {
    if (attributeType == PenType)
        return validSlot(slot) && lastSlotPens[slot].index != 0;
    if (attributeType == LineTypeType || attributeType == FillType || attributeType == MaterialType)
        return getLast(attributeType).index != 0;
    return false;
}

bool ScriptAttributeBinding::needsWrite(const Attribute& attribute, int slot) const {
    const int type = attribute.getType();
    const int mode = getMode(type, slot);
    if (mode == -4)
        return false;
    // A bound pen is written again after a pen of another slot, and for another index (each pen
    // index has its own parameter cell).
    if (type == PenType && mode != -3)
        return slot != lastPenSlot || !validSlot(slot) || attribute.getIndex().index != lastSlotPens[slot].index;
    // Pens reach this line in mode -3 only, where all slots share one current pen: pen 3 in slot 0
    // and then pen 3 in slot 1 is written once, while a bound pen would be written for each slot.
    return attribute.getIndex().index != getLast(type).index;
}

// Null means that nothing needed binding, or that the type or slot is unknown; row then keeps the
// caller's value. The last values are updated even when the binding is skipped, so a caller must
// ask needsWrite first.
Parameter* ScriptAttributeBinding::getParameter(const Attribute& attribute, std::uint64_t& row, bool onlyIfChanged,
                                                int slot) {
    const int type = attribute.getType();
    const AttributeIndex index = attribute.getIndex();
    Parameter* parameter = nullptr;
    switch (type) {
    case PenType:
        if (!validSlot(slot))
            return nullptr;
        // Skips binding when the slot already has a pen and needsWrite sees no change; the test
        // against 0 lets a slot without a pen bind in any case.
        if (!(onlyIfChanged && lastSlotPens[slot].index != 0 && !needsWrite(attribute, slot)))
            parameter =
                bind<Pen, PenParameter>(attribute, target, penNames[slot], penDescriptions[slot], penModes[slot], row);
        lastPen = index;
        lastSlotPens[slot] = index;
        return parameter;
    case LineTypeType:
    case FillType:
    case MaterialType: {
        AttributeIndex& last = type == LineTypeType ? lastLineType : type == FillType ? lastFill : lastMaterial;
        if (!(onlyIfChanged && last.index != 0 && last.index == index.index)) {
            if (type == LineTypeType)
                parameter = bind<LineStyle, LineStyleParameter>(attribute, target, lineTypeName, lineTypeDescription,
                                                                lineTypeMode, row);
            else if (type == FillType)
                parameter = bind<Fill, FillParameter>(attribute, target, fillName, fillDescription, fillMode, row);
            else
                parameter = bind<Finish, MaterialParameter>(attribute, target, materialName, materialDescription,
                                                            materialMode, row);
        }
        last = index;
        return parameter;
    }
    default:
        return nullptr;
    }
}

// Text without double quotes or line breaks goes out as one literal, and empty text as a pair of
// quotes. The length is given in bytes, so the text needs no terminator.
void writeScriptText(DataBufferOut& out, const char* text, int byteCount) {
    bool plain = true;
    for (int i = 0; i < byteCount && plain; ++i)
        plain = text[i] != '"' && text[i] != '\r' && text[i] != '\n';
    if (plain) {
        out << '"';
        out.write(text, byteCount);
        out << '"';
        return;
    }
    // Pieces between double quotes as literals, each quote as '"'; line breaks become blanks.
    bool first = true;
    // True while a double-quoted literal is unfinished. The text a"b gives "a" + '"' + "b": the
    // quote ends the first literal, stands alone in single quotes, and b opens another.
    bool open = false;
    auto separate = [&] {
        if (!first)
            out << " + ";
        first = false;
    };
    for (int i = 0; i < byteCount; ++i) {
        const char c = text[i];
        if (c == '"') {
            if (open)
                out << '"';
            open = false;
            separate();
            out << "'\"'";
            continue;
        }
        if (!open) {
            separate();
            out << '"';
            open = true;
        }
        if (c == '\r' || c == '\n') {
            out << ' ';
            // A CR LF pair is one line break, so its second byte is skipped and one blank results.
            if (c == '\r' && i + 1 < byteCount && text[i + 1] == '\n')
                ++i;
        } else {
            out << c;
        }
    }
    if (open)
        out << '"';
}

void writeScriptAttribute(const Attribute& attribute, DataBufferOut& out, ScriptAttributeBinding& binding,
                          std::uint16_t indent, int slot, bool onlyIfChanged, bool asStatement) {
    const int type = attribute.getType();
    const char* keyword = type == PenType        ? "pen "
                          : type == FillType     ? "fill "
                          : type == MaterialType ? "material "
                          : type == LineTypeType ? "line_type "
                                                 : nullptr;
    if (!keyword)
        return;
    const int mode = binding.getMode(type, slot);
    // Asked before getParameter, which overwrites the last values that needsWrite compares with.
    if (mode == -4 || (onlyIfChanged && !binding.needsWrite(attribute, slot)))
        return;
    const AttributeIndex index = attribute.getIndex();
    String value;
    bool quotedName = false;
    Parameter* parameter = nullptr;
    if (mode != -3 && binding.getTarget()) {
        std::uint64_t row = 0;
        parameter = binding.getParameter(attribute, row, onlyIfChanged, slot);
        if (parameter) {
            value = parameter->getName();
            if (parameter->isArray()) {
                // Subscripts in the script start at 1 and row at 0: row 2 of an array parameter
                // named p gives p[3].
                value += "[";
                value += toString(static_cast<unsigned long long>(row + 1));
                value += "]";
            }
        }
    }
    // An index of 0 or below has no literal, so value stays empty and nothing is written.
    if (!parameter && index.index > 0) {
        // A material goes by its name when it has one, otherwise by its index like the other
        // types.
        if (type == MaterialType) {
            value = attribute.getName();
            quotedName = !value.isEmpty();
        }
        if (!quotedName)
            value = toString(index);
    }
    if (value.isEmpty())
        return;
    // Completes the record with lastPenSlot, which getParameter does not set. If that stayed at
    // -1, a bound pen of the same slot and index would be written again at each call.
    binding.setLast(type, index, slot);
    // The tabs are written for a bare value too; asStatement governs the keyword and the line end.
    writeTabs(out, indent);
    if (asStatement)
        out << keyword;
    // A name is arbitrary text and needs quoting; a parameter name or index is script code and
    // goes out bare.
    if (quotedName)
        writeScriptText(out, value.getText(), value.getByteLength());
    else
        out << value;
    if (asStatement)
        out << '\n';
}

} // namespace kestrova
