#pragma once
// Storey: a storey of the floor plan, handled as an attribute without a host record (type 0): its
// index, the number the user sees, its base level and the height to the storey above.
#include <cstdint>

#include "Src/Environment/String.h"
#include "hostapi/Databases.h"
#include "model/Attribute.h"

namespace kestrova {

class Plan;

class Storey : public Attribute {
public:
    // Level classes of classifyLevel.
    static constexpr int Above = 1;
    static constexpr int OnLevel = 2;
    static constexpr int Between = 4;
    static constexpr int OnNextLevel = 8;
    static constexpr int Below = 16;

    Storey(Plan* plan, const String& name, std::int16_t index, double level, double height);
    Storey(Plan* plan, const hostapi::StoreyRecord& record, double height);
    // The storey of the link's index on the current floor plan, without level, height or name.
    explicit Storey(const AttributeLink& link);
    Storey(const Storey& other) = default;
    Storey& operator=(const Storey& other) = default;
    ~Storey() override = default;

    Storey* clone() const override { return new Storey(*this); }
    std::uint8_t getType() const override { return 0; }
    AttributeIndex getIndex() const override { return index; }
    String getName() const override { return name; }
    void setName(const String& text) override { name = text; }
    hostapi::AttributeRecord* makeRecordCopy() const override { return nullptr; }
    hostapi::AttributeDefinitions* getRecordMemo() const override { return nullptr; }
    const hostapi::AttributeRecord& getRecord() const override { return blank; }
    hostapi::AttributeRecord& editRecord() override { return blank; }
    virtual void setIndex(const AttributeIndex& value) { index = value; }

    // The same plan and the same 16-bit index.
    bool operator==(const Storey& other) const { return plan == other.plan && index.index == other.index.index; }
    // Where z lies against the storey: on its level (2), on the next storey's level (8), below (16),
    // above (1) or between (4), tested in that order.
    int classifyLevel(double z, double tolerance) const;

    Plan* getPlan() const { return plan; }
    std::int16_t getNumber() const { return number; }
    double getLevel() const { return level; }
    double getHeight() const { return height; }
    bool getFlag() const { return flag; }

private:
    hostapi::AttributeRecord blank;
    Plan* plan = nullptr;
    String name;
    AttributeIndex index;
    std::int16_t number = 0;
    double level = 0.0;
    double height = 0.0;
    bool flag = true;
};

} // namespace kestrova
