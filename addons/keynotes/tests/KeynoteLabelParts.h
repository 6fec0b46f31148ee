#pragma once
// The keynote label parts of the tests and the label tool's default. The built-in part is read from the
// add-on's FILE 130 as the host reads it; the placed part "Kestrova Keynote Label" is its subtype with
// the built-in table and the seven parameters the built-in part lacks.
#include "data/KeynotesLabel.h"

#include "hostapi/ElementRoles.h"
#include "standin/ElementRoles.h"
#include "standin/Host.h"
#include "standin/LibraryParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keynotestest {

inline const char kPlacedPartText[] = R"(name: Kestrova Keynote Label
type: label
family: {4B5D0C21-7A10-4E55-9C1B-0A7E6C130131}-{8F2E4D11-3B6A-4C70-A1D2-6E9F70130131}
parameter: noteCategoryKey text rows ["", ""]
parameter: linkKeyAndTitle boolean value 1
parameter: keyTitleSeparator text value " "
parameter: noteIsFromAttribute boolean rows [0] [0] [0] [0] [0] [0] [0]
parameter: showBullets boolean value 0
parameter: categoryShowKey boolean value 1
parameter: categoryKeySuffix text value ". "
)";

inline standin::StoredPart builtInLabelPart(const standin::LoadedAddon& addon) {
    std::uint32_t size = 0;
    const void* text = addon.findResource(hostapi::fourCC("FILE"), keynotes::KeynotesLabel::BuiltInPart, &size);
    standin::StoredPart part;
    std::string error;
    EXPECT_TRUE(text &&
                standin::LibraryParts::readPartText(std::string(static_cast<const char*>(text), size), part, error))
        << error;
    return part;
}

inline standin::StoredPart placedLabelPart(const standin::StoredPart& builtIn) {
    standin::StoredPart part;
    std::string error;
    EXPECT_TRUE(standin::LibraryParts::readPartText(kPlacedPartText, part, error)) << error;
    part.parentId = builtIn.ownId;
    part.parameters.insert(part.parameters.begin(), builtIn.parameters.begin(), builtIn.parameters.end());
    return part;
}

// The label tool's default on both of the host's tables: the element family's (the record new labels
// take) and the project's (which the layer check and the parameter values read).
inline void setLabelToolDefault(standin::Host& host, std::int32_t part, double angle, std::int16_t layer = 1,
                                const std::vector<standin::PartParameter>& parameters = {}) {
    hostapi::ElementRecord r;
    r.header.typeID = hostapi::elemtype::Label;
    r.header.layer = layer;
    r.label.labelKind = kestrova::Label::SymbolClass;
    r.label.libraryPartIndex = part;
    r.label.angle = angle;
    const hostapi::ElementMask all = hostapi::ElementMask::all();
    EXPECT_EQ(standin::elementRoles().changeDefaults(host.model().project, r, nullptr, &all, nullptr), 0);
    standin::ToolDefault& project = host.model().project.toolDefaults[{hostapi::elemtype::Label, 0}];
    project.record = r;
    project.parameters = parameters;
}

} // namespace keynotestest
