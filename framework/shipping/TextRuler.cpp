/*
 * Converts between a host ParagraphRecord and a ruler that owns its tab list through a raw
 * pointer. The record constructor builds one Tab per host entry, and toHost() writes them back
 * into a newly allocated block. A null tabs_ is valid and means no tabs; operator= and setTabs()
 * delete the list they replace, so pointers from getTabs() end there.
 */
#include "shipping/TextRuler.h"

#include "Src/Environment/Memory.h"

#include <memory>

namespace kestrova {

TextRuler::TextRuler() : Attribute(AttributeLink(), 0), tabs_(new TabList()) {}

TextRuler::TextRuler(const Attribute& other) : Attribute(other), tabs_(new TabList()) {
    if (const auto* ruler = dynamic_cast<const TextRuler*>(&other))
        *this = *ruler;
}

TextRuler::TextRuler(const hostapi::ParagraphRecord& record)
    : Attribute(AttributeLink(), 0), alignment(record.alignment), value1(record.value1), value2(record.value2),
      value3(record.value3), value4(record.value4), value5(record.value5), value6(record.value6) {
    // The number of entries comes from the block's size in bytes, and a remainder smaller than one
    // entry is dropped. With a count of 0 tabs_ stays null, unlike the empty list of the default
    // constructor.
    const int count = record.tabs ? getPointerSize(record.tabs) / static_cast<int>(sizeof(hostapi::TabEntry)) : 0;
    if (count < 1)
        return;
    // The destructor does not run when a constructor throws, so the list stays in a unique_ptr
    // until it is complete.
    auto tabs = std::make_unique<TabList>(static_cast<std::size_t>(count));
    const auto* entries = reinterpret_cast<const hostapi::TabEntry*>(record.tabs);
    for (int i = 0; i < count; ++i) {
        auto tab = std::make_unique<Tab>(entries[i].value1, entries[i].value2);
        tabs->push_back(tab.get());
        tab.release();
    }
    tabs_ = tabs.release();
}

TextRuler::TextRuler(const TextRuler& other)
    : Attribute(other), alignment(other.alignment), value1(other.value1), value2(other.value2), value3(other.value3),
      value4(other.value4), value5(other.value5), value6(other.value6),
      tabs_(other.tabs_ ? new TabList(*other.tabs_) : nullptr) {}

TextRuler& TextRuler::operator=(const TextRuler& other) {
    if (this == &other)
        return *this;
    // Copied before the old list is deleted: if the copy throws, this ruler still has its tabs.
    TabList* tabs = other.tabs_ ? new TabList(*other.tabs_) : nullptr;
    delete tabs_;
    tabs_ = tabs;
    Attribute::operator=(other);
    alignment = other.alignment;
    value1 = other.value1;
    value2 = other.value2;
    value3 = other.value3;
    value4 = other.value4;
    value5 = other.value5;
    value6 = other.value6;
    return *this;
}

TextRuler::~TextRuler() {
    delete tabs_;
}

void TextRuler::setTabs(TabList* tabs) {
    // Setting the list already held must do nothing, or the delete below would leave tabs_
    // pointing at freed memory.
    if (tabs == tabs_)
        return;
    delete tabs_;
    tabs_ = tabs;
}

void TextRuler::toHost(hostapi::ParagraphRecord& record) const {
    record.alignment = alignment;
    record.value1 = value1;
    record.value2 = value2;
    record.value3 = value3;
    record.value4 = value4;
    record.value5 = value5;
    record.value6 = value6;
    const std::size_t count = tabs_ ? tabs_->size() : 0;
    char* block = allocatePointer(static_cast<int>(count * sizeof(hostapi::TabEntry)));
    auto* entries = reinterpret_cast<hostapi::TabEntry*>(block);
    for (std::size_t i = 0; i < count; ++i) {
        // A null tab still fills its place with a default entry, so entry i always belongs to tab
        // i.
        entries[i] = hostapi::TabEntry();
        if ((*tabs_)[i])
            (*tabs_)[i]->toHost(entries[i]);
    }
    record.tabs = block;
}

} // namespace kestrova
