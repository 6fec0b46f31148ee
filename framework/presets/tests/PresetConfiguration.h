#pragma once
// The test library configuration and placed parts: a "testWall" preset (menu "styleList"; name, echo,
// key and status "styleName", "styleEcho", "styleKey", "styleStatus"; viewPen to the integer array
// "penA", thickness to "thickA" with the legacy name "thickList", frame to "frameKey"; slots 0 and 1)
// and a "testFrame" preset keyed by "frameKey" (framePen to "framePenA", wall to "styleKey") for parts of
// subtype 99 only, so that on the test parts (index 0) it serves only as the preset of child records.
#include "PresetFixture.h"

#include "libraryparts/ParameterList.h"
#include "libraryparts/TypedParameters.h"
#include "presets/KestrovaLibrary.h"

namespace presetstest {

inline const char kConfiguration[] = R"(<?xml version="1.0" encoding="UTF-8" ?>
<kestrovaLibrary version="1">
  <platform addonVersion="6.06"><signature host="ArchiCAD" version="21"/></platform>
  <presetList>
    <preset type="testWall" menuName="styleList">
      <nameParameter name="styleName"/><echoParameter name="styleEcho"/>
      <keyParameter name="styleKey"/><statusParameter name="styleStatus"/>
      <settingList>
        <setting field="viewPen"><parameter name="penA"/></setting>
        <setting field="thickness"><parameter name="thickA"/><legacy name="thickList"/></setting>
        <setting field="frame"><parameter name="frameKey"/></setting>
      </settingList>
      <indexRange row="0" count="2"/>
    </preset>
    <preset type="testFrame" menuName="frameList">
      <nameParameter name="frameName"/><echoParameter name="frameEcho"/>
      <keyParameter name="frameKey"/><statusParameter name="frameStatus"/>
      <settingList>
        <setting field="framePen"><parameter name="framePenA"/></setting>
        <setting field="wall"><parameter name="styleKey"/></setting>
      </settingList>
      <indexRange row="0" count="2"/>
      <subtype>99</subtype>
    </preset>
  </presetList>
</kestrovaLibrary>
)";

// A placed part's parameters: every slot parameter an array of two rows.
inline std::unique_ptr<ParameterList> makePart(bool withStatus = true) {
    auto list = std::make_unique<ParameterList>();
    const auto text = [&](const char* name, std::uint64_t rows) {
        list->addParameter(new StringParameter(String(name), String(), String(), 0, rows, 1, true));
    };
    const auto integer = [&](const char* name) {
        list->addParameter(new IntegerParameter(String(name), String(), 0, 0, 2, 1, true));
    };
    text("styleList", 1);
    text("styleName", 2);
    text("styleEcho", 2);
    text("styleKey", 2);
    if (withStatus)
        integer("styleStatus");
    integer("penA");
    list->addParameter(new RealParameter(String("thickA"), String(), 0.0, 0, 2, 1, true));
    text("frameKey", 2);
    text("frameName", 2);
    text("frameEcho", 2);
    integer("frameStatus");
    integer("framePenA");
    return list;
}

inline std::string cellText(ParameterList& part, const char* name, std::uint64_t row) {
    return text(part.findParameter(String(name))->getText(row, 0));
}
inline std::int32_t cellInt(ParameterList& part, const char* name, std::uint64_t row) {
    std::unique_ptr<Setting> s(part.findParameter(String(name))->makeSetting(row, 0));
    return s->int32Value();
}
inline double cellReal(ParameterList& part, const char* name, std::uint64_t row) {
    std::unique_ptr<Setting> s(part.findParameter(String(name))->makeSetting(row, 0));
    return s->realValue();
}
inline void setCell(ParameterList& part, const char* name, std::uint64_t row, const std::string& value) {
    part.findParameter(String(name))->setText(String(value.c_str()), row, 0);
}
inline void setCell(ParameterList& part, const char* name, std::uint64_t row, std::int32_t value) {
    part.findParameter(String(name))->setValue(Int32Setting(value), row, 0);
}

} // namespace presetstest
