#pragma once
// One description of the members of the host's element records: for every record kind of
// hostapi::ElementRecord (and the records nested in them) the members in declaration order, each with a
// stable name. Callers that must treat every member (the runner's project files, the element database's
// partial changes, tests) visit the members here instead of naming them again, so a member added to a
// record and listed here reaches all of them at once.
//
// members(f, r...) calls f(name, r.member...) for each member of one or more records of the same type,
// visited in parallel (const or not). A member whose type is itself described (Described<T>: ArrowRecord,
// PolygonCountsRecord, ...) is passed whole; the caller recurses with members(f, m...) where it wants its
// parts. Arrays, vectors, texts, Guids, coordinates and boxes are passed whole as well. A name is the
// key the project file writes for the member ("libraryPart" for libraryPartIndex, "storeyVisibility",
// the arrow's "type", "pen" and "size"), else the member's own name.
//
// kindRecords(f, e...) calls f(key, e.record...) for every kind record of element records, keyed as in
// the project file ("object", "wall", ...; a hotlink's record is "hotlinkInstance", as "hotlink" is the
// header's hotlink Guid); typeRecords(type, f, e...) only for the records an element of
// that type carries (recordKeys(type)). copyOwnRecords(from, to) copies the header, the ID text and
// those records alone, as an element read hands them out.
#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "hostapi/Elements.h"

namespace standin {

// True when every R is T or const T.
template <class T, class... R>
concept RecordsOf = sizeof...(R) > 0 && (std::same_as<std::remove_const_t<R>, T> && ...);

template <class F, class... R>
requires RecordsOf<hostapi::ElementHeader, R...>
void members(F&& f, R&... r) {
    f("type", r.typeID...);
    f("variation", r.variationID...);
    f("guid", r.guid...);
    f("stamp", r.modificationStamp...);
    f("group", r.groupGuid...);
    f("hotlink", r.hotlinkGuid...);
    f("storey", r.floorIndex...);
    f("layer", r.layer...);
    f("renovation", r.renovationStatus...);
    f("owner", r.teamworkOwner...);
    f("lockedByOther", r.lockedByOther...);
    f("drawIndex", r.drawIndex...);
    f("hasMemo", r.hasMemo...);
    f("home", r.homeDatabase...);
    f("locked", r.locked...);
    f("flags", r.flags...);
    f("renovationGuid", r.renovationGuid...);
}

template <class F, class... R>
requires RecordsOf<hostapi::DatabaseId, R...>
void members(F&& f, R&... r) {
    f("kind", r.kind...);
    f("guid", r.databaseGuid...);
}

template <class F, class... R>
requires RecordsOf<hostapi::StoreyVisibilityRecord, R...>
void members(F&& f, R&... r) {
    f("showOnHome", r.showOnHome...);
    f("showAllAbove", r.showAllAbove...);
    f("showAllBelow", r.showAllBelow...);
    f("showRelAbove", r.showRelAbove...);
    f("showRelBelow", r.showRelBelow...);
}

template <class F, class... R>
requires RecordsOf<hostapi::StoreyLinkRecord, R...>
void members(F&& f, R&... r) {
    f("relativeStorey", r.relativeStorey...);
    f("flag", r.flag...);
}

template <class F, class... R>
requires RecordsOf<hostapi::ArrowRecord, R...>
void members(F&& f, R&... r) {
    f("type", r.arrowType...);
    f("pen", r.arrowPen...);
    f("size", r.arrowSize...);
}

template <class F, class... R>
requires RecordsOf<hostapi::ObjectRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("lineType", r.lineType...);
    f("material", r.material...);
    f("sectionFill", r.sectionFill...);
    f("sectionFillPen", r.sectionFillPen...);
    f("sectionBackgroundPen", r.sectionBackgroundPen...);
    f("seventhPen", r.seventhPen...);
    f("flags", r.flags...);
    f("recordValue", r.recordValue...);
    f("angle", r.angle...);
    f("level", r.level...);
    f("a", r.a...);
    f("b", r.b...);
    f("offset", r.offset...);
    f("colour", r.colour...);
    f("storeyVisibility", r.visibility...);
    f("storeyLink", r.storeyLink...);
    f("extraFlags", r.extraFlags...);
    f("related", r.related...);
    f("libraryPart", r.libraryPartIndex...);
    f("position", r.position...);
    f("height", r.height...);
}

