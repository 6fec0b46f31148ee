// Arbitrary bytes imported as a keynote file. The first bytes choose the format (keynote database file,
// CSV or text) and the settings the CSV import dialog would give (one of the five separators, quoting,
// headings, the duplicate mode and a mapping list of up to ten columns); the rest is the file. It is
// imported through FileImporter::importFile, whose file choice and dialog give those, into copies of a
// 'KNDB' holding keynotes of all three sources.
// Checked: no exception leaves the importer, the given database is unchanged, and after every import
// that succeeds, following parent keys from any keynote reaches a null key or a missing parent without
// meeting a key twice.
#include "data/KeynoteDatabase.h"
#include "exchange/FileImporter.h"
#include "tests/BareHost.h"

#include "Src/Environment/DataFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_set>

#include <unistd.h>

namespace {

using namespace kestrova;
using namespace keynotes;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

std::string bytes(const String& s) {
    return std::string(s.getText(), std::size_t(s.getByteLength()));
}

// The importer with the user's file and dialog answers given beforehand.
class GivenImporter : public FileImporter {
public:
    GivenImporter(KeynoteDatabase* database, std::string path, int format, CSVImportSettings settings)
        : FileImporter(database), path_(std::move(path)), settings_(std::move(settings)) {
        setFormat(format);
    }
    DataFile* chooseFile() override { return new DataFile(String(path_.c_str()), hostapi::openmode::Read, false); }
    bool askImportSettings(DataFile&, CSVImportSettings& settings) override {
        settings = settings_;
        return true;
    }

private:
    std::string path_;
    CSVImportSettings settings_;
};

TaggedIndex keyOf(unsigned n) {
    char text[40];
    std::snprintf(text, sizeof text, "4B4E0000-0000-4000-8000-%012X", n);
    return TaggedIndex(Guid(String(text)));
}

// The project's keynotes: two of the project, two of a Masterspec section and two of a linked file, each
// pair a category and a keynote under it, with keys an import may repeat.
KeynoteDatabase& given() {
    static KeynoteDatabase* database = [] {
        auto* d = new KeynoteDatabase;
        const struct {
            unsigned key, parent;
            const char* name;
            DatabaseSource source;
            unsigned specification;
        } keynotes[] = {
            {1, 0, "1", DatabaseSource::defaultSource, 0},  {2, 1, "1.1", DatabaseSource::defaultSource, 0},
            {3, 0, "M1", DatabaseSource::masterspec, 90},   {4, 3, "M1.1", DatabaseSource::masterspec, 90},
            {5, 0, "E1", DatabaseSource::externalFile, 91}, {6, 5, "1.1", DatabaseSource::externalFile, 91},
        };
        for (const auto& k : keynotes) {
            auto keynote = std::make_shared<Keynote>();
            keynote->setName(String(k.name));
            keynote->setTitle(String((std::string("Title ") + k.name).c_str()));
            keynote->setParent(k.parent ? keyOf(k.parent) : TaggedIndex());
            keynote->setSource(k.source);
            keynote->setSpecificationId(k.specification ? keyOf(k.specification) : TaggedIndex());
            d->getRecords().put(keyOf(k.key), keynote);
        }
        return d;
    }();
    return *database;
}

std::string describe(const KeynoteDatabase& database) {
    std::string text;
    for (const auto& [key, keynote] : database) {
        text += bytes(key.getGuid().toString());
        if (keynote)
            text += " " + bytes(keynote->getRecordName()) + "|" + bytes(keynote->getTitle()) + "|" +
                    bytes(keynote->getParent().getGuid().toString()) + "|" + std::to_string(int(keynote->getSource())) +
                    "|" + bytes(keynote->getSpecificationId().getGuid().toString()) + "|" +
                    std::to_string(keynote->getEditTime().toSeconds()) + (keynote->isCut() ? "|cut" : "");
        text += "\n";
    }
    return text;
}

void checkParentChains(const KeynoteDatabase& database) {
    for (const auto& entry : database) {
        std::unordered_set<std::string> met;
        for (TaggedIndex at = entry.first; at.isValid();) {
            check(met.insert(bytes(at.getGuid().toString())).second, "a parent chain meets a key twice");
            const auto keynote = database.findRecord(at, false);
            if (!keynote)
                break;
            at = keynote->getParent();
        }
    }
}

const std::string& filePath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("kestrova-keynote-import-fuzz-" + std::to_string(::getpid())))
            .string();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotestest::startBareHost();
    static const std::string before = describe(given());
    std::size_t at = 0;
    const auto next = [&]() -> unsigned { return at < size ? data[at++] : 0u; };
    const int format = int(next() % 3);
    static const char* const separators[] = {",", "\t", ":", ";", " "};
    CSVImportSettings settings;
    settings.separator = String(separators[next() % 5]);
    const unsigned flags = next();
    settings.isQuoted = (flags & 1) != 0;
    settings.isHeader = (flags & 2) != 0;
    settings.duplicateMode = (flags & 4) != 0 ? 1 : 0;
    for (unsigned columns = next() % 11; columns > 0; --columns)
        settings.mappings.push_back(Mapping(Mapping::Type(next() % 8)));
    {
        std::ofstream file(filePath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + at), std::streamsize(size - at));
    }
    std::unique_ptr<KeynoteDatabase> imported;
    try {
        GivenImporter importer(&given(), filePath(), format, settings);
        imported.reset(importer.importFile(DatabaseSource::defaultSource));
    } catch (...) {
        check(false, "an exception left the importer");
    }
    check(describe(given()) == before, "the given database changed");
    if (imported)
        checkParentChains(*imported);
    return 0;
}
