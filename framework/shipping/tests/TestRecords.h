#pragma once
// The tests' record database: a package ('TRDB', element "testRecords") holding a list of note records,
// a small settings package ('TSET') with a few plain values, and a label ('TLBL') with one text as
// element text and one as an attribute.
#include "Src/Environment/Guid.h"
#include "shipping/Package.h"
#include "shipping/UserDataRecord.h"
#include "shipping/ValueUnits.h"
#include "shipping/XMLProxies.h"

#include <vector>

namespace shippingtest {

using namespace kestrova;

constexpr std::uint32_t kRecordsCode = hostapi::fourCC("TRDB");
constexpr std::uint32_t kSettingsCode = hostapi::fourCC("TSET");
constexpr std::uint32_t kLabelCode = hostapi::fourCC("TLBL");

// A note: the record base, then its text, a size, a key (attribute) and a flag.
class NoteRecord : public UserDataRecord {
public:
    explicit NoteRecord(const String& name = String()) : UserDataRecord(name) {}
    NoteRecord* clone() const override { return new NoteRecord(*this); }

    const char* getName() const override { return "note"; }
    std::uint64_t getCount() const override { return 7; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override {
        switch (index) {
        case 3:
            return attributePass ? nullptr : new XMLTypeProxy<String>(&text, "text");
        case 4:
            return attributePass ? nullptr : new XMLTypeProxy<double>(&size, "size");
        case 5:
            return new XMLTypeProxy<Guid>(&key, "key", true);
        case 6:
            return attributePass ? nullptr : new XMLTypeProxy<bool>(&done, "done");
        default:
            return UserDataRecord::makeMember(index, attributePass);
        }
    }
    Shipping* findMember(const String& tag, const String& prefix) override {
        static const char* const tags[] = {"text", "size", "key", "done"};
        for (std::uint64_t i = 0; i < 4; ++i) {
            if (tag == tags[i])
                return makeMember(i + 3, false);
        }
        return UserDataRecord::findMember(tag, prefix);
    }
    void clear() override {
        UserDataRecord::clear();
        text.clear();
        size = 0;
        key = Guid();
        done = false;
    }

    String text;
    double size = 0;
    Guid key;
    bool done = false;
};

// The list of notes, element "notes".
class NoteList : public XMLArray {
public:
    const char* getName() const override { return "notes"; }
    std::uint64_t getCount() const override { return notes.size(); }
    Shipping* makeMember(std::uint64_t index, bool) override {
        return index < notes.size() ? new XMLAssemblyProxy(notes[static_cast<std::size_t>(index)]) : nullptr;
    }
    Shipping* makeItem(const String& name, const String&) override {
        if (!(name == "note"))
            return nullptr;
        notes.push_back(new NoteRecord());
        return makeMember(notes.size() - 1, false);
    }
    void clear() override { notes.deleteAll(); }

    Vector<NoteRecord> notes;
};

class RecordPackage : public Package {
public:
    RecordPackage() = default;
    RecordPackage(const RecordPackage& other)
        : Shipping(other), XMLShipping(other), Package(other), keptOnReset(other.keptOnReset) {
        list.notes = other.list.notes;
    }
    Package* clone() const override { return new RecordPackage(*this); }
    std::uint32_t getCode() const override { return kRecordsCode; }
    bool isKeptOnReset() const override { return keptOnReset; }

    const char* getName() const override { return "testRecords"; }
    std::uint64_t getCount() const override { return 1; }
    Shipping* makeMember(std::uint64_t index, bool) override { return index == 0 ? new XMLArrayProxy(&list) : nullptr; }
    Shipping* findMember(const String& name, const String&) override {
        return name == "notes" ? makeMember(0, false) : nullptr;
    }
    void clear() override { list.clear(); }
    // Merging another copy adds the notes this one lacks (by name).
    void merge(const Package& other, PackageList&) override {
        auto* o = dynamic_cast<const RecordPackage*>(&other);
        if (!o)
            return;
        for (const NoteRecord* note : o->list.notes) {
            bool known = false;
            for (const NoteRecord* own : list.notes)
                known = known || own->getRecordName() == note->getRecordName();
            if (!known)
                list.notes.push_back(note->clone());
        }
    }

    NoteRecord& add(const char* name) {
        list.notes.push_back(new NoteRecord(String(name)));
        return *list.notes.back();
    }

    NoteList list;
    bool keptOnReset = true;
};

// Plain settings: a title, a count and a ratio.
class SettingsPackage : public Package {
public:
    SettingsPackage() = default;
    SettingsPackage(const SettingsPackage& other)
        : Shipping(other), XMLShipping(other), Package(other), title(other.title), count(other.count),
          ratio(other.ratio), exportable(other.exportable), content(other.content) {}
    ~SettingsPackage() override { ++destroyed(); }
    Package* clone() const override { return new SettingsPackage(*this); }
    std::uint32_t getCode() const override { return kSettingsCode; }
    Package* makeExportCopy() const override { return exportable ? clone() : nullptr; }
    bool isKeptOnReset() const override { return false; }
    bool hasContent() const override { return content; }

    const char* getName() const override { return "testSettings"; }
    std::uint64_t getCount() const override { return 3; }
    Shipping* makeMember(std::uint64_t index, bool) override {
        switch (index) {
        case 0:
            return new XMLTypeProxy<String>(&title, "title");
        case 1:
            return new XMLTypeProxy<int>(&count, "count");
        case 2:
            return new XMLTypeProxy<double>(&ratio, "ratio");
        default:
            return nullptr;
        }
    }
    Shipping* findMember(const String& name, const String&) override {
        static const char* const tags[] = {"title", "count", "ratio"};
        for (std::uint64_t i = 0; i < 3; ++i) {
            if (name == tags[i])
                return makeMember(i, false);
        }
        return nullptr;
    }
    void clear() override {
        title = "default";
        count = 1;
        ratio = 0.5;
    }
    void merge(const Package& other, PackageList&) override {
        if (auto* o = dynamic_cast<const SettingsPackage*>(&other))
            count += o->count;
    }

    static int& destroyed() {
        static int count = 0;
        return count;
    }

    String title;
    int count = 1;
    double ratio = 0.5;
    bool exportable = true;
    bool content = true;
};

// The same settings under another code and name, for the common preference file.
constexpr std::uint32_t kCommonCode = hostapi::fourCC("TCOM");
class CommonPackage : public SettingsPackage {
public:
    Package* clone() const override { return new CommonPackage(*this); }
    std::uint32_t getCode() const override { return kCommonCode; }
    const char* getName() const override { return "testCommon"; }
};

class LabelPackage : public Package {
public:
    LabelPackage() = default;
    LabelPackage(const LabelPackage& other)
        : Shipping(other), XMLShipping(other), Package(other), text(other.text), label(other.label) {}
    Package* clone() const override { return new LabelPackage(*this); }
    std::uint32_t getCode() const override { return kLabelCode; }
    const char* getName() const override { return "testLabel"; }
    std::uint64_t getCount() const override { return 2; }
    Shipping* makeMember(std::uint64_t index, bool) override {
        if (index == 0)
            return new XMLTypeProxy<String>(&label, "label", true);
        return index == 1 ? new XMLTypeProxy<String>(&text, "text") : nullptr;
    }
    Shipping* findMember(const String& name, const String&) override {
        return name == "label" ? makeMember(0, false) : name == "text" ? makeMember(1, false) : nullptr;
    }
    void clear() override {
        text.clear();
        label.clear();
    }
    String text;
    String label;
};

} // namespace shippingtest