template <class F, class... R>
requires RecordsOf<hostapi::OpeningRecord, R...>
void members(F&& f, R&... r) {
    f("libraryPart", r.libraryPartIndex...);
    f("width", r.width...);
    f("height", r.height...);
    f("sill", r.sill...);
    f("revealDepth", r.revealDepth...);
    f("reflected", r.reflected...);
    f("oSide", r.oSide...);
    f("objLoc", r.objLoc...);
    f("owner", r.owner...);
    f("pen", r.pen...);
    f("lineType", r.lineType...);
    f("material", r.material...);
    f("cutFill", r.cutFill...);
    f("cutFillPen", r.cutFillPen...);
    f("cutFillBackgroundPen", r.cutFillBackgroundPen...);
    f("pen10", r.pen10...);
    f("refSide", r.refSide...);
    f("fourthFlag", r.fourthFlag...);
    f("surfaceChoice", r.surfaceChoice...);
    f("surfaceAttribute", r.surfaceAttribute...);
    f("sideFlags", r.sideFlags...);
    f("lengths", r.lengths...);
    f("kinds", r.kinds...);
    f("anchor", r.anchor...);
}

template <class F, class... R>
requires RecordsOf<hostapi::PolygonCountsRecord, R...>
void members(F&& f, R&... r) {
    f("coordinates", r.coordinates...);
    f("contours", r.contours...);
    f("arcs", r.arcs...);
}

template <class F, class... R>
requires RecordsOf<hostapi::WallRecord, R...>
void members(F&& f, R&... r) {
    f("begin", r.begin...);
    f("end", r.end...);
    f("thickness", r.thickness...);
    f("arcAngle", r.arcAngle...);
    f("height", r.height...);
    f("bottomOffset", r.bottomOffset...);
    f("referenceLine", r.referenceLine...);
    f("junctionPriority", r.junctionPriority...);
    f("relationFlags", r.relationFlags...);
    f("pen", r.pen...);
    f("fill", r.fill...);
    f("composite", r.composite...);
    f("material", r.material...);
    f("openings", r.openings...);
    f("lineType", r.lineType...);
    f("pen10", r.pen10...);
    f("structureType", r.structureType...);
    f("storedNumber", r.storedNumber...);
    f("cutFillPen", r.cutFillPen...);
    f("cutFillBackgroundPen", r.cutFillBackgroundPen...);
    f("ownCutFillPens", r.ownCutFillPens...);
    f("secondFlag", r.secondFlag...);
    f("surfaces", r.surfaces...);
    f("profile", r.profile...);
    f("profileCode", r.profileCode...);
    f("flipped", r.flipped...);
    f("geometryKind", r.geometryKind...);
    f("furtherCode", r.furtherCode...);
    f("endThickness", r.endThickness...);
    f("furtherLength", r.furtherLength...);
    f("referenceOffset", r.referenceOffset...);
    f("allRelevantStoreys", r.allRelevantStoreys...);
    f("topLink", r.topLink...);
    f("codeA", r.codeA...);
    f("codeB", r.codeB...);
    f("pen5", r.pen5...);
    f("kindValue", r.kindValue...);
    f("furtherValueA", r.furtherValueA...);
    f("furtherValueB", r.furtherValueB...);
    f("floorPlanDisplay", r.floorPlanDisplay...);
    f("wallType", r.wallType...);
    f("offset", r.offset...);
    f("polygon", r.polygon...);
}

template <class F, class... R>
requires RecordsOf<hostapi::ColumnRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("lineType", r.lineType...);
    f("pen2", r.pen2...);
    f("pen3", r.pen3...);
    f("pen4", r.pen4...);
    f("pen5", r.pen5...);
    f("structureType", r.structureType...);
    f("material", r.material...);
    f("veneerMaterial", r.veneerMaterial...);
    f("cutFillPen", r.cutFillPen...);
    f("cutFillBackgroundPen", r.cutFillBackgroundPen...);
    f("ownCutFillPens", r.ownCutFillPens...);
    f("surface", r.surface...);
    f("profile", r.profile...);
    f("profileCode", r.profileCode...);
    f("columnFlag", r.columnFlag...);
    f("circular", r.circular...);
    f("codeB", r.codeB...);
    f("codeA", r.codeA...);
    f("depth", r.depth...);
    f("width", r.width...);
    f("veneerThickness", r.veneerThickness...);
    f("height", r.height...);
    f("bottomOffset", r.bottomOffset...);
    f("origin", r.origin...);
    f("valueA", r.valueA...);
    f("valueB", r.valueB...);
    f("allRelevantStoreys", r.allRelevantStoreys...);
    f("rotation", r.rotation...);
    f("wrapping", r.wrapping...);
    f("coreAnchor", r.coreAnchor...);
    f("coreType", r.coreType...);
    f("directionAngle", r.directionAngle...);
}

template <class F, class... R>
requires RecordsOf<hostapi::BeamRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("lineType", r.lineType...);
    f("pen2", r.pen2...);
    f("lineType2", r.lineType2...);
    f("pen4", r.pen4...);
    f("pen10", r.pen10...);
    f("structureType", r.structureType...);
    f("material", r.material...);
    f("cutFillPen", r.cutFillPen...);
    f("cutFillBackgroundPen", r.cutFillBackgroundPen...);
    f("ownCutFillPens", r.ownCutFillPens...);
    f("surfaces", r.surfaces...);
    f("profile", r.profile...);
    f("profileCode", r.profileCode...);
    f("height", r.height...);
    f("width", r.width...);
    f("bottomOffset", r.bottomOffset...);
    f("begin", r.begin...);
    f("end", r.end...);
    f("arcAngle", r.arcAngle...);
    f("slanted", r.slanted...);
    f("slantAngle", r.slantAngle...);
}

