/*
 * Carries a parameter list to and from XML. For writing, each parameter with a type name gets an
 * item that copies its name, type, column count and cell texts when it is made. For reading,
 * elements fill the same fields through proxies, and an item's parameter reaches the list only
 * when validate has checked the fields and built it. Cells travel as one row-by-row run of texts,
 * and the column count gives them their shape back.
 */
#include "libraryparts/XMLParameter.h"

#include <memory>

#include "Src/Environment/ContainerErrors.h"
#include "libraryparts/ParameterList.h"
#include "shipping/ShippingText.h"
#include "shipping/XMLProxies.h"

namespace kestrova {

namespace {

// Indexed by host type code less 1, so code 2 gives length; the order must follow the codes.
const char* const TypeNames[] = {"short",     "length",   "angle", "float", "switch", "colour", "intensity",
                                 "linestyle", "material", "fill",  "pen",   "string", "boolean"};

// The names read, in the order they are compared; "long" is read but never written.
enum class Kind {
    Angle,
    Boolean,
    Colour,
    Float,
    Fill,
    Intensity,
    Length,
    Long,
    LineStyle,
    Material,
    Pen,
    Short,
    Text,
    Switch
};
const struct {
    const char* name;
    Kind kind;
} ReadNames[] = {{"angle", Kind::Angle},       {"boolean", Kind::Boolean}, {"colour", Kind::Colour},
                 {"float", Kind::Float},       {"fill", Kind::Fill},       {"intensity", Kind::Intensity},
                 {"length", Kind::Length},     {"long", Kind::Long},       {"linestyle", Kind::LineStyle},
                 {"material", Kind::Material}, {"pen", Kind::Pen},         {"short", Kind::Short},
                 {"string", Kind::Text},       {"switch", Kind::Switch}};

constexpr const char* Tags[] = {"name", "type", "columnCount", "value"};

// The values of the real-valued kinds are written in the shortest text that reads back the same double.
bool isRealValued(std::int32_t typeCode) {
    return typeCode == hostapi::paramtypeid::Length || typeCode == hostapi::paramtypeid::Angle ||
           typeCode == hostapi::paramtypeid::Real || typeCode == hostapi::paramtypeid::Intensity;
}

// Description and flags start empty, as the XML fields hold neither. The shape decides the array
// flag: 1 by 1 makes a single value, 1 by 3 an array.
template <class P, class V>
Parameter* made(const String& name, const V& initial, std::uint64_t rows, std::uint64_t columns) {
    return new P(name, String(), initial, 0, rows, columns, rows > 1 || columns > 1);
}

} // namespace

// XMLParameterList

Shipping* XMLParameterList::makeItem(const String& name, const String&) {
    return name == "parameter" ? new XMLParameter(list_) : nullptr;
}

// Entries without a type name count too, so a null from makeMember does not mean the list has
// ended.
std::uint64_t XMLParameterList::getCount() const {
    return list_ ? list_->getCount() : 0;
}

Shipping* XMLParameterList::makeMember(std::uint64_t index, bool) {
    if (!list_ || index >= list_->getCount())
        return nullptr;
    // Wrapped in a String so that characters are compared and not pointers.
    if (String(XMLParameter::typeName(list_->getParameter(index)->getType())) == "Unknown")
        return nullptr;
    return new XMLParameter(list_, index);
}

void XMLParameterList::clear() {
    if (list_)
        list_->resetValues();
}

// XMLParameter

const char* XMLParameter::typeName(std::int32_t typeCode) {
    return typeCode >= 1 && typeCode <= 13 ? TypeNames[typeCode - 1] : "Unknown";
}

Parameter* XMLParameter::makeParameter(const String& type, const String& name, std::uint64_t rows,
                                       std::uint64_t columns) {
    // Every kind returns its own class, so the first name that fits ends the loop. The caller owns
    // the result and fills its cells.
    for (const auto& entry : ReadNames) {
        if (!(type == entry.name))
            continue;
        switch (entry.kind) {
        case Kind::Angle:
            return made<AngleParameter>(name, 0.0, rows, columns);
        case Kind::Boolean:
            return made<BooleanParameter>(name, false, rows, columns);
        case Kind::Colour:
            return made<ColourParameter>(name, short(0), rows, columns);
        case Kind::Float:
            return made<RealParameter>(name, 0.0, rows, columns);
        case Kind::Fill:
            return made<FillParameter>(name, Fill(), rows, columns);
        case Kind::Intensity:
            return made<IntensityParameter>(name, 0.0, rows, columns);
        case Kind::Length:
            return made<LengthParameter>(name, 0.0, rows, columns);
        case Kind::Long:
            return made<LongParameter>(name, 0, rows, columns);
        case Kind::LineStyle:
            return made<LineStyleParameter>(name, LineStyle(), rows, columns);
        case Kind::Material:
            return made<MaterialParameter>(name, Finish(), rows, columns);
        case Kind::Pen:
            return made<PenParameter>(name, Pen(), rows, columns);
        case Kind::Short:
            return made<IntegerParameter>(name, short(0), rows, columns);
        case Kind::Text:
            return made<StringParameter>(name, String(), rows, columns);
        case Kind::Switch:
            return made<SwitchParameter>(name, false, rows, columns);
        }
    }
    return nullptr;
}

XMLParameter::XMLParameter(ParameterList* list) : list_(list) {}

XMLParameter::XMLParameter(ParameterList* list, std::uint64_t index) : list_(list), index_(index), bound_(true) {
    Parameter& p = list->at(index);
    name_ = p.getName();
    type_ = typeName(p.getType());
    const std::uint64_t rows = p.getDim1(), columns = p.getDim2();
    columnCount_ = std::int32_t(columns);
    reserve(std::size_t(rows * columns));
    // getText keeps only six significant digits of a real value, too few to restore the double, so
    // real cells are read as numbers.
    auto* reals = isRealValued(p.getType()) ? dynamic_cast<ParameterForm<double>*>(&p) : nullptr;
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < columns; ++c) {
            // Owns the text until the container holds it, so an exception during conversion does
            // not leak it.
            auto value = std::make_unique<String>();
            if (reals)
                shippingtext::appendDouble(*value, reals->getValue(r, c));
            else
                *value = p.getText(r, c);
            push_back(value.release());
        }
}

