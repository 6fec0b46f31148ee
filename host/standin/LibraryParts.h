#pragma once
// The stand-in's library of library parts: parts with names, types, family identifiers, sections,
// details, default parameters and a file location; the family descent; the library folders; the
// parameter-change exchange with behaviours registered per part name or family identifier (there is
// no GDL interpreter: GDL text is stored verbatim and never run). Every request answers through the
// host's dispatcher, so it is logged and can be failed.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/LibraryParts.h"
#include "hostapi/Parameters.h"

namespace standin {

class Host;
class Memory;

// A parameter as the stand-in keeps it: rows × columns values row by row (numbers, or texts for the
// text type); single-valued parameters have one of each.
struct PartParameter {
    std::string name;
    std::int32_t typeID = hostapi::paramtypeid::Real;
    std::string description;
    std::int16_t index = 0;
    std::int16_t flags = 0;
    bool array = false;
    std::int32_t rows = 1;
    std::int32_t columns = 1;
    std::vector<double> values;
    std::vector<std::string> texts;

    static PartParameter number(std::string name, std::int32_t typeID, double value);
    static PartParameter text(std::string name, std::string value);
    static PartParameter grid(std::string name, std::int32_t typeID, std::int32_t rows, std::int32_t columns,
                              std::vector<double> values);
    double value(std::int32_t row = 0, std::int32_t column = 0) const;
};

// True for the codes of the sections that hold text (the scripts, the comment, the copyright).
bool isTextSectionCode(std::uint32_t code);

struct PartSection {
    std::uint32_t code = 0;
    std::vector<std::uint8_t> bytes; // text codes: the UTF-8 text and its 0 byte
    bool missing = false;            // listed, but the get-section request answers 0x810600CD
};

struct StoredPart {
    std::int32_t type = hostapi::libtype::Object;
    std::string documentName;
    std::string fileName;
    std::string ownId;
    std::string parentId;
    bool missingDefinition = false;
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;
    std::int32_t callerValue = 0;
    std::int16_t hostValue = 0;
    std::string location; // empty: none
    std::vector<PartSection> sections;
    hostapi::LibPartDetails details;
    double a = 1.0;
    double b = 1.0;
    std::vector<PartParameter> parameters;
    // The stand-in behaviour its placed elements run at 'RPAS' (LibraryParts::namedBehaviour); empty: none.
    std::string behaviour;
    // The body rule that models its placed elements (standin/BodyRules.h: namedBodyRule); empty: none.
    std::string body;

    const PartSection* section(std::uint32_t code) const;
    void setText(std::uint32_t code, const std::string& text);
};

// One step of a parameter exchange as the host saw it.
struct ExchangeStep {
    std::string code; // "OPAR", "CHGP", "GPAR", "CPAR"
    std::string name;
    std::int32_t ind1 = 0;
    std::int32_t ind2 = 0;
    double real = 0.0;
};

// Takes the exchange's parameters and the names changed so far and sets new values.
using ParameterBehaviour =
    std::function<void(std::vector<PartParameter>& parameters, const std::vector<std::string>& changed)>;

// A behaviour's run for a placed element ('RPAS'): the element's position in and, when the behaviour
// sets one, the element's plan box out, which 'CABO' then answers.
struct PlacedElementRun {
    hostapi::Coord position;
    std::optional<hostapi::Box> planBox;
};
using PlacedBehaviour = std::function<void(std::vector<PartParameter>& parameters, PlacedElementRun& run)>;

// A stand-in behaviour by name, in place of a part's scripts: what it does at 'RPAS' for a placed
// element, at 'GPAR' in a placed element's exchange (the names changed so far and the element's
// position), the plan box 'CABO' answers for a placed element from its parameters and position, and the
// rectangles (plan boxes) a view's drawing shows of it. Any of them may be empty.
struct NamedBehaviour {
    PlacedBehaviour placed;
    std::function<void(std::vector<PartParameter>& parameters, const std::vector<std::string>& changed,
                       const hostapi::Coord& position)>
        exchange;
    std::function<std::optional<hostapi::Box>(const std::vector<PartParameter>& parameters,
                                              const hostapi::Coord& position)>
        box;
    std::function<std::vector<hostapi::Box>(const std::vector<PartParameter>& parameters,
                                            const hostapi::Coord& position)>
        outlines;
    explicit operator bool() const { return placed || exchange || box || outlines; }
};

struct LibraryFolder {
    std::string location;
    bool readOnly = false; // parts located in it can be neither stored nor changed
};

// The name of the project's embedded library folder, which project files use for it.
inline constexpr const char* kEmbeddedLibraryName = "Embedded Library";

// The project's embedded library: a writable folder of the project's own, made on first use in a
// folder of this host under the stand-in's temporary root and removed with it.
class EmbeddedLibrary {
public:
    EmbeddedLibrary() = default;
    EmbeddedLibrary(const EmbeddedLibrary&) = delete;
    EmbeddedLibrary& operator=(const EmbeddedLibrary&) = delete;
    EmbeddedLibrary(EmbeddedLibrary&& other) noexcept;
    EmbeddedLibrary& operator=(EmbeddedLibrary&& other) noexcept;
    ~EmbeddedLibrary();
    // Its location, ending with "/"; the folder is made when first asked for.
    const std::string& location();
    // Its location once made; empty before.
    const std::string& madeLocation() const { return location_; }

private:
    void remove();
    std::string location_;
    std::string owned_; // the host's folder holding it, removed with it
};

class LibraryParts {
public:
    // The part's index (from 1).
    std::int32_t addPart(StoredPart part);
    StoredPart* part(std::int32_t index);
    std::int32_t count() const { return std::int32_t(parts_.size()); }
    // Declares family descent beyond the parts' own parent identifiers.
    void addFamily(const std::string& family, const std::string& parent);
    bool descends(const std::string& family, const std::string& ancestor) const;
    // A behaviour runs at 'GPAR' for a part of that document name or family identifier, and for every
    // part descending from that family.
    void setBehaviour(const std::string& nameOrFamily, ParameterBehaviour behaviour);
    // A behaviour that runs at 'RPAS' for placed elements of a part of that document name or family (or
    // descending from it).
    void setPlacedBehaviour(const std::string& nameOrFamily, PlacedBehaviour behaviour);
    // 'RPAS' of a placed element of the part: its placed behaviour, else the named one (its record's or
    // its nearest ancestor's), else its 'GPAR' behaviour with no names changed, on the element's
    // parameters; false when it has none.
    bool runForPlaced(std::int32_t partIndex, std::vector<PartParameter>& parameters, PlacedElementRun& run);
    // 'GPAR': the part's registered behaviour, else, in a placed element's exchange, the exchange of its
    // named behaviour; false when it has none.
    bool runExchange(std::int32_t partIndex, std::vector<PartParameter>& parameters,
                     const std::vector<std::string>& changed, const hostapi::Coord* placedAt);
    // The named behaviour of the part: its record's, else that of the nearest ancestor family's part
    // that names one; empty when none.
    NamedBehaviour inheritedBehaviour(std::int32_t partIndex) const;
    // The stand-in's behaviours by the names project files and part texts give them
    // (standin/PartBehaviours.cpp: "keynoteSchedule", "scheduleObject", "pageLayout"); empty for any other
    // name.
    static NamedBehaviour namedBehaviour(const std::string& name);

