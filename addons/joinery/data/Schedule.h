#pragma once
// Schedule: one schedule's settings, a record of the project's schedule database ('TBSD'). Which doors
// and windows it takes, how it collates them, the page layout, the dimensions drawn and the label
// styles; 56 XML members (the record's three, then 53 of its own) in a fixed order, each written under
// its condition. A member that is not read keeps the default of clear.
#include "data/ScheduleFilter.h"

#include "Src/Environment/DateTime.h"
#include "Src/Environment/Guid.h"
#include "elements/Dimension.h"
#include "model/AttributeLink.h"
#include "shipping/TextStyle.h"
#include "shipping/UserDataRecord.h"

#include <cstdint>
#include <set>

namespace kestrova {
class Drawing;
class EditManager;
class Layer;
class Layout;
class LegacyBinaryIn;
class Object;
class ProgressWindow;
class Ruzevuv;
template <class T> class ElementSelection;
class Storey;
class Worksheet;
} // namespace kestrova

namespace joinery {

using kestrova::Guid;

class Schedule : public kestrova::UserDataRecord {
public:
    using LayerSet = std::set<std::int16_t>;

    static constexpr std::uint64_t kMemberCount = 56;

    Schedule();
    Schedule(const Schedule& other);
    Schedule& operator=(const Schedule&) = delete;

    Schedule* clone() const override { return new Schedule(*this); }
    const char* getName() const override { return "schedule"; }
    std::uint64_t getCount() const override { return kMemberCount; }
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    // Every member to its default; "masterID" the default master layout, "storeyID" the current storey.
    void clear() override;
    bool validate() override { return true; }

    // Compare, touch on a change, store.
    void setWorksheetID(const Guid& guid);
    void setStorey(const kestrova::Storey& storey);
    void setCode(const String& text);
    void setListingID(bool on) { store(isListingID, on); }
    void setAdditionalNotes(bool on) { store(isAdditionalNotes, on); }
    void setShadedElevations(bool on) { store(isShadedElevations, on); }
    void setCollatedTotal(bool on) { store(isCollatedTotal, on); }
    void setTypeCode(bool on) { store(isTypeCode, on); }
    void setDemolished(bool on) { store(isDemolished, on); }
    void setLabelPosition(std::uint16_t value);
    void setLabelOffset(double value);
    void setTopMargin(double value);

    // Reads a body of the older binary form of the version (at most 3) into the record: the criteria,
    // the layer set (emptied first), the master layout of the older reference, the page, the dimension
    // style and the label styles; the margins and gaps then lose the dimension band the older form
    // counted into them. False at the first failed read or check; what was read before stays.
    bool readLegacy(kestrova::LegacyBinaryIn& in, int version);

    // The worksheet named by "worksheetID"; null when it is null or names none.
    kestrova::Worksheet* getWorksheet() const;
    // The master layout named by "masterID"; null when it is null or names none.
    kestrova::Layout* getMasterLayout() const;
    // The floor plan's storey "storeyID"; null without a floor plan.
    kestrova::Storey* getStorey() const;
    kestrova::Layer getObjectLayer() const;
    bool hasVisibleLayers() const { return !visibleLayer.empty(); }
    // Touches the record and records every layer of the project that is not hidden.
    void storeVisibleLayers();
    // The schedule's worksheet: the one of "worksheetID", else the worksheet of the navigator whose name
    // and reference id are the schedule's name and code, else a new one; its item's Guid is stored.
    // Null when there is none and none can be made.
    kestrova::Worksheet* locateWorksheet();
    // Renames the worksheet to the schedule's name and gives it the schedule's code where they differ.
    void syncWorksheet(kestrova::Worksheet& worksheet);

    // Whether the schedule lists the door or window: its kind, renovation status, storey, layer and
    // element ID filter, tested in that order.
    bool accepts(kestrova::Ruzevuv& element) const;
    // Lays the emptied worksheet out: its scale, the page-layout object, one schedule object per collated
    // group of the accepted elements with its dimensions, and the objects flowed over the pages. Stops
    // where the progress is cancelled. The template's values go onto every new schedule object.
    void buildSchedule(kestrova::ElementSelection<kestrova::Ruzevuv>& joinery, kestrova::Drawing& worksheet,
                       kestrova::Object& pageLayout, kestrova::Object* templateObject, kestrova::Layout& master,
                       kestrova::EditManager& edits, kestrova::ProgressWindow* progress) const;

    LayerSet visibleLayer;
    kestrova::LinearDimension dimension;
    kestrova::TextStyle noteStyle;
    kestrova::TextStyle idStyle;
    String code;
    ScheduleFilter id;
    Guid worksheetID;
    Guid masterID;
    double topMargin = 20;
    double bottomMargin = 20;
    double leftMargin = 20;
    double rightMargin = 20;
    double horizontalGap = 40;
    double verticalGap = 30;
    double dimensionOffset = 10;
    double dimensionSpacing = 10;
    double labelOffset = 0;
    std::uint16_t scale = 50;
    std::uint16_t labelPosition = 0;
    kestrova::AttributeIndex objectLayer;
    kestrova::AttributeIndex storeyID;
    bool isDoorIncluded = true;
    bool isWindowIncluded = true;
    bool isLayerFiltered = false;
    bool isStoreyFiltered = false;
    bool isElementIDFiltered = false;
    bool isTypeCodeFiltered = false;
    bool isObserved = false;
    bool isAutoRebuild = false;
    bool isCollated = false;
    bool isHandingIsolated = false;
    bool isOrientationIsolated = true;
    bool isMaterialIsolated = false;
    bool isHardwareIsolated = false;
    bool isWallThicknessIsolated = false;
    bool isAddedNotesIsolated = false;
    bool isPenFillIsolated = false;
    bool isOverallDimension = true;
    bool isShapeDimension = true;
    bool isSashDimension = true;
    bool isSillDimension = true;
    bool isRoughOpeningDimension = false;
    bool isListingID = true;
    bool isMasterID = true;
    bool isAdditionalNotes = true;
    bool isShadedElevations = false;
    bool isCollatedTotal = false;
    bool isTypeCode = false;
    bool isIncludeCategory = true;
    kestrova::DateTime lastAutoRebuild; // in memory only
    bool isShowPhase = false;
    bool isDemolished = true;
    bool isExisting = true;
    bool isNew = true;

private:
    template <class T> void store(T& member, const T& value) {
        if (member == value)
            return;
        touch();
        member = value;
    }
};

// The worksheet whose navigator item has the Guid; null without one (or without a navigator).
kestrova::Worksheet* findWorksheet(const Guid& guid);
// The layout of the master layout whose navigator item has the Guid; null without one.
kestrova::Layout* findMasterLayout(const Guid& guid);
// The master layout a new schedule takes: the one held while it exists, else the last master layout in
// navigator order (held from then on); null without a navigator or master layouts.
Guid defaultMasterLayoutID();
// Forgets the held master layout (the add-on's data is freed).
void releaseDefaultMasterLayout();
// The text that shows a filter: empty for an empty filter, else "Type Code + Element ID" (typeCode)
// or "Element ID", a blank and the filter's sentence.
String elementIDFilterText(const ScheduleFilter& filter, bool typeCode);

} // namespace joinery