template <class F, class... R>
requires RecordsOf<hostapi::FillSettingsRecord, R...>
void members(F&& f, R&... r) {
    f("flags", r.flags...);
    f("values", r.values...);
}

template <class F, class... R>
requires RecordsOf<hostapi::FillSettingsTail, R...>
void members(F&& f, R&... r) {
    f("value", r.value...);
    f("flag", r.flag...);
}

template <class F, class... R>
requires RecordsOf<hostapi::RoofRecord, R...>
void members(F&& f, R&... r) {
    f("roofClass", r.roofClass...);
    f("pen", r.pen...);
    f("lineType", r.lineType...);
    f("structureKind", r.structureKind...);
    f("material", r.material...);
    f("composite", r.composite...);
    f("cutFillPen", r.cutFillPen...);
    f("cutFillBackgroundPen", r.cutFillBackgroundPen...);
    f("ownCutFillPens", r.ownCutFillPens...);
    f("flagB", r.flagB...);
    f("pen10", r.pen10...);
    f("pen6", r.pen6...);
    f("pen8", r.pen8...);
    f("pen5", r.pen5...);
    f("finishes", r.finishes...);
    f("fillSettings", r.fillSettings...);
    f("fillTail", r.fillTail...);
    f("elevation", r.elevation...);
    f("thickness", r.thickness...);
    f("valueC", r.valueC...);
    f("pitch", r.pitch...);
    f("polygon", r.polygon...);
    f("pivotBegin", r.pivotBegin...);
    f("pivotEnd", r.pivotEnd...);
    f("side", r.side...);
    f("planeIds", r.planeIds...);
    f("pivotPolygon", r.pivotPolygon...);
    f("contour", r.contour...);
}

template <class F, class... R>
requires RecordsOf<hostapi::SlabRecord, R...>
void members(F&& f, R&... r) {
    f("thickness", r.thickness...);
    f("level", r.level...);
    f("topDistance", r.topDistance...);
    f("pen", r.pen...);
    f("sectionPen", r.sectionPen...);
    f("fill", r.fill...);
    f("topMaterial", r.topMaterial...);
    f("bottomMaterial", r.bottomMaterial...);
    f("sideMaterial", r.sideMaterial...);
    f("lineType", r.lineType...);
    f("structureKind", r.structureKind...);
    f("material", r.material...);
    f("composite", r.composite...);
    f("sectionBackgroundPen", r.sectionBackgroundPen...);
    f("ownCutFillPens", r.ownCutFillPens...);
    f("flagB", r.flagB...);
    f("pen10", r.pen10...);
    f("pen6", r.pen6...);
    f("pen8", r.pen8...);
    f("referencePlane", r.referencePlane...);
    f("fillSettings", r.fillSettings...);
    f("fillTail", r.fillTail...);
    f("orientationSet", r.orientationSet...);
    f("orientationKind", r.orientationKind...);
    f("fillOrigin", r.fillOrigin...);
    f("fillAxisX", r.fillAxisX...);
    f("fillAxisY", r.fillAxisY...);
    f("polygon", r.polygon...);
}

template <class F, class... R>
requires RecordsOf<hostapi::LabelRecord, R...>
void members(F&& f, R&... r) {
    f("labelKind", r.labelKind...);
    f("begin", r.begin...);
    f("middle", r.middle...);
    f("end", r.end...);
    f("angle", r.angle...);
    f("textAngle", r.textAngle...);
    f("useSymbolColour", r.useSymbolColour...);
    f("owner", r.owner...);
    f("text", r.text...);
    f("libraryPart", r.libraryPartIndex...);
    f("arrow", r.arrow...);
    f("textPen", r.textPen...);
    f("textFace", r.textFace...);
    f("textFont", r.textFont...);
    f("textValue1", r.textValue1...);
    f("textValue2", r.textValue2...);
    f("textSize", r.textSize...);
    f("symbolFlag", r.symbolFlag...);
    f("fixedSize", r.fixedSize...);
    f("textValueA", r.textValueA...);
    f("textValueB", r.textValueB...);
    f("symbolA", r.symbolA...);
    f("symbolB", r.symbolB...);
    f("pointD", r.pointD...);
    f("symbolFont", r.symbolFont...);
    f("symbolFace", r.symbolFace...);
    f("symbolTextSize", r.symbolTextSize...);
    f("pen8", r.pen8...);
    f("pen", r.pen...);
    f("lineType", r.lineType...);
    f("symbolValue1", r.symbolValue1...);
}

template <class F, class... R>
requires RecordsOf<hostapi::CompactTextRecord, R...>
void members(F&& f, R&... r) {
    f("penIndex", r.penIndex...);
    f("fontIndex", r.fontIndex...);
    f("size", r.size...);
}

