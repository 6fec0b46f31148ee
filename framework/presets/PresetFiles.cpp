// The legacy style file: a binary file of an older generation of the products, read only. Its presets
// become records of the registered preset types. Its structure is outside input, so every count is
// checked against the bytes left, nesting is bounded, and every loop stops at the first failed read.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostAreas.h"
#include "Src/Environment/LegacyBinaryIn.h"
#include "Src/Environment/NumberText.h"
#include "Src/Environment/Product.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/Library.h"
#include "presets/KestrovaLibrary.h"
#include "presets/PresetDatabase.h"
#include "presets/settings/TimeSetting.h"
#include "shipping/PackageSupport.h"
#include "shipping/XMLReader.h"

namespace kestrova {

namespace {

constexpr int kMaxGroupDepth = 256; // as deep as the XML reader nests

const char* const kLegacyNames[][2] = {
    {"kestViewPen", "viewPen"},
    {"kestViewFillPen", "viewFillPen"},
    {"kestViewBkgdPen", "viewFillBkgdPen"},
    {"kestViewFill", "viewFillType"},
    {"kestViewLineType", "viewLineType"},
    {"kestSectionPen", "sectionPen"},
    {"kestSectionFillPen", "sectionFillPen"},
    {"kestSectionBkgdPen", "sectionFillBkgdPen"},
    {"kestSectionFill", "sectionFillType"},
    {"kestSectionLineType", "sectionLineType"},
    {"kestLineType", "lineType"},
    {"kestLinePen", "linePen"},
};

class LegacyReader {
public:
    LegacyReader(PresetDatabase& database, const KestrovaLibrary* library, const char* bytes, std::size_t length)
        : database_(database), library_(library), bytes_(bytes), source_(bytes, int(length), 99), in_(&source_, 2) {}

    bool read();

private:
    bool ok() const { return !failed_ && !in_.isBad(); }
    // Whether count more bytes are there; a read short of them fails the file.
    bool has(int count) {
        if (source_.available() < count)
            failed_ = true;
        return !failed_;
    }
    // Whether count items of at least itemBytes bytes each could still follow.
    bool fits(std::int64_t count, std::int64_t itemBytes) const {
        return count <= 0 || count <= std::int64_t(source_.available()) / itemBytes;
    }
    // Every text ends in a NUL: one cut off by the end of the file fails it.
    bool text(String& out) {
        const int left = source_.available();
        if (failed_ || left <= 0 || !std::memchr(bytes_ + source_.getPosition(), 0, std::size_t(left))) {
            failed_ = true;
            return false;
        }
        in_ >> out;
        return ok();
    }
    bool int32(std::int32_t& out) {
        int value = 0;
        if (has(4))
            in_ >> value;
        out = value;
        return ok();
    }
    bool real(double& out) {
        out = 0;
        if (has(8))
            in_ >> out;
        return ok();
    }
    bool byte() {
        char value = 0;
        if (has(1))
            in_ >> value;
        return ok();
    }
    bool group(const String& inheritedType, int depth);
    bool preset(const String& legacyType);
    bool fields(bool named, PresetRecord* record);
    std::unique_ptr<Setting> value(std::int32_t type);

