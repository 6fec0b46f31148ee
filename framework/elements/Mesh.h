#pragma once
// Mesh: the host's mesh element (type 10), a surface over an outline polygon whose vertices carry
// heights (PolygonLevelMemo, memo parts 1 and 16), shaped by level lines and level points (MeshMemo,
// part 32). After each read the heights of the level points and lines are pushed onto the outline.
#include <memory>

#include "elements/Element.h"
#include "elements/PolygonMemo.h"
#include "geometry/CadPolygon.h"

namespace kestrova {

class Attribute;

class PolygonLevelMemo : public PolygonMemo {
public:
    // An empty heights handle first, so the polygon writes one height per coordinate.
    bool writeTo(MemoStore& store) override;
    // Marks the polygon closed and takes it.
    void setPolygon(CadPolygon* polygon) override;
    std::uint64_t getLoadMask() const override { return hostapi::memomask::Polygon | hostapi::memomask::Heights; }
};

class MeshMemo : public Memo {
public:
    MeshMemo() = default;
    // Deep copies; a copy starts not loaded.
    MeshMemo(const MeshMemo& other);
    MeshMemo& operator=(const MeshMemo& other);
    ~MeshMemo() override;

    bool isValid() const override { return true; }
    // Level coordinates: the lines' vertices in order, then the points; level ends: the running counts.
    bool writeTo(MemoStore& store) override;
    // Lines from the level ends (a line of fewer than two entries gives level points). Ends are capped
    // at the entries the coordinates handle holds; an end not above the previous one adds nothing.
    bool readFrom(MemoStore& store) override;
    virtual std::uint64_t getMemoMask() const { return hostapi::memomask::MeshLevels; }

    // std::out_of_range (empty message) for an invalid index.
    CadPolygon& getLevelLine(int index);
    PolyPoint& getLevelPoint(int index);
    int getLevelLineCount() const;
    int getLevelPointCount(bool withLineVertices) const;
    // Take ownership; null is ignored.
    void addLevelLine(CadPolygon* polygon);
    void addLevelPoint(PolyPoint* vertex);
    void removeLevelPoint(int index);
    void clearLevelPoints() { levelPoints.reset(); }
    void removeLevelLine(int index);
    void clearLevelLines() { levelLines.reset(); }
    // Replaces (and deletes) the line at the index; std::out_of_range for a null polygon or a bad index.
    void setLevelLine(CadPolygon* polygon, int index);

protected:
    std::unique_ptr<PolyList> levelLines;
    std::unique_ptr<CadPolygon> levelPoints;
};

class Mesh : public Element, public PolygonLevelMemo, public MeshMemo {
public:
    // A new mesh (no drawing, index 0), read from the host.
    Mesh();
    Mesh(const hostapi::ElementRecord& record, const ElementLink& link);
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;
    ~Mesh() override = default;

    Mesh* clone() const override { return new Mesh(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    double getArea() const override;
    double getLowerArea() const override;
    double getEdgeArea() const override;
    double getVolume() const override;
    int getHoleCount() const override;
    double getHoleArea() const override;
    double getHolePerimeter() const override;
    Pen* getPen(int part) const override;
    LineStyle* getLineStyle(int part) const override;
    Finish* getFinish(int part) const override;
    Pattern* getFill(int part) const override;
    // Part 0 sets the main, second, cut-fill and part-10 pens, not those of parts 6 and 8.
    void setPen(const Attribute& pen, int part) override;
    void setFill(const Attribute&, int) override {}
    void setLineStyle(const Attribute& style, int part) override;
    void setFinish(const Attribute& finish, int part) override;
    void setMaterial(const Attribute& material, int part) override;
    // The outline's first vertex at the (absolute) elevation; the origin without one.
    CadPoint getPosition() const override;
    void setPosition(const CadPoint& point) override;
    double getElevation(bool absolute) const override;
    void setElevation(double z, bool absolute) override;
    // A new copy of the outline (the caller owns it); null without one.
    CadPolygon* getFootprint() const override;

    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    // Takes the header, the ID text and its own part.
    bool rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) override;
    // The header from the link, the mesh part, the outline's counts recomputed.
    hostapi::ElementRecord* makeHostRecord() const override;
    // Outline, heights and levels; the mask names the parts written (1, 16, 32). Null when one fails.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    PolygonCounts getSourceCounts(MemoStore&) const override;

    bool isOptionSet() const { return record.mesh.option != 0; }
    std::int32_t getOptionValue() const { return record.mesh.optionValue; }
    void setOption(bool on) { record.mesh.option = on ? 1 : 0; }
    void setOptionValue(std::int32_t value) { record.mesh.optionValue = value; }
    // 257 when all three flags of the chosen settings are set, else 256.
    int getFillKind(bool second) const;
    bool getFillFlag2(bool second) const { return record.mesh.fillSettings[second ? 1 : 0][1] != 0; }
    bool getFillFlag3(bool second) const { return record.mesh.fillSettings[second ? 1 : 0][2] != 0; }
    void setFillFlags(bool on, bool second);
    void setFillFlag2(bool on, bool second) { record.mesh.fillSettings[second ? 1 : 0][1] = on ? 1 : 0; }
    void setFillFlag3(bool on, bool second) { record.mesh.fillSettings[second ? 1 : 0][2] = on ? 1 : 0; }
    double getSecondElevation() const { return record.mesh.secondLevel; }
    void setSecondElevation(double value) { record.mesh.secondLevel = value; }
    std::int32_t* getLevelSizes() { return record.mesh.levelSizes; }
    virtual void reload();

private:
    // The attributes by part code, by value.
    Pen penAt(int part) const;
    LineStyle lineStyleAt(int part) const;
    Finish finishAt(int part) const;
    double meshQuantity(double hostapi::ElementQuantity::Mesh::*member) const;
    // Pushes the level heights onto the outline: points, then lines, each from the last to the first.
    void applyLevels();

    hostapi::ElementRecord record;
};

} // namespace kestrova