template <class F, class... R>
requires RecordsOf<hostapi::DimensionPoint, R...>
void members(F&& f, R&... r) {
    f("position", r.position...);
    f("element", r.element...);
    f("hotspot", r.hotspot...);
    f("elementType", r.elementType...);
    f("flagA", r.flagA...);
    f("flagB", r.flagB...);
    f("callerValue", r.callerValue...);
    f("position3D", r.position3D...);
    f("note", r.note...);
    f("hostValue", r.hostValue...);
    f("planCopy", r.planCopy...);
    f("projection", r.projection...);
    f("witnessType", r.witnessType...);
    f("witnessSize", r.witnessSize...);
}

template <class F, class... R>
requires RecordsOf<hostapi::LinearDimensionRecord, R...>
void members(F&& f, R&... r) {
    f("linePen", r.linePen...);
    f("lineType", r.lineType...);
    f("textPosition", r.textPosition...);
    f("textAlignment", r.textAlignment...);
    f("realOption", r.realOption...);
    f("textAppearance", r.textAppearance...);
    f("option1", r.option1...);
    f("option2", r.option2...);
    f("optionByte", r.optionByte...);
    f("option3", r.option3...);
    f("witnessType", r.witnessType...);
    f("witnessSize", r.witnessSize...);
    f("text", r.text...);
    f("opaque", r.opaque...);
    f("framed", r.framed...);
    f("backgroundPen", r.backgroundPen...);
    f("framePen", r.framePen...);
    f("marker", r.marker...);
    f("markerOptions", r.markerOptions...);
    f("horizontalText", r.horizontalText...);
    f("referencePoint", r.referencePoint...);
    f("direction", r.direction...);
    f("pointCount", r.pointCount...);
}

template <class F, class... R>
requires RecordsOf<hostapi::DimensionBaseRecord, R...>
void members(F&& f, R&... r) {
    f("location", r.location...);
    f("element", r.element...);
}

template <class F, class... R>
requires RecordsOf<hostapi::AngularDimensionRecord, R...>
void members(F&& f, R&... r) {
    f("linePen", r.linePen...);
    f("textPosition", r.textPosition...);
    f("textAlignment", r.textAlignment...);
    f("intOption", r.intOption...);
    f("realOption", r.realOption...);
    f("marker", r.marker...);
    f("text", r.text...);
    f("base", r.base...);
}

template <class F, class... R>
requires RecordsOf<hostapi::RadialDimensionRecord, R...>
void members(F&& f, R&... r) {
    f("linePen", r.linePen...);
    f("textPosition", r.textPosition...);
    f("textAlignment", r.textAlignment...);
    f("marker", r.marker...);
    f("text", r.text...);
    f("position", r.position...);
}

template <class F, class... R>
requires RecordsOf<hostapi::LevelDimensionRecord, R...>
void members(F&& f, R&... r) {
    f("linePen", r.linePen...);
    f("text", r.text...);
    f("position", r.position...);
}

template <class F, class... R>
requires RecordsOf<hostapi::DimensionRecord, R...>
void members(F&& f, R&... r) {
    f("dimensionKind", r.dimensionKind...);
    f("points", r.points...);
    f("text", r.text...);
    f("marker", r.marker...);
    f("linear", r.linear...);
    f("radial", r.radial...);
    f("level", r.level...);
    f("angular", r.angular...);
}

template <class F, class... R>
requires RecordsOf<hostapi::PlacedDrawingRecord, R...>
void members(F&& f, R&... r) {
    f("source", r.source...);
    f("scale", r.scale...);
    f("angle", r.angle...);
    f("magnification", r.magnification...);
    f("boundary", r.boundary...);
    f("name", r.name...);
    f("nameKind", r.nameKind...);
    f("numberKind", r.numberKind...);
    f("customNumber", r.customNumber...);
    f("drawingFlag", r.drawingFlag...);
    f("doubleValue", r.doubleValue...);
    f("intValue", r.intValue...);
    f("pen", r.pen...);
    f("libraryPart", r.libraryPartIndex...);
    f("box", r.box...);
    f("position", r.position...);
    f("polygon", r.polygon...);
    f("sourceGuid", r.sourceGuid...);
    f("secondPoint", r.secondPoint...);
}

template <class F, class... R>
requires RecordsOf<hostapi::PictureRecord, R...>
void members(F&& f, R&... r) {
    f("box", r.box...);
    f("value", r.value...);
}

template <class F, class... R>
requires RecordsOf<hostapi::LineRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("lineType", r.lineType...);
    f("lineFlag", r.lineFlag...);
    f("arrow", r.arrow...);
    f("begin", r.begin...);
    f("end", r.end...);
}

