#pragma once
// The preset database 'PSET' and the add-on's preset type registry.
//
// Each add-on registers its PresetRecord classes once while it initialises (registerType): a template
// record per type name (the record's XML element name), its display name, its legacy name and its
// import mode. The first registration brings the project package 'PSET' and the two preset commands.
// The registry is one per add-on module; releaseRegistry ends it at the end of the add-on's life, so a
// later life registers afresh.
//
// Import modes (how the names of inserted presets are made unique): 0 left as they are, 1 unique among
// the records of the same type, 2 unique among all records; any other value, and an unregistered type,
// count as 0.
#include <cstdint>
#include <map>
#include <string>

#include "Src/Environment/Subscriber.h"
#include "hostapi/Codes.h"
#include "presets/PresetRecord.h"
#include "presets/Transaction.h"
#include "presets/UserDatabase.h"

namespace kestrova {

struct Product;

class DataFile;
class KestrovaLibrary;
class Parameter;
class PresetEditor;
class PresetUpdater;

class PresetDatabase : public UserDatabase<PresetRecord, PresetDatabase> {
public:
    static constexpr std::uint32_t kPackageCode = hostapi::fourCC("PSET");
    using DisplayNames = std::map<String, String>;

    PresetDatabase() = default;
    PresetDatabase(const PresetDatabase& other);

    // The registry. registerType takes the template; one it does not keep (a known type, an empty
    // display name) is deleted.
    static void registerType(PresetRecord* templateRecord, const String& displayName, const String& legacyName,
                             std::int32_t importMode);
    // Makes a type current, named by its type name or (isTypeName false) by its display name.
    static bool selectType(const String& name, bool isTypeName);
    // A new record of the type (the current type for an empty name), owned by the caller; null for an
    // unregistered type. mode, when given, receives the type's import mode.
    static PresetRecord* makeRecord(const String& typeName, std::int32_t* mode = nullptr);
    static PresetRecord* makeCurrentRecord(std::int32_t* mode = nullptr);
    static std::int32_t getImportMode(const String& typeName);
    // Type name to display name; empty without a registry.
    static const DisplayNames& getDisplayNames();
    // The type name registered under a legacy name; empty when none is.
    static String getLegacyType(const String& legacyName);
    static bool hasRegistry();
    // Deletes the registry with its templates and the two commands.
    static void releaseRegistry();

    std::uint32_t getCode() const override { return kPackageCode; }
    const char* getName() const override { return "presetDatabase"; }
    // Emptied when the project is closed (event 32).
    bool isKeptOnReset() const override { return false; }
    void release() override { releaseRegistry(); }
    // Names the collection's root "kestrovaPresets" (the styles file) and attaches a view of the database.
    void exportRecords(UserDatabaseCollection& collection, bool copyFirst, const FilterList& filters) override;
    void makeNameUnique(const RecordPtr& record) override;
    // Stores the record under the key (a new one for a null key), first renamed by its type's import
    // mode so that no other record of its type keeps the same name (a cut record of that name gives way);
    // the key, null for no record.
    Guid importRecords(const Guid& key, const RecordPtr& record);
    // A cleared record of the type registered under the legacy name, named name; empty when there is
    // none. The type becomes current.
    virtual RecordPtr makeLegacyRecord(const String& legacyType, const String& name);

    // A clone of the current type's template.
    RecordPtr makeRecord() const override;
    // A merged record's name is reserved by a record of its own type, so it is made unique by that type's
    // import mode among the records of that type, whichever type is current.
    RecordPtr makeReservingRecord(const PresetRecord& incoming) const override;
    // A clone of the template of the type named by the element (the current type for an empty name).
    RecordPtr makeRecordFor(const String& elementName) const override;
    void replaceRecord(iterator position, const Pair& pair, const RecordPtr& record) override;
    // The merge rule of the template; a preset it adds or lets replace the stored one is counted.
    void mergeRecord(const Pair& pair) override;
    // The presets merges added or replaced since the count was last reset (one read of a file).
    std::size_t getMergeCount() const { return merged_; }
    void resetMergeCount() { merged_ = 0; }

    // The legacy style file from its current position: its presets of registered types merged into this
    // database (the preset dialog reads into an import copy), each with the time the file gives it as
    // its edit time. Values that the renaming table does not place go where the add-on's library
    // configuration maps them. False for a file that does not read
    // and when the user cancels; presets merged before stay.
    bool readLegacyFile(DataFile& file);
    // The same over bytes in memory, with the configuration to place values (null: none).
    bool readLegacyData(const char* bytes, std::size_t length, const KestrovaLibrary* library);
    // Fills an empty database from a starter-presets file (a styles file): its records are merged through
    // the database's own view. Nothing for a database that holds a record; false when nothing was read.
    bool loadStarterPresetsFrom(DataFile& file);
    // Fills an empty database from the product's starter-presets part of the project's library: the
    // part "<product> Starter Presets-<language>", or the "INT" one when the host's language has none.
    // False when nothing was read.
    bool loadStarterPresets(const Product& product);
    // The field name of a legacy parameter name; the name itself when the table has none.
    static String renameLegacyParameter(const String& name);

    // Whether a record (cut ones too) of the type is stored.
    bool hasRecordOfType(const String& typeName) const;
    // Writes the sorted names of the live records of the type (that the filter accepts) into the rows of
    // an array text parameter; false when nothing changed, and for a parameter that is not an array.
    bool fillNameList(Parameter& parameter, const String& typeName, const Filter* filter) const;

private:
    // Record counts by type name, kept for hasRecordOfType and rebuilt when the records changed.
    using TypeCounts = std::map<std::string, std::size_t, std::less<>>;
    const TypeCounts& typeCounts() const;

    std::uint64_t replaced_ = 0;
    std::size_t merged_ = 0;
    mutable TypeCounts typeCounts_;
    mutable std::uint64_t countedChanges_ = ~std::uint64_t(0);
    mutable std::uint64_t countedReplaced_ = ~std::uint64_t(0);
};

// ('HOST', 'EPDB'): opens the Styles dialog modally (PresetDialog); the dialog stores what the user accepts.
class PresetEditor : public Subscriber {
public:
    static constexpr std::uint32_t kCategory = hostapi::fourCC("HOST");
    static constexpr std::uint32_t kKind = hostapi::fourCC("EPDB");
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
};

// ('HOST', 'UEPR'): applies the presets to the selected parts as one undo step, "Update Styles".
class PresetUpdater : public Subscriber {
public:
    static constexpr std::uint32_t kCategory = hostapi::fourCC("HOST");
    static constexpr std::uint32_t kKind = hostapi::fourCC("UEPR");
    void getEventTypes(EventTypeList& types) override;
    // Runs the transaction; true whatever the outcome (no message is shown).
    bool handleEvent(Event& event) override;
};

class PresetUpdateTransaction : public Transaction {
public:
    PresetUpdateTransaction();
    // While the add-on object exists.
    bool canRun() override;
    // Updates the selected library parts from the project's presets; 0.
    std::int32_t run() override;
};

// The framework's preset texts (STRS 32707).
namespace presettext {
constexpr int kList = 32707;
constexpr int kStyle = 1;
constexpr int kWrongVersion = 2;
constexpr int kWrongPlatform = 3;
constexpr int kStylesFile = 4;
constexpr int kLegacyStyleFile = 5;
constexpr int kMigration = 10;
constexpr int kImporting = 11;
constexpr int kUpdateStyles = 12;
} // namespace presettext

} // namespace kestrova
