/*
 * Copies a fixed set of named parameter values from a placed part into a style record and back,
 * and gives the record its XML form. Capturing clones the listed parameters that the source has;
 * applying hands the held list to the part to be matched by name. For the XML, makeMember yields
 * the members by index and findMember by tag, both on the same two fields. The symbol-colour flag
 * travels only through copying and the XML: capturing resets it and applying ignores it.
 */
#include "data/LabelStyle.h"

#include "libraryparts/ParameterMemo.h"
#include "libraryparts/XMLParameter.h"

using namespace kestrova;

namespace keynotes {

namespace {

const char* const kStyleTags[] = {"parameters", "isSymClr"};

} // namespace

// Shipping and XMLShipping are virtual bases, so this most derived class must construct them
// itself; left out of the list, they would be default-constructed instead of copied.
LabelStyle::LabelStyle(const LabelStyle& other)
    : Shipping(other), XMLShipping(other), UserDataRecord(other), parameters_(other.parameters_),
      isSymClr_(other.isSymClr_) {}

// The list is built once and every caller shares it, so it is const. Its order is the order of
// captured parameters. A name added here is absent from styles captured before, and applying those
// leaves that parameter of the part alone.
std::shared_ptr<const LabelStyle::NameList> LabelStyle::getParameterNames() {
    static const std::shared_ptr<const NameList> names = [] {
        static const char* const kNames[] = {"linkKeyAndTitle",
                                             "keyTitleSeparator",
                                             "labelHeader",
                                             "showNoteData",
                                             "noteIsHidden",
                                             "noteIsFromAttribute",
                                             "textAlignment",
                                             "textLeading",
                                             "textWidthFactor",
                                             "horizontalListSeparator",
                                             "bulletPoint",
                                             "showBullets",
                                             "notePrefix",
                                             "noteSuffix",
                                             "secondNoteIndent",
                                             "specReferenceLocation",
                                             "keyListDirection",
                                             "categoryShowParts",
                                             "categoryLevelSeparator",
                                             "categoryShowKey",
                                             "categoryKeySuffix",
                                             "textStyle",
                                             "textFont",
                                             "textScript",
                                             "textEffects",
                                             "textSize",
                                             "textSizeUnit",
                                             "textPen",
                                             "frameShape",
                                             "frameIsTight",
                                             "frameWidthReal",
                                             "frameMarginReal",
                                             "frameTabReal",
                                             "frameAttributes",
                                             "frameBorderPen",
                                             "frameFillPen",
                                             "frameBkgdPen",
                                             "frameFillType",
                                             "frameLineType"};
        return std::make_shared<const NameList>(std::begin(kNames), std::end(kNames));
    }();
    return names;
}

// The source must not be this style's own list, since clear empties that before the search.
// Clearing also turns the flag true, so a caller that wants it false sets it after capturing.
void LabelStyle::captureParameters(const ParameterList& source) {
    clear();
    for (const char* name : *getParameterNames()) {
        const ParameterLink link(String(name), std::uint64_t(-1), std::uint64_t(-1));
        // A name the source lacks is skipped without a placeholder, so the style can hold fewer
        // than 39 parameters and a position in it does not match one in the name list.
        if (const Parameter* parameter = source.findParameter(link))
            parameters_.addParameter(parameter->clone());
    }
}

void LabelStyle::captureFrom(ParameterMemo& memo) {
    captureParameters(memo.getParameters());
}

void LabelStyle::applyTo(ParameterMemo& memo) const {
    memo.assignValuesFromList(parameters_, true, false, false);
}

Shipping* LabelStyle::makeMember(std::uint64_t index, bool attributePass) {
    if (index < kBaseMembers)
        return UserDataRecord::makeMember(index, attributePass);
    // Both members of this class are elements, so the attribute pass gets nothing for indexes 3
    // and 4.
    if (attributePass)
        return nullptr;
    if (index == 3) {
        auto* proxy = new XMLParameterList(&parameters_, kStyleTags[0]);
        proxy->setEnabled(parameters_.getCount() != 0);
        return proxy;
    }
    if (index == 4)
        return new XMLTypeProxy<bool>(&isSymClr_, kStyleTags[1]);
    return nullptr;
}

// Unlike makeMember, this does not disable the proxy for an empty list: a style being read starts
// without parameters and still needs somewhere to put them.
Shipping* LabelStyle::findMember(const String& tag, const String& prefix) {
    if (tag == kStyleTags[0])
        return new XMLParameterList(&parameters_, kStyleTags[0]);
    if (tag == kStyleTags[1])
        return makeMember(4, false);
    return UserDataRecord::findMember(tag, prefix);
}

void LabelStyle::clear() {
    parameters_.clear();
    isSymClr_ = true;
}

void LabelStyleDatabase::exportRecords(UserDatabaseCollection& collection, bool copyFirst, const FilterList& filters) {
    attachView(collection, copyFirst, filters, nullptr);
}

} // namespace keynotes
