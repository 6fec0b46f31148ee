#pragma once
// Crafted: the timber interface every timber element carries beside its host element class. A
// timber keeps its state in its library part's parameters; each operation finds the named parameter,
// checks its kind and reads or writes it. A missing parameter, or one of another kind, makes the
// operation answer false and write nothing. The element operations (the host element's own services)
// are answered by the element class that carries the interface (CraftedObject, CraftedLamp).
#include <cstdint>
#include <memory>
#include <vector>

#include "Src/Environment/String.h"
#include "geometry/CadPoint.h"
#include "geometry/Matrix3x3.h"
#include "hostapi/Elements.h"
#include "libraryparts/ParameterList.h"
#include "timber/CutList.h"

namespace kestrova {
class ComponentLink;
class Cube;
class Element;
class Element3D;
class ElementLink;
class MemoryBlock;
class Object;
class Parameter;
class Plane;
class Setting;
} // namespace kestrova

namespace halvenk {

using namespace kestrova;

class Crafted {
public:
    // The indexes of getParameterName's table.
    enum ParameterIndex {
        kTimberPen,
        kFillPen,
        kNumCuts,
        kSwivel,
        kIncline,
        kPrevSwivel,
        kPrevIncline,
        kCutAngle,
        kCutOffset,
        kIsStretchy,
        kSpots,
        kSpotCount,
        kID,
        kParameterNames
    };
    // The list of the anchor texts: 1 "Bottom", 2 "Centre", 3 "Top", 4 "Right", 5 "Centre", 6 "Left".
    static constexpr std::int16_t kAnchorTexts = 32521;

    Crafted() = default;
    Crafted(const Crafted&) = default;
    Crafted& operator=(const Crafted&) = default;

    // ---- The table of operations, in the order of its slots ----
    virtual ~Crafted() = default;
    virtual Crafted* clone() const = 0;
    virtual CadPoint& getEndPoint(CadPoint& point);
    virtual bool getTimberWidth(double& width);
    virtual bool getProfWide(double& width);
    virtual bool getProfDeep(double& depth);
    virtual bool getLength(double& length);
    // The member's reference path, an open polyline in its own coordinates (emptied first): straight
    // from the origin to (length, 0, 0). False, empty, without "length".
    virtual bool getPath(std::vector<CadPoint>& points);
    // The offsets of the section's corner from the reference line; centred adds half the section.
    virtual bool getOffsets(CadPoint& point, bool centred);
    virtual bool getID(String& text);
    virtual bool isStretchy(bool& flag);
    virtual bool isSwept(bool& flag);
    virtual bool getAnchorY(double& value);
    virtual bool getAnchorZ(double& value);
    // 1: the anchor texts; 2 and up: the two letters of "anchorPick".
    virtual bool getAnchorScheme(int& scheme);
    virtual bool isShaped() { return false; }
    virtual bool getSection(double& width, double& depth);
    virtual bool getStandardPart(ComponentLink&) { return false; }
    virtual bool getPartName(String&) { return false; }
    virtual std::shared_ptr<Element3D> getElement3D() const = 0;
    virtual std::int32_t getVariation() const = 0;
    virtual const ElementLink& getLink() const = 0;
    virtual Parameter* findParameter(const String& name) = 0;
    virtual const Parameter* findParameter(const String& name) const = 0;
    // The same lookup by a name folded once beforehand (a fixed name asked of every timber read).
    virtual Parameter* findParameter(const ParameterName& name) {
        return findParameter(String(name.getName().data(), int(name.getName().size())));
    }
    // The list findParameter searches, for a value read from a record still waiting to be made; null
    // when there is none to read that way.
    virtual const ParameterList* getParameterList() { return nullptr; }
    virtual Setting* makeSetting(const String& name, std::uint64_t row, std::uint64_t column) = 0;
    virtual Element* asElement() = 0;
    virtual Object* asObject() = 0;
    virtual CadPoint getPosition() const = 0;
    virtual double getA() = 0;
    virtual double getB() = 0;
    virtual double getZzyzx() = 0;
    virtual double getAngle() const = 0;
    virtual bool isMirrored() const = 0;
    virtual void spareAction() {}
    virtual void orientationChanged() { changed(); }
    virtual void sizeChanged() { changed(); }
    virtual void changed() {}
    virtual bool refresh() { return applyPendingEdits(true); }
    virtual bool setSectionWidth(double value) { return setProfWide(value); }
    virtual bool setProfWide(double value);
    virtual bool setProfDeep(double value);
    virtual bool setLength(double value, bool notify);
    virtual bool setOffsets(const CadPoint& point);
    // The identifier as the element's data block (version 1, flags 12), the element observed.
    virtual bool storeID();
    virtual bool setCutOffset(double value, std::int32_t i);
    virtual bool moveSpots(const CadPoint& vector);
    virtual bool setStretchy(bool flag);
    virtual bool setSmooth(bool flag);
    virtual void sortSpots();
    // Writes the hotspots anew from the element's 3D model (stored unsmoothed first with rebuild).
    virtual bool updateSpots(bool rebuild);
    // Honours the part's pending requests: a copy's or a new element's identity (then stored), the
    // anchor shift and the move. True when the identity was refreshed.
    virtual bool applyPendingEdits(bool checkCopy);
    // Receives the outline hotspots of updateSpots and their box (deleted here).
    virtual bool acceptSpotBounds(const std::vector<CadPoint>& points, std::unique_ptr<Cube> box);
    // A copy of the element, unmirrored, unturned, at the origin and without host element (the
    // caller owns it).
    virtual Crafted* makeTemplateCopy() = 0;
    virtual bool setAnchorY(double value);
    virtual bool setAnchorZ(double value);
    virtual bool spareQuery() { return false; }
    virtual void setComponent(const ComponentLink& link, bool flag) = 0;
    virtual bool setValue(const String& name, const Setting& setting, std::uint64_t row, std::uint64_t column) = 0;
    virtual void setLink(const ElementLink& link) = 0;
    virtual void detach() = 0;
    virtual void setVariation(std::int32_t code) = 0;
    virtual void releaseElement3D() = 0;
    virtual bool writeUserData(MemoryBlock* block, bool flag) = 0;
    virtual void setPosition(const CadPoint& point) = 0;
    virtual void setA(double value) = 0;
    virtual void setB(double value) = 0;
    virtual void setZzyzx(double value) = 0;
    virtual void setAngle(double angle) = 0;
    virtual bool requestCalculations();
    virtual void setMirrored(bool flag) = 0;
    virtual const hostapi::ElementRecord& getHostRecord() const = 0;
    // Writes the offsets the anchor gives: Standard by the anchor positions, Profile from "anchorY"
    // and "anchorZ"; Custom keeps the user's.
    virtual bool applyAnchor();
    virtual const char* getParameterName(int index) const;