    // The project's library folders as the user set them; 'GLIB' lists them and then the embedded library.
    std::vector<LibraryFolder>& folders() { return folders_; }
    // A location inside a read-only library folder or among the add-ons' built-in parts.
    bool isReadOnlyLocation(const std::string& location) const;
    // The selected position among folders(); -1 selects the embedded library.
    std::int32_t& selectedFolder() { return selected_; }
    // The location of the project's embedded library (made on first use), ending with "/".
    const std::string& embeddedFolder() { return embedded_.location(); }
    const std::vector<ExchangeStep>& exchange() const { return exchange_; }
    std::int32_t overwriteSwitch() const { return overwrite_; }
    // 'OWLP' values in the order they were set.
    const std::vector<std::int32_t>& overwriteHistory() const { return overwriteHistory_; }
    int foldersChanged() const { return foldersChanged_; }

    // The host's own serialised parameter section ('PARD') and its reading back; reading refuses
    // anything that is not a whole section.
    static std::vector<std::uint8_t> encodeParameters(const std::vector<PartParameter>& parameters, double a, double b);
    static bool decodeParameters(const std::uint8_t* bytes, std::size_t size, std::vector<PartParameter>& out,
                                 double& a, double& b);

    // Parameter handles of the host's memory: made from parameters, read back, freed with their value
    // handles.
    static char** makeParameterHandle(Memory& memory, const std::vector<PartParameter>& parameters);
    static std::vector<PartParameter> readParameterHandle(Memory& memory, char** handle);
    static void freeParameterHandle(Memory& memory, char** handle);

    // The text form of an add-on's built-in part (its FILE resource): lines "name:", "type:",
    // "family:", "parent:", "behaviour:" (a named behaviour), "script:" (a script section's code: the
    // script is empty) and one "parameter:" line per parameter in order, "#" comments and blank
    // lines. A parameter line is its name, its type name as the runner's project files give it, then
    // "value" and one cell, or "rows" and one bracketed list of cells per row; titles and separators
    // take no value. A cell is a number or a double-quoted text (\" and \\ escaped). False with the
    // line's number and the reason in error; the part is then incomplete.
    static bool readPartText(const std::string& text, StoredPart& part, std::string& error);

    void reset();
    void install(Host& host);

private:
    friend struct LibraryRequests;
    // The parent family of a family: declared with addFamily, else a part's of that own family.
    std::string parentOf(const std::string& family) const;
    // The keys a part's registered behaviours are found by: its document name and own family, then its
    // ancestors' families, nearest first.
    std::vector<std::string> behaviourKeys(const StoredPart& part) const;
    std::vector<StoredPart> parts_;
    std::map<std::string, std::string> families_;
    std::map<std::string, ParameterBehaviour> behaviours_;
    std::map<std::string, PlacedBehaviour> placedBehaviours_;
    // The folders 'SLIB' and 'LLIB' give, without the embedded library; a location listed before keeps its
    // read-only flag.
    void takeFolders(std::vector<LibraryFolder> given);
    std::vector<LibraryFolder> folders_;
    std::int32_t selected_ = -1;
    EmbeddedLibrary embedded_;
    int familiesMade_ = 0;
    bool creatingOverwrites_ = false; // the overwrite switch when the part being created began
    std::vector<ExchangeStep> exchange_;
    std::int32_t overwrite_ = 0;
    std::vector<std::int32_t> overwriteHistory_;
    int foldersChanged_ = 0;
    // The exchange open since 'OPAR'.
    bool exchangeOpen_ = false;
    std::int32_t exchangePart_ = 0;
    bool exchangePlaced_ = false; // a placed element's exchange, at exchangePosition_
    hostapi::Coord exchangePosition_;
    std::vector<PartParameter> exchangeParameters_;
    std::vector<std::string> changed_;
    // The part being created between 'LPCR' and 'LPSV'.
    std::optional<StoredPart> creating_;
};

} // namespace standin
