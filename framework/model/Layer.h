#pragma once
// Layer: the layer attribute. Its header's flag word carries the status bits (0x0001 hidden, 0x0002
// locked, 0x0004 outside the user's workspace, 0x0010 a further host bit passed through); its record
// holds the group number. A layer whose host record is missing becomes a new, unsaved layer.
#include "Src/Environment/String.h"
#include "model/RecordAttribute.h"

namespace kestrova {

class Layer : public TypedRecordAttribute<2, Layer> {
public:
    // The state of one layer: its status bits and group.
    class Status {
    public:
        Status(std::uint16_t flags = 0, std::int32_t group = 0) : flags(flags), group(group) {}
        // From a host layer-state record (its index is not kept).
        explicit Status(const hostapi::LayerStateRecord& record) : flags(record.flags), group(record.group) {}
        virtual ~Status() = default;
        // A host layer-state record with index 0.
        virtual hostapi::LayerStateRecord toHost() const { return hostapi::LayerStateRecord{0, flags, group}; }
        void setHidden(bool on) { set(hostapi::layerflag::Hidden, on); }
        void setLocked(bool on) { set(hostapi::layerflag::Locked, on); }
        void setOutsideWorkspace(bool on) { set(hostapi::layerflag::OutsideWorkspace, on); }
        void setStatusBit4(bool on) { set(hostapi::layerflag::StatusBit4, on); }
        bool operator==(const Status& other) const { return flags == other.flags && group == other.group; }

        std::uint16_t flags = 0;
        std::int32_t group = 0;

    private:
        void set(std::uint16_t bit, bool on) { flags = on ? std::uint16_t(flags | bit) : std::uint16_t(flags & ~bit); }
    };

    Layer() : TypedRecordAttribute() {}
    explicit Layer(const AttributeLink& link) : TypedRecordAttribute(link) {}
    // The host's record; a layer of index 1 takes the default layer name.
    Layer(const hostapi::AttributeRecord& record, const AttributeLink& link);
    // By name; the default layer name always names layer 1.
    explicit Layer(const String& name);
    // Becomes the layer of the link (its record loads on first use).
    Layer& operator=(const AttributeLink& other);
    Layer(const Layer&) = default;
    Layer& operator=(const Layer&) = default;

    static void blankRecord(hostapi::AttributeRecord& record) {
        record = hostapi::AttributeRecord{};
        record.header.typeID = TypeCode;
    }

    bool isHidden() const { return bit(hostapi::layerflag::Hidden); }
    bool isLocked() const { return bit(hostapi::layerflag::Locked); }
    bool isOutsideWorkspace() const { return bit(hostapi::layerflag::OutsideWorkspace); }
    bool getStatusBit4() const { return bit(hostapi::layerflag::StatusBit4); }
    void setHidden(bool on) { setBit(hostapi::layerflag::Hidden, on); }
    void setLocked(bool on) { setBit(hostapi::layerflag::Locked, on); }
    void setStatusBit4(bool on) { setBit(hostapi::layerflag::StatusBit4, on); }
    std::int32_t getGroup() const { return getRecord().layer.group; }
    void setGroup(std::int32_t group) { editRecord().layer.group = group; }
    Status getStatus() const { return Status(getRecord().header.flags, getRecord().layer.group); }

    // "ArchiCAD Layer" (text 19 of the framework's list 32700), read once.
    static String getDefaultName();

protected:
    bool unlinksWhenBlank() const override { return true; }

private:
    bool bit(std::uint16_t b) const { return (getRecord().header.flags & b) != 0; }
    void setBit(std::uint16_t b, bool on) {
        std::uint16_t& flags = editRecord().header.flags;
        flags = on ? std::uint16_t(flags | b) : std::uint16_t(flags & ~b);
    }
};

} // namespace kestrova