template <class F, class... R>
requires RecordsOf<hostapi::ArcRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("lineType", r.lineType...);
    f("lineFlag", r.lineFlag...);
    f("arrow", r.arrow...);
    f("origin", r.origin...);
    f("radius", r.radius...);
    f("mainAxisAngle", r.mainAxisAngle...);
    f("ratio", r.ratio...);
    f("beginAngle", r.beginAngle...);
    f("endAngle", r.endAngle...);
    f("reflected", r.reflected...);
}

template <class F, class... R>
requires RecordsOf<hostapi::PolyLineRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("lineType", r.lineType...);
    f("lineFlag", r.lineFlag...);
    f("arrow", r.arrow...);
    f("polygon", r.polygon...);
}

template <class F, class... R>
requires RecordsOf<hostapi::SplineRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("lineType", r.lineType...);
    f("arrow", r.arrow...);
    f("splineFlag", r.splineFlag...);
    f("closed", r.closed...);
    f("polygon", r.polygon...);
}

template <class F, class... R>
requires RecordsOf<hostapi::HotspotRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("position", r.position...);
}

template <class F, class... R>
requires RecordsOf<hostapi::HatchRecord, R...>
void members(F&& f, R&... r) {
    f("contourPen", r.contourPen...);
    f("hatchKind", r.hatchKind...);
    f("overrideFlags", r.overrideFlags...);
    f("fillPen", r.fillPen...);
    f("backgroundPen", r.backgroundPen...);
    f("fill", r.fill...);
    f("buildingMaterial", r.buildingMaterial...);
    f("contourLineType", r.contourLineType...);
    f("hatchFlag", r.hatchFlag...);
    f("text", r.text...);
    f("polygon", r.polygon...);
}

template <class F, class... R>
requires RecordsOf<hostapi::TextRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("face", r.face...);
    f("font", r.font...);
    f("value1", r.value1...);
    f("value2", r.value2...);
    f("size", r.size...);
    f("value3", r.value3...);
    f("extraValue", r.extraValue...);
    f("location", r.location...);
    f("width", r.width...);
    f("height", r.height...);
    f("textFlag", r.textFlag...);
    f("multiStyle", r.multiStyle...);
    f("lineCount", r.lineCount...);
}

template <class F, class... R>
requires RecordsOf<hostapi::SectionElemRecord, R...>
void members(F&& f, R&... r) {
    f("parent", r.parentGuid...);
    f("parentType", r.parentType...);
}

template <class F, class... R>
requires RecordsOf<hostapi::CutPlaneRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("base", r.base...);
    f("top", r.top...);
    f("linkedMarker", r.linkedMarker...);
    f("pointCount", r.pointCount...);
    f("databaseGuid", r.databaseGuid...);
}

template <class F, class... R>
requires RecordsOf<hostapi::HotlinkRecord, R...>
void members(F&& f, R&... r) {
    f("node", r.node...);
    f("offset", r.offset...);
    f("angle", r.angle...);
}

template <class F, class... R>
requires RecordsOf<hostapi::ShellRecord, R...>
void members(F&& f, R&... r) {
    f("shellClass", r.shellClass...);
    f("pen", r.pen...);
    f("lineType", r.lineType...);
    f("buildingMaterial", r.buildingMaterial...);
    f("cutFillPen", r.cutFillPen...);
    f("cutFillBackgroundPen", r.cutFillBackgroundPen...);
    f("ownCutFillPens", r.ownCutFillPens...);
    f("pen10", r.pen10...);
    f("lineType3", r.lineType3...);
    f("pen6", r.pen6...);
    f("pen8", r.pen8...);
    f("finishes", r.finishes...);
    f("fillSettings", r.fillSettings...);
}

template <class F, class... R>
requires RecordsOf<hostapi::MeshRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("pen2", r.pen2...);
    f("lineType", r.lineType...);
    f("buildingMaterial", r.buildingMaterial...);
    f("cutFillPen", r.cutFillPen...);
    f("cutFillBackgroundPen", r.cutFillBackgroundPen...);
    f("ownCutFillPens", r.ownCutFillPens...);
    f("pen10", r.pen10...);
    f("finishes", r.finishes...);
    f("option", r.option...);
    f("optionValue", r.optionValue...);
    f("level", r.level...);
    f("secondLevel", r.secondLevel...);
    f("fillSettings", r.fillSettings...);
    f("pen6", r.pen6...);
    f("pen8", r.pen8...);
    f("coordinateCount", r.coordinateCount...);
    f("contourCount", r.contourCount...);
    f("arcCount", r.arcCount...);
    f("levelSizes", r.levelSizes...);
}

template <class F, class... R>
requires RecordsOf<hostapi::ZoneRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("category", r.category...);
    f("flagA", r.flagA...);
    f("flagC", r.flagC...);
    f("name", r.name...);
    f("number", r.number...);
    f("level", r.level...);
    f("height", r.height...);
    f("valueA", r.valueA...);
    f("flagB", r.flagB...);
    f("material", r.material...);
    f("valueB", r.valueB...);
    f("pen6", r.pen6...);
    f("pen8", r.pen8...);
    f("pen2", r.pen2...);
    f("libraryPart", r.libraryPartIndex...);
    f("topStoreyOffset", r.topStoreyOffset...);
    f("polygon", r.polygon...);
    f("secondPoint", r.secondPoint...);
    f("stampPosition", r.stampPosition...);
}