    // ---- Readers ----
    // h 0 right, 1 centre, 2 left; v 0 bottom, 1 centre, 2 top.
    bool getAnchorPick(int& h, int& v);
    // "Standard" 0, "Custom" 1, "Profile" 2.
    bool getAnchorType(int& type);
    bool getIncline(double& angle);
    // A mirrored element stores 2 pi minus the swivel.
    bool getSwivel(double& angle);
    bool getXOffset(double& value);
    bool getYOffset(double& value);
    bool getZOffset(double& value);
    bool getEditFraming(int& value);
    bool getNumCuts(int& n);
    bool getCutOffset(double& value, std::int32_t i);
    bool getCutCapacity(int& n);
    bool getSpotCount(int& n);
    bool getSpotCapacity(int& n);
    bool getArcTolerance(double& value);
    // The most the member reaches to -y in plan (its section rectangles turned into the model); 0
    // when it reaches none.
    double getNegativeYReach();

    // ---- Writers ----
    // Both positions are taken modulo 3.
    bool setAnchor(int h, int v);
    bool setAnchorType(int type);
    bool setIncline(double angle);
    bool setSwivel(double angle);
    bool setXOffset(double value);
    bool setYOffset(double value);
    bool setZOffset(double value);
    bool setNumCuts(int n);
    bool setCutAngle(double angle, std::int32_t i, std::int32_t j);
    bool setSpotCount(int n);
    // Records the plane as cut i, measured from the reference point p; the cut count is the caller's.
    bool addCut(const Plane& plane, const CadPoint& p, std::int32_t i);
    // Appends the recorded cuts as planes in the member's own coordinates.
    bool getCutPlanes(CutList& list);
    // Of a new member: a section wider or deeper than long (by more than 0.25) becomes its length,
    // the member turned so that it keeps its place. False when nothing turned.
    bool orientAlongLongestSide();
    // Refreshes the member after a change: a plain refresh, or the hotspots rebuilt when it is shaped,
    // cut, has hotspots or (not a framing member) is turned in 3D.
    bool refreshAfterChange();
    // Carries the member's own coordinates into the model (added to the position).
    Matrix3x3& getRotationMatrix(Matrix3x3& matrix);

protected:
    // The steps of makeTemplateCopy on the element's own copy; the copy is the answer.
    static Crafted* makeTemplate(Crafted* copy);

    const char* name(int index) const { return getParameterName(index); }
};

} // namespace halvenk