    PresetDatabase& database_;
    const KestrovaLibrary* library_;
    const char* bytes_;
    DataBufferIn source_;
    LegacyBinaryIn in_;
    int version_ = 0;
    bool failed_ = false;
};

bool LegacyReader::read() {
    String tag;
    if (!text(tag) || !(tag == "KestrovaPresetFile"))
        return false;
    String platform;
    if (!text(platform) || !(platform == "Win" || platform == "Mtl" || platform == "Mac"))
        return false;
    in_.open(&source_, platform);
    String versionText;
    if (!text(versionText))
        return false;
    const int colon = versionText.findChar(':');
    if (colon >= 0)
        versionText = versionText.getSubstring(unsigned(colon + 1), unsigned(versionText.getLength() - colon - 1));
    const ParseResult<int> version = parseInt(versionText);
    if (versionText.isEmpty() || !version.valid)
        return false;
    version_ = version.value;
    if (version_ > 4 && !byte())
        return false;
    std::int32_t groups = 0;
    // A group is at least its name's NUL and two counts.
    if (!int32(groups) || !fits(groups, 9))
        return false;
    const std::shared_ptr<ProgressWindow> progress =
        ProgressWindow::create(frameworkText(presettext::kList, presettext::kMigration), 1);
    progress->setPhase(frameworkText(presettext::kList, presettext::kImporting), groups < 0       ? 0
                                                                                 : groups > 32767 ? 32767
                                                                                                  : int(groups));
    for (std::int32_t i = 0; i < groups; ++i) {
        if (progress->isCancelled())
            return false;
        if (!group(String(), 1))
            return false;
        progress->increment(1);
    }
    return !progress->isCancelled();
}

bool LegacyReader::group(const String& inheritedType, int depth) {
    if (depth > kMaxGroupDepth)
        return false;
    String name;
    if (!text(name))
        return false;
    const String type = inheritedType.isEmpty() ? name : inheritedType;
    String description;
    if (version_ > 2 && !text(description))
        return false;
    std::int32_t subgroups = 0;
    if (!int32(subgroups) || !fits(subgroups, 9))
        return false;
    for (std::int32_t i = 0; i < subgroups; ++i) {
        if (!group(type, depth + 1))
            return false;
    }
    std::int32_t presets = 0;
    // A preset is at least two NULs and two counts.
    if (!int32(presets) || !fits(presets, 10))
        return false;
    for (std::int32_t i = 0; i < presets; ++i) {
        if (!preset(type))
            return false;
    }
    return true;
}

bool LegacyReader::preset(const String& legacyType) {
    String name, id;
    if (!text(name) || !text(id))
        return false;
    // When the preset was saved: its edit time, so that a merge keeps a stored copy edited later. A
    // version 2 date that does not read as one gives the earliest time.
    DateTime saved;
    if (version_ > 2) {
        std::int32_t time = 0, unused = 0;
        String note;
        if (!int32(time))
            return false;
        hostapi::SystemServices* system = host::system();
        hostapi::TimeRecord record;
        if (!system || system->getTimeRecord(time, hostapi::timeflag::Local, record) != 0)
            return false;
        saved.setFromRecord(record);
        if (!int32(unused) || !text(note))
            return false;
    } else {
        String date;
        if (!text(date))
            return false;
        TimeSetting day;
        day.setText(date);
        saved = day.getValue();
    }
    if (version_ > 3 && !byte())
        return false;
    if (version_ > 5 && !byte())
        return false;
    PresetDatabase::RecordPtr record = database_.makeLegacyRecord(legacyType, name);
    if (!fields(false, record.get()))
        return false;
    std::int32_t arrays = 0;
    // An array is at least its name's NUL and three numbers.
    if (!int32(arrays) || !fits(arrays, 13))
        return false;
    for (std::int32_t i = 0; i < arrays; ++i) {
        if (!fields(true, record.get()))
            return false;
    }
    if (!record)
        return true;
    record->setUserFlag(true);
    const bool valid = record->validate();
    record->setUserFlag(false);
    record->setEditTime(saved); // naming and filling the record stamped it with the time of reading
    const Guid key(id);
    if (valid && !key.isNull())
        database_.mergeRecord(PresetDatabase::Pair(key, record));
    return true;
}

std::unique_ptr<Setting> LegacyReader::value(std::int32_t type) {
    switch (type) {
    case 0: {
        std::int32_t v = 0;
        return int32(v) ? std::make_unique<Int32Setting>(v) : nullptr;
    }
    case 1: {
        // NaN and the infinities hold no value a field can keep and write: they fail the file.
        double v = 0;
        return real(v) && std::isfinite(v) ? std::make_unique<RealSetting>(v) : nullptr;
    }
    case 2: {
        String v;
        return text(v) ? std::make_unique<StringSetting>(v) : nullptr;
    }
    default:
        return nullptr;
    }
}

bool LegacyReader::fields(bool named, PresetRecord* record) {
    String blockName;
    std::int32_t blockType = 0;
    std::int64_t count = 0;
    if (named) {
        std::int32_t rows = 0, columns = 0;
        if (!text(blockName) || !int32(blockType) || blockType < 0 || blockType > 2 || !int32(rows) ||
            !int32(columns) || rows < 0 || columns < 0)
            return false;
        count = std::int64_t(rows) * std::int64_t(columns);
        // Every value is at least one byte (a text's NUL).
        if (!fits(count, blockType == 2 ? 1 : blockType == 0 ? 4 : 8))
            return false;
    } else {
        std::int32_t scalars = 0;
        // A scalar is at least its name's NUL, its type and one byte.
        if (!int32(scalars) || !fits(scalars, 6))
            return false;
        count = scalars;
    }
    const Preset* definition = nullptr;
    for (std::int64_t i = 0; i < count; ++i) {
        String name = blockName;
        std::int32_t type = blockType;
        if (!named && (!text(name) || !int32(type) || type < 0 || type > 2))
            return false;
        const std::unique_ptr<Setting> setting = value(type);
        if (!setting)
            return false;
        if (!record)
            continue;
        const String field = PresetDatabase::renameLegacyParameter(name);
        if (!(field == name)) {
            record->setSetting(field, *setting, 0);
            continue;
        }
        if (!definition && library_)
            definition = library_->findPresetFor(name, *record, database_);
        if (definition)
            definition->routeLegacyValue(*record, name, *setting, named ? std::uint64_t(i) : 0, database_);
    }
    return true;
}

} // namespace

String PresetDatabase::renameLegacyParameter(const String& name) {
    for (const auto& entry : kLegacyNames) {
        if (name == entry[0])
            return String(entry[1]);
    }
    return name;
}

bool PresetDatabase::readLegacyData(const char* bytes, std::size_t length, const KestrovaLibrary* library) {
    if (length > std::size_t(0x7FFFFFFF))
        return false;
    NameIndexScope names(*this);
    return LegacyReader(*this, library, bytes, length).read();
}

bool PresetDatabase::loadStarterPresetsFrom(DataFile& file) {
    if (size() != 0 || !file.open(hostapi::openmode::Read))
        return false;
    bool read = false;
    {
        UserDatabaseCollection collection;
        exportRecords(collection, false, {});
        DataBufferIn in(&file, 99);
        XMLReader reader(&in);
        read = reader.read(&collection);
    }
    file.close();
    return read;
}

bool PresetDatabase::loadStarterPresets(const Product& product) {
    Library* library = Host::instance().getLibrary();
    if (!library || product.name.isEmpty() || size() != 0)
        return false;
    const String prefix = String(product.name).append(" Starter Presets-");
    String language = Host::instance().getLanguageCode();
    if (language.isEmpty())
        language = String("INT");
    // The "INT" part stands in only for a language part that does not exist, not for one without a file.
    String name = String(prefix).append(language);
    std::int32_t type = hostapi::libtype::Macro;
    if (!library->findByName(name, type))
        name = String(prefix).append("INT");
    std::unique_ptr<DataFile> file(library->findPartFile(name, hostapi::libtype::Macro));
    return file && loadStarterPresetsFrom(*file);
}

bool PresetDatabase::readLegacyFile(DataFile& file) {
    const unsigned size = file.getSize();
    const unsigned position = file.getPosition();
    std::vector<char> bytes(size > position ? size - position : 0);
    unsigned got = 0;
    if (!bytes.empty() && (!file.readBytes(bytes.data(), unsigned(bytes.size()), &got) || got != bytes.size()))
        return false;
    Addon* addon = Host::instance().addon;
    return readLegacyData(bytes.data(), bytes.size(), addon ? addon->getKestrovaLibrary() : nullptr);
}

} // namespace kestrova