template <class F, class... R>
requires RecordsOf<hostapi::FreeFormRecord, R...>
void members(F&& f, R&... r) {
    f("fillSettings", r.fillSettings...);
    f("buildingMaterial", r.buildingMaterial...);
    f("cutFillPen", r.cutFillPen...);
    f("cutFillBackgroundPen", r.cutFillBackgroundPen...);
    f("ownCutFillPens", r.ownCutFillPens...);
    f("lineType3", r.lineType3...);
    f("pen10", r.pen10...);
    f("lineType", r.lineType...);
    f("pen", r.pen...);
    f("pen6", r.pen6...);
    f("pen8", r.pen8...);
    f("finish", r.finish...);
    f("level", r.level...);
}

template <class F, class... R>
requires RecordsOf<hostapi::CurtainWallRecord, R...>
void members(F&& f, R&... r) {
    f("pen", r.pen...);
    f("recordDouble", r.recordDouble...);
    f("flag", r.flag...);
    f("lineType", r.lineType...);
    f("buildingMaterial", r.buildingMaterial...);
    f("pen6", r.pen6...);
    f("pen8", r.pen8...);
    f("ownPens", r.ownPens...);
    f("begin", r.begin...);
    f("end", r.end...);
    f("polygon", r.polygon...);
    f("recordInt", r.recordInt...);
}

template <class F, class... R>
requires RecordsOf<hostapi::CurtainWallSegmentRecord, R...>
void members(F&& f, R&... r) {
    f("owner", r.owner...);
    f("position", r.position...);
    f("end", r.end...);
}

template <class F, class... R>
requires RecordsOf<hostapi::CurtainWallFrameRecord, R...>
void members(F&& f, R&... r) {
    f("owner", r.owner...);
    f("position", r.position...);
    f("end", r.end...);
}

template <class F, class... R>
requires RecordsOf<hostapi::CurtainWallPanelRecord, R...>
void members(F&& f, R&... r) {
    f("owner", r.owner...);
    f("value", r.value...);
}

template <class F, class... R>
requires RecordsOf<hostapi::CurtainWallJunctionRecord, R...>
void members(F&& f, R&... r) {
    f("owner", r.owner...);
}

template <class F, class... R>
requires RecordsOf<hostapi::CurtainWallAccessoryRecord, R...>
void members(F&& f, R&... r) {
    f("owner", r.owner...);
}

// Records with a member description.
namespace detail {
struct NoMember {
    template <class... M> void operator()(std::string_view, M&...) const {}
};
} // namespace detail
template <class T>
concept Described = requires(T& r) {
    members(detail::NoMember{}, r);
};

// The kind records of element records (not the header or the element ID), keyed as in the project file.
template <class F, class... E>
requires RecordsOf<hostapi::ElementRecord, E...>
void kindRecords(F&& f, E&... e) {
    f("sectionElem", e.sectionElem...);
    f("object", e.object...);
    f("opening", e.opening...);
    f("wall", e.wall...);
    f("column", e.column...);
    f("beam", e.beam...);
    f("roof", e.roof...);
    f("slab", e.slab...);
    f("zone", e.zone...);
    f("label", e.label...);
    f("dimension", e.dimension...);
    f("drawing", e.drawing...);
    f("shell", e.shell...);
    f("mesh", e.mesh...);
    f("freeForm", e.freeForm...);
    f("curtainWall", e.curtainWall...);
    f("cwSegment", e.cwSegment...);
    f("cwFrame", e.cwFrame...);
    f("cwPanel", e.cwPanel...);
    f("cwJunction", e.cwJunction...);
    f("cwAccessory", e.cwAccessory...);
    f("cwSegmentContour", e.cwSegmentContour...);
    f("line", e.line...);
    f("arc", e.arc...);
    f("polyLine", e.polyLine...);
    f("spline", e.spline...);
    f("hotspot", e.hotspot...);
    f("text", e.text...);
    f("hatch", e.hatch...);
    f("cutPlane", e.cutPlane...);
    f("hotlinkInstance", e.hotlink...);
    f("picture", e.picture...);
}

