/*
 * Turns a CSV container into delimited text and hands it to a sink line by line. Both write
 * overloads end in the one taking a CSVQuoting, which checks its arguments, then walks the items
 * by one of two routes: straight over the rows of a plain GenericCSV, or through items made by
 * index for other containers. Both routes build a line in one reused string with appendField and
 * pass it to writeLine once it is complete. Success is judged after the final flush, from the
 * sink's own state.
 */
#include "shipping/CSVWriter.h"

#include "Src/Environment/DataBufferOut.h"
#include "shipping/GenericCSV.h"

#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

namespace kestrova {
namespace {

bool needsQuotes(const char* text, const char* separator) {
    if (std::strpbrk(text, "\"\r\n"))
        return true;
    // An empty separator must be ruled out first: strstr finds an empty string in every text, so
    // each field would be enclosed.
    return *separator && std::strstr(text, separator) != nullptr;
}

// Appends one field. None and All double every quotation mark, All also encloses the field; Needed
// encloses, and doubles the marks of, only a field that needsQuotes.
void appendField(std::string& line, const String& text, CSVQuoting quoting, const char* separator) {
    const char* p = text.getText();
    if (quoting == CSVQuoting::Needed && !needsQuotes(p, separator)) {
        line += p;
        return;
    }
    const bool enclose = quoting != CSVQuoting::None;
    if (enclose)
        line += '"';
    // With a"b as the text, None gives a""b and All gives "a""b".
    for (; *p; ++p) {
        if (*p == '"')
            line += '"';
        line += *p;
    }
    if (enclose)
        line += '"';
}

void writeLine(DataBufferOut& sink, const std::string& line) {
    // The sink takes its length as an int, so a longer line goes out in pieces of at most 2^30
    // bytes, which fit.
    constexpr std::size_t chunk = 1u << 30;
    for (std::size_t done = 0; done < line.size(); done += chunk) {
        std::size_t n = std::min(chunk, line.size() - done);
        sink.write(line.data() + done, static_cast<int>(n));
    }
}

bool isCSVContainer(Shipping& item) {
    return dynamic_cast<CSVArray*>(&item) != nullptr || dynamic_cast<CSVAssembly*>(&item) != nullptr;
}

} // namespace

void CSVWriter::setSink(DataBufferOut* sink) {
    if (sink_)
        sink_->flush();
    sink_ = sink;
}

bool CSVWriter::write(const CSVShipping& csv, const char* separator, const char* lineEnd, bool quote) {
    return write(csv, separator, lineEnd, quote ? CSVQuoting::All : CSVQuoting::None);
}

bool CSVWriter::write(const CSVShipping& csv, const char* separator, const char* lineEnd, CSVQuoting quote) {
    if (!sink_ || !separator || !lineEnd)
        return false;
    // CSVShipping is not derived from Shipping, so only a dynamic_cast can cross to it; the const
    // goes because makeItem is not a const method.
    auto* container = dynamic_cast<Shipping*>(const_cast<CSVShipping*>(&csv));
    auto* counted = dynamic_cast<ShippingContainer*>(container);
    if (!counted || !isCSVContainer(*container))
        return false;

    std::string line;
    // The generic table itself has only enabled text rows: its lines are made without item proxies.
    if (typeid(*container) == typeid(GenericCSV)) {
        const auto* table = dynamic_cast<const GenericCSV*>(container);
        for (const GenericCSVRow& row : table->rows) {
            line.clear();
            for (std::size_t j = 0; j < row.fields.size(); ++j) {
                appendField(line, row.fields[j], quote, separator);
                // Comparing j + 1 avoids size() - 1, which would wrap around for zero.
                if (j + 1 < row.fields.size())
                    line += separator;
            }
            line += lineEnd;
            writeLine(*sink_, line);
        }
        sink_->flush();
        return !sink_->isBad();
    }

    String text;
    const std::uint64_t count = counted->getCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        // The caller owns what makeCSVItem returns, so each item is deleted at the end of its
        // pass.
        std::unique_ptr<Shipping> item(makeCSVItem(*container, i));
        if (!item || !item->isEnabled())
            continue;
        line.clear();
        if (auto* unit = dynamic_cast<CSVUnit*>(item.get())) {
            text.clear();
            // A failure here drops the unfinished line, as nothing of it has reached the sink yet.
            if (!unit->getText(text))
                return false;
            appendField(line, text, quote, separator);
        } else if (auto* row = dynamic_cast<ShippingContainer*>(item.get())) {
            const std::uint64_t fields = row->getCount();
            for (std::uint64_t j = 0; j < fields; ++j) {
                // Only items are asked isEnabled, not fields, so a row keeps its column count.
                std::unique_ptr<Shipping> field(makeCSVItem(*item, j));
                auto* fieldUnit = dynamic_cast<CSVUnit*>(field.get());
                text.clear();
                if (!fieldUnit || !fieldUnit->getText(text))
                    return false;
                appendField(line, text, quote, separator);
                if (j + 1 < fields)
                    line += separator;
            }
        } else {
            return false;
        }
        line += lineEnd;
        writeLine(*sink_, line);
    }
    // The lines count as written only when the sink took them all (a full disk refuses the rest).
    sink_->flush();
    return !sink_->isBad();
}

} // namespace kestrova