Shipping* XMLParameter::makeItem(const String& name, const String&) {
    if (name == Tags[0])
        return makeMember(0, false);
    if (name == Tags[1])
        return makeMember(1, false);
    if (name == Tags[2])
        return makeMember(2, false);
    if (name == Tags[3]) {
        // Each value element adds a cell, so document order is cell order. After the first, size()
        // is 1 and index 3 leads to text 0, the one just added.
        push_back(new String());
        return makeMember(size() + 2, false);
    }
    return nullptr;
}

Shipping* XMLParameter::makeMember(std::uint64_t index, bool attributePass) {
    switch (index) {
    case 0:
        return new XMLTypeProxy<String>(&name_, Tags[0], true);
    case 1:
        return new XMLTypeProxy<String>(&type_, Tags[1], true);
    case 2: {
        auto* proxy = new XMLTypeProxy<int>(&columnCount_, Tags[2], true);
        // One column is the default that clear() restores, so the proxy is enabled only for
        // another count.
        proxy->setEnabled(columnCount_ != 1);
        return proxy;
    }
    default:
        // The cases above took 0 to 2, so the subtraction cannot wrap.
        if (attributePass || index - 3 >= size())
            return nullptr;
        return new XMLTypeProxy<String>((*this)[std::size_t(index - 3)], Tags[3], false);
    }
}

// The list and index stay, so an item filled anew still goes to the same place. The column count
// returns to 1 because validate refuses less.
void XMLParameter::clear() {
    deleteAll();
    name_.clear();
    type_.clear();
    columnCount_ = 1;
}

bool XMLParameter::validate() {
    // Testing the column count before the remainder keeps 0 from being the divisor. Six values in
    // 3 columns make 2 rows; seven are refused.
    if (name_.isEmpty() || type_.isEmpty() || columnCount_ < 1 || empty() || size() % std::size_t(columnCount_) != 0)
        return false;
    const std::uint64_t columns = std::uint64_t(columnCount_), rows = size() / columns;
    std::unique_ptr<Parameter> p(makeParameter(type_, name_, rows, columns));
    if (!p)
        return false;
    // Undoes the row-by-row order: with 3 columns, text 4 goes to row 1, column 1.
    for (std::size_t k = 0; k < size(); ++k)
        p->setText(*(*this)[k], k / columns, k % columns);
    // Without a list this is only a check, and the parameter built is discarded.
    if (!list_)
        return true;
    // An item made from a list entry replaces that entry, unless the list has since become too
    // short for the index; then the parameter is appended.
    if (bound_ && index_ < list_->getCount())
        list_->setParameter(p.release(), index_);
    else
        list_->addParameter(p.release());
    return true;
}

} // namespace kestrova
