#pragma once
// Profile: the shell elements (host type 43), one class per shell class: Extrusion (0, extruded),
// Sweep (1, revolved) and Morph (2, ruled). A shell holds a copy of its host record (header and shell
// part) and answers pens, line types, finishes and fills by part code and its quantities from it; its
// memo part (ProfileMemo) keeps a profile polygon of its own.
#include <memory>

#include "elements/Element.h"
#include "elements/PolygonMemo.h"

namespace kestrova {

class ProfileMemo : public PolygonMemo {
public:
    ProfileMemo() = default;
    ProfileMemo(const ProfileMemo& other);
    ProfileMemo& operator=(const ProfileMemo& other);
    ~ProfileMemo() override;

    // False only for a profile polygon that is not a valid polygon.
    bool isValid() const override;
    // Writes nothing into the record; answers isValid.
    bool writeTo(MemoStore& store) override;
    // Reads nothing: the memo stays not loaded, so every access asks the host again.
    bool readFrom(MemoStore& store) override;
    std::uint64_t getLoadMask() const override { return hostapi::memomask::All; }
    PolygonCounts getSourceCounts(MemoStore&) const override { return counts; }

    // Takes the polygon (the old one is deleted unless it is the same); the memo counts as loaded.
    void setProfilePolygon(CadPolygon* polygon);
    void setProfilePolygonCopy(const CadPolygon& polygon);
    // The profile polygon (loaded first), kept by the memo; null when none.
    CadPolygon* getProfilePolygon();

protected:
    std::unique_ptr<CadPolygon> profile;
};

class Profile : public Element, public ProfileMemo {
public:
    Profile(const hostapi::ElementRecord& record, const ElementLink& link);
    Profile(const Profile&) = default;
    Profile& operator=(const Profile&) = default;
    ~Profile() override = default;

    double getArea() const override;
    double getLowerArea() const override;
    double getEdgeArea() const override;
    // The sum of the three areas (each asked from the host).
    double getSurfaceArea() const override;
    double getVolume() const override;
    Pen* getPen(int part) const override;
    LineStyle* getLineStyle(int part) const override;
    Finish* getFinish(int part) const override;
    Pattern* getFill(int part) const override;
    void setPen(const Attribute& pen, int part) override;
    // The fill follows the building material: nothing is set.
    void setFill(const Attribute&, int) override {}
    void setLineStyle(const Attribute& style, int part) override;
    void setFinish(const Attribute& finish, int part) override;
    // The minimum corner of the host's box with z 0 (the origin without one). The elevation follows
    // from it, so the box's own z (which the base takes from the elevation) is never asked for.
    CadPoint getPosition() const override;
    double getElevation(bool absolute) const override;

    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    // A new record: the header (refreshed from the link, with the storey) and the shell part.
    hostapi::ElementRecord* makeHostRecord() const override;
    // An empty record with mask 0: the shell's memo parts are not ours to replace, so a change leaves
    // the host's geometry as it is. Null (mask 0) when the memo is not valid.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;

    // 513 when all three flags of the chosen fill settings (second or first) are set, else 512.
    int getFillKind(bool second) const;
    bool getFillFlag2(bool second) const { return fillSettings(second)[1] != 0; }
    bool getFillFlag3(bool second) const { return fillSettings(second)[2] != 0; }
    void setFillFlags(bool on, bool second);
    void setFillFlag2(bool on, bool second) { fillSettings(second)[1] = on ? 1 : 0; }
    void setFillFlag3(bool on, bool second) { fillSettings(second)[2] = on ? 1 : 0; }
    // Reads the record again from the host (zeros apart from the header when the host refuses).
    virtual void reload();

protected:
    // The attributes by part code, by value.
    Pen penAt(int part) const;
    LineStyle lineStyleAt(int part) const;
    Finish finishAt(int part) const;
    const std::uint8_t* fillSettings(bool second) const { return record.shell.fillSettings[second ? 1 : 0]; }
    std::uint8_t* fillSettings(bool second) { return record.shell.fillSettings[second ? 1 : 0]; }
    // One value of the host's shell quantities (0 on a host error).
    double shellQuantity(double hostapi::ElementQuantity::Shell::*member) const;

    hostapi::ElementRecord record;
};

class Extrusion : public Profile {
public:
    using Profile::Profile;
    // A new shell of the class (no drawing, index 0), read from the host.
    Extrusion();
    Extrusion* clone() const override { return new Extrusion(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
};

class Sweep : public Profile {
public:
    using Profile::Profile;
    Sweep();
    Sweep* clone() const override { return new Sweep(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
};

class Morph : public Profile {
public:
    using Profile::Profile;
    Morph();
    Morph* clone() const override { return new Morph(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
};

} // namespace kestrova
