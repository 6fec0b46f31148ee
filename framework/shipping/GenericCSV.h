#pragma once
// GenericCSV: the ready-made table of text rows that any CSV file reads into.
#include "shipping/CSVShipping.h"

#include <cstdint>
#include <vector>

namespace kestrova {

// One row of text fields, in column order.
class GenericCSVRow : public CSVArray {
public:
    GenericCSVRow() = default;
    GenericCSVRow(const GenericCSVRow&) = default;
    GenericCSVRow(GenericCSVRow&&) = default;
    GenericCSVRow& operator=(const GenericCSVRow&) = default;
    GenericCSVRow& operator=(GenericCSVRow&&) = default;

    std::uint64_t getCount() const override { return fields.size(); }
    void clear() override { fields.clear(); }
    // A new, empty field at the end and a proxy bound to it.
    Shipping* createItem() override;
    // A proxy bound to field index; null when there is none.
    Shipping* makeItem(std::uint64_t index) override;
    // The row's own text is not kept: only its fields.
    bool setText(const String& text) override { return true; }

    // Index of the first field equal to text; -1 when none.
    int indexOf(const String& text) const;

    std::vector<String> fields;
};

// A table of rows, in record order.
class GenericCSV : public CSVArray {
public:
    std::uint64_t getCount() const override { return rows.size(); }
    void clear() override { rows.clear(); }
    // A new, empty row at the end and a CSVArrayProxy bound to it.
    Shipping* createItem() override;
    Shipping* makeItem(std::uint64_t index) override;

    // The table's usual number of fields per row, or 0 when the rows do not agree enough on one.
    std::uint64_t getColumnCount() const;

    std::vector<GenericCSVRow> rows;
};

// A table item bound to a GenericCSVRow; forwards everything to the row and never owns it.
class CSVArrayProxy : public CSVArray {
public:
    explicit CSVArrayProxy(GenericCSVRow* row) : row_(row) {}

    std::uint64_t getCount() const override { return row_->getCount(); }
    void clear() override { row_->clear(); }
    bool validate() override { return row_->validate(); }
    bool setText(const String& text) override { return row_->setText(text); }
    Shipping* createItem() override { return row_->createItem(); }
    Shipping* makeItem(std::uint64_t index) override { return row_->makeItem(index); }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override { return nullptr; }

    GenericCSVRow* getRow() const { return row_; }

private:
    GenericCSVRow* row_;
};

} // namespace kestrova
