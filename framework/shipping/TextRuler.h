#pragma once
// TextRuler: the paragraph format of a run of text: the host's alignment code, six ruler values and the
// tab stops, carried one to one to and from the host's paragraph record. An attribute without a host
// table of its own (type code 0, a blank record).
#include "hostapi/Attributes.h"
#include "hostapi/Paragraph.h"
#include "model/Attribute.h"
#include "shipping/Vector.h"

#include <cstdint>

namespace kestrova {

class TextRuler : public Attribute {
public:
    // One tab stop: the first two values of a host tab entry.
    class Tab {
    public:
        Tab() = default;
        Tab(double value1, double value2) : value1(value1), value2(value2) {}
        virtual ~Tab() = default;
        virtual Tab* clone() const { return new Tab(*this); }
        void toHost(hostapi::TabEntry& entry) const {
            entry.value1 = value1;
            entry.value2 = value2;
        }

        double value1 = 0.0;
        double value2 = 0.0;
    };
    // Owns its tabs; a copy copies every tab and keeps null entries null.
    using TabList = Vector<Tab>;

    static constexpr double DefaultValue4 = 0.003;

    // An empty tab list and the default values.
    TextRuler();
    // The alignment, the values and, when the record's tab array holds entries, one tab per entry.
    explicit TextRuler(const hostapi::ParagraphRecord& record);
    // The attribute part of other, then, when other is a ruler, everything else of it.
    explicit TextRuler(const Attribute& other);
    TextRuler(const TextRuler& other);
    TextRuler& operator=(const TextRuler& other);
    ~TextRuler() override;

    TextRuler* clone() const override { return new TextRuler(*this); }
    std::uint8_t getType() const override { return 0; }
    hostapi::AttributeRecord* makeRecordCopy() const override { return new hostapi::AttributeRecord(record_); }
    hostapi::AttributeDefinitions* getRecordMemo() const override { return nullptr; }
    const hostapi::AttributeRecord& getRecord() const override { return record_; }
    hostapi::AttributeRecord& editRecord() override { return record_; }

    // Writes the alignment and the values into record, and a new host tab array (one entry per tab; an
    // array of 0 bytes without tabs). The tab array held by record before is left to its owner.
    void toHost(hostapi::ParagraphRecord& record) const;

    TabList* getTabs() const { return tabs_; }
    // Takes ownership of tabs (may be null).
    void setTabs(TabList* tabs);

    std::int32_t alignment = 0;
    double value1 = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
    double value4 = DefaultValue4;
    double value5 = 0.0;
    double value6 = 0.0;

private:
    hostapi::AttributeRecord record_; // blank: a ruler has no host attribute
    TabList* tabs_ = nullptr;
};

} // namespace kestrova