// The keys of the kind records an element of a type carries (empty for types
// without one: cameras, groups, ...).
inline std::span<const std::string_view> recordKeys(std::int16_t type) {
    namespace t = hostapi::elemtype;
    static constexpr std::string_view Keys[] = {"object",
                                                "opening",
                                                "wall",
                                                "column",
                                                "beam",
                                                "roof",
                                                "slab",
                                                "zone",
                                                "label",
                                                "dimension",
                                                "drawing",
                                                "sectionElem",
                                                "shell",
                                                "mesh",
                                                "freeForm",
                                                "curtainWall",
                                                "cwSegment",
                                                "cwSegmentContour",
                                                "cwFrame",
                                                "cwPanel",
                                                "cwJunction",
                                                "cwAccessory",
                                                "line",
                                                "arc",
                                                "polyLine",
                                                "spline",
                                                "hotspot",
                                                "text",
                                                "hatch",
                                                "cutPlane",
                                                "hotlinkInstance",
                                                "picture"};
    auto one = [](std::size_t at, std::size_t count = 1) {
        return std::span<const std::string_view>(Keys + at, count);
    };
    switch (type) {
    case t::Object:
    case t::Lamp:
        return one(0);
    case t::Window:
    case t::Door:
    case t::Skylight:
        return one(1);
    case t::Wall:
        return one(2);
    case t::Column:
        return one(3);
    case t::Beam:
        return one(4);
    case t::Roof:
        return one(5);
    case t::Slab:
        return one(6);
    case t::Zone:
        return one(7);
    case t::Label:
        return one(8);
    case t::Dimension:
    case t::RadialDimension:
    case t::LevelDimension:
    case t::AngleDimension:
        return one(9);
    case t::Drawing:
        return one(10);
    case t::SectionElem:
        return one(11);
    case t::Shell:
        return one(12);
    case t::Mesh:
        return one(13);
    case t::Morph:
        return one(14);
    case t::CurtainWall:
        return one(15);
    case t::CurtainWallSegment:
        return one(16, 2);
    case t::CurtainWallFrame:
        return one(18);
    case t::CurtainWallPanel:
        return one(19);
    case t::CurtainWallJunction:
        return one(20);
    case t::CurtainWallAccessory:
        return one(21);
    case t::Line:
        return one(22);
    case t::Arc:
    case t::Circle:
        return one(23);
    case t::PolyLine:
        return one(24);
    case t::Spline:
        return one(25);
    case t::Hotspot:
        return one(26);
    case t::Text:
        return one(27);
    case t::Hatch:
        return one(28);
    case t::CutPlane:
    case t::Elevation:
    case t::InteriorElevation:
        return one(29);
    case t::Hotlink:
        return one(30);
    case t::Picture:
        return one(31);
    default:
        return {};
    }
}

// True when an element of the type carries the kind record of the key.
inline bool carriesRecord(std::int16_t type, std::string_view key) {
    for (std::string_view k : recordKeys(type))
        if (k == key)
            return true;
    return false;
}

// kindRecords for the records an element of the type carries.
template <class F, class... E>
requires RecordsOf<hostapi::ElementRecord, E...>
void typeRecords(std::int16_t type, F&& f, E&... e) {
    kindRecords(
        [&](std::string_view key, auto&... record) {
            if (carriesRecord(type, key))
                f(key, record...);
        },
        e...);
}

// The kind records an element of the type carries, one bit each in kindRecords' order (0 for types
// without one). Made once from recordKeys, so that a read can pick its parts without comparing keys.
inline constexpr std::size_t KindRecordCount = 32; // kindRecords' records; recordBits checks it

inline std::uint64_t recordBits(std::int16_t type) {
    constexpr std::int16_t Types = hostapi::elemtype::Morph + 1;
    static const auto table = [] {
        std::array<std::uint64_t, Types> bits{};
        const hostapi::ElementRecord probe;
        for (std::int16_t t = 0; t < Types; ++t) {
            std::size_t at = 0;
            kindRecords(
                [&](std::string_view key, const auto&) {
                    if (carriesRecord(t, key))
                        bits[std::size_t(t)] |= std::uint64_t(1) << at;
                    ++at;
                },
                probe);
            if (at != KindRecordCount)
                throw std::logic_error("standin: kindRecords and KindRecordCount disagree");
        }
        return bits;
    }();
    return type >= 0 && type < Types ? table[std::size_t(type)] : 0;
}

namespace detail {
// Where kind record I (in kindRecords' order) lies in an element record, and how it is copied: bytes for
// a trivially copyable record, its copy assignment otherwise. A read copies one or two of them, so each
// is one memcpy of known bounds rather than a walk over all the records.
struct KindRecordPlace {
    std::size_t offset = 0;
    std::size_t size = 0;
    void (*assign)(const hostapi::ElementRecord&, hostapi::ElementRecord&) = nullptr;
};
template <std::size_t I> void assignKindRecord(const hostapi::ElementRecord& from, hostapi::ElementRecord& to) {
    std::size_t at = 0;
    kindRecords(
        [&](std::string_view, const auto& source, auto& target) {
            if (at++ == I)
                target = source;
        },
        from, to);
}
template <std::size_t... I> std::array<KindRecordPlace, sizeof...(I)> kindRecordPlaces(std::index_sequence<I...>) {
    constexpr std::array<void (*)(const hostapi::ElementRecord&, hostapi::ElementRecord&), sizeof...(I)> assigns{
        &assignKindRecord<I>...};
    std::array<KindRecordPlace, sizeof...(I)> places{};
    const auto probe = std::make_unique<hostapi::ElementRecord>();
    const auto* base = reinterpret_cast<const unsigned char*>(probe.get());
    std::size_t at = 0;
    kindRecords(
        [&](std::string_view, const auto& record) {
            using Record = std::remove_cvref_t<decltype(record)>;
            KindRecordPlace& place = places[at];
            place.offset = std::size_t(reinterpret_cast<const unsigned char*>(&record) - base);
            place.size = sizeof(Record);
            if constexpr (!std::is_trivially_copyable_v<Record>)
                place.assign = assigns[at];
            ++at;
        },
        *probe);
    return places;
}
} // namespace detail

// Copies the header, the ID text and the kind records an element of from's type carries into to; to's
// other records stay as they were (the host's record holds the one type's part in a union).
[[gnu::hot]] inline void copyOwnRecords(const hostapi::ElementRecord& from, hostapi::ElementRecord& to) {
    static const auto places = detail::kindRecordPlaces(std::make_index_sequence<KindRecordCount>());
    to.header = from.header;
    to.idText = from.idText;
    for (std::uint64_t bits = recordBits(from.header.typeID); bits != 0; bits &= bits - 1) {
        const detail::KindRecordPlace& place = places[std::size_t(std::countr_zero(bits))];
        if (place.assign)
            place.assign(from, to);
        else
            std::memcpy(reinterpret_cast<unsigned char*>(&to) + place.offset,
                        reinterpret_cast<const unsigned char*>(&from) + place.offset, place.size);
    }
}

// Equality of two member values, arrays element by element (a defaulted operator== does the same for
// whole records).
template <class T> bool sameValue(const T& a, const T& b) {
    if constexpr (std::is_array_v<T>) {
        for (std::size_t i = 0; i < std::extent_v<T>; ++i)
            if (!sameValue(a[i], b[i]))
                return false;
        return true;
    } else {
        return a == b;
    }
}

// Test support: sets every member of a record (recursing into described members, arrays and vectors)
// to a value unlike the one in defaults, counting leaves in n so that neighbouring members differ.
// Vectors get two entries; arrays of char (UTF-8) and of std::uint16_t (UTF-16 units) are taken as
// 0-terminated texts and get a short text with a non-ASCII character.
template <class T> void fillMembers(T& value, const T& defaults, unsigned& n);

namespace detail {
struct Filler {
    unsigned& n;
    template <class T> void operator()(std::string_view, T& value, const T& defaults) const {
        fillMembers(value, defaults, n);
    }
};
} // namespace detail

template <class T> void fillMembers(T& value, const T& defaults, unsigned& n) {
    ++n;
    if constexpr (std::is_same_v<T, bool>) {
        value = !defaults;
    } else if constexpr (std::is_integral_v<T>) {
        value = T(1 + n % 100);
        if (value == defaults)
            value = T(value + 1);
    } else if constexpr (std::is_floating_point_v<T>) {
        value = T(n) + 0.25;
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = "t\xC3\xABxt " + std::to_string(n);
    } else if constexpr (std::is_array_v<T>) {
        using E = std::remove_extent_t<T>;
        if constexpr (std::is_same_v<E, char> || std::is_same_v<E, std::uint16_t>) {
            const std::string text = "N\xC3\xBC " + std::to_string(n % 1000);
            std::size_t at = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if constexpr (std::is_same_v<E, std::uint16_t>) {
                    if (static_cast<unsigned char>(text[i]) == 0xC3) { // the one two-byte character
                        value[at++] = std::uint16_t(0xC0 | (static_cast<unsigned char>(text[++i]) & 0x3F));
                        continue;
                    }
                }
                value[at++] = E(text[i]);
            }
            value[at] = 0;
        } else {
            for (std::size_t i = 0; i < std::extent_v<T>; ++i)
                fillMembers(value[i], defaults[i], n);
        }
    } else if constexpr (std::is_same_v<T, hostapi::Guid>) {
        value = {0x1000 + n, 0x2000 + n};
    } else if constexpr (std::is_same_v<T, hostapi::Coord>) {
        value = {n + 0.5, n + 1.5};
    } else if constexpr (std::is_same_v<T, hostapi::Coord3D>) {
        value = {n + 0.5, n + 1.5, n + 2.5};
    } else if constexpr (std::is_same_v<T, hostapi::Box>) {
        value = {n + 0.5, n + 1.5, n + 2.5, n + 3.5};
    } else if constexpr (requires {
                             typename T::value_type;
                             value.resize(2);
                         }) {
        const typename T::value_type entryDefaults{};
        value.resize(2);
        for (auto& entry : value)
            fillMembers(entry, entryDefaults, n);
    } else {
        static_assert(Described<T>, "a member type the filler does not know");
        members(detail::Filler{n}, value, defaults);
    }
}

} // namespace standin
