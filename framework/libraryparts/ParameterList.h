#pragma once
// ParameterList: the ordered parameters of one library part, placed element or inter-add-on command.
// It owns its parameters (never null), finds them by name with letter case folded, reads and writes
// them as a whole to a library part's parameter handle and to a host command-parameter list, and does
// the list-wide edits: copying values by name, copying one parameter and the three-way merge of an
// edited list. The operations are virtual so that a memo can load itself first; positions are
// 0-based, NoPosition (0xFFFFFFFF) when a lookup fails and Every for every row or column.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Src/Environment/String.h"
#include "hostapi/Requests.h"
#include "libraryparts/ParameterLink.h"
#include "libraryparts/TypedParameters.h"
#include "shipping/Vector.h"

namespace kestrova {

class Setting;

// A parameter name folded and hashed once, for a name looked up again and again (a fixed name asked of
// every element read). It keeps its bytes in memory of its own, not in a String, so that it may be a
// static that outlives the host. Found exactly as findIndex finds the name as a String.
class ParameterName {
public:
    explicit ParameterName(std::string_view name);
    const std::string& getName() const { return name_; }

private:
    friend class ParameterList;
    std::string name_, folded_; // folded_ only for an ASCII name; other names are looked up as Strings
    std::uint64_t hash_ = 0;
    bool ascii_ = false;
};

// The folded names of a parameter list, in list order, one object for every list whose names fold to the
// same bytes while any of them holds it: two lists of one layout have equal names position by position,
// so what was found in one holds for the other without reading a name again. Only lists whose names are
// all well-formed have one.
class ParameterNameLayout : public std::enable_shared_from_this<ParameterNameLayout> {
public:
    ParameterNameLayout(const ParameterNameLayout&) = delete;
    ParameterNameLayout& operator=(const ParameterNameLayout&) = delete;
    ~ParameterNameLayout();

    std::uint64_t getCount() const { return ends_.size(); }
    std::string_view getFoldedName(std::uint64_t position) const;
    // Whether no position before this one has the same folded name.
    bool isFirstOfItsName(std::uint64_t position) const { return firsts_[std::size_t(position)]; }
    // The first position of the folded name, NoPosition (0xFFFFFFFF) when there is none: where findIndex
    // finds a well-formed name in a list of this layout.
    std::uint64_t findIndex(std::string_view folded) const;

private:
    friend class ParameterList;
    ParameterNameLayout() = default;

    std::string bytes_;               // the names one after the other
    std::vector<std::uint32_t> ends_; // where each name ends in bytes_
    std::vector<bool> firsts_;
    std::uint64_t digest_ = 0; // of the names' hashes: where the layout is filed among those shared
};

// An owning vector of parameters whose clone clones every parameter.
class ParameterVector : public Vector<Parameter> {
public:
    ParameterVector() = default;
    explicit ParameterVector(std::size_t capacity) : Vector<Parameter>(capacity) {}
    virtual ParameterVector* clone() const { return new ParameterVector(*this); }
};

class ParameterList {
public:
    static constexpr std::uint64_t NoPosition = 0xFFFFFFFF;
    static constexpr std::uint64_t Every = 0xFFFFFFFF;

    explicit ParameterList(std::uint64_t capacity = 0);
    ParameterList(const ParameterList& other);
    ParameterList& operator=(const ParameterList& other);
    // Hands its storage to the next list read from a handle on this thread.
    virtual ~ParameterList();

    virtual std::uint64_t getCount() const;
    virtual std::uint64_t findIndex(const String& name) const;
    virtual std::uint64_t findIndex(const ParameterName& name) const;
    virtual const Parameter* getParameter(std::uint64_t position) const;
    virtual Parameter* getParameter(std::uint64_t position);
    virtual Parameter* findParameter(const String& name);
    virtual const Parameter* findParameter(const String& name) const;
    Parameter* findParameter(const ParameterName& name) { return getParameter(findIndex(name)); }
    const Parameter* findParameter(const ParameterName& name) const { return getParameter(findIndex(name)); }
    // The named parameter's setting of the cell (the caller owns it), or null.
    virtual Setting* makeSetting(const String& name, std::uint64_t row, std::uint64_t column);
    virtual void removeParameter(std::uint64_t position);
    virtual void clear();
    // The list takes ownership; a position at or past the end appends.
    virtual void setParameter(Parameter* parameter, std::uint64_t position);
    virtual void insertParameter(Parameter* parameter, std::uint64_t position);
    virtual void addParameter(Parameter* parameter);
    virtual bool setValue(const Setting& value, const String& name, std::uint64_t row, std::uint64_t column);
    // The other list's parameter of that name into this one's: whole (rows Every) or row by row; nothing
    // unless both exist and both flags are set, and nothing past the dimensions for a column selector.
    virtual void copyParameterFrom(ParameterList& other, const String& name, std::uint64_t rows,
                                   std::uint64_t columnSelector, bool allowRowChange, bool allowColumnChange);
    // Values by name from the other list; with skipSizeParameters "A", "B" and "ZZYZX" stay.
    virtual void copyValuesFrom(const ParameterList& other, bool skipSizeParameters, bool allowRowChange,
                                bool allowColumnChange);
    virtual void resetValues();
    virtual void clearValues();
    // Brings the user's changes (edited against unedited) into this list: removed parameters go,
    // added ones are appended, the others merge cell by cell.
    virtual void mergeChanges(const ParameterList& edited, const ParameterList& unedited);

    // The layout of the list's names as it now is, shared with every list of the same folded names; null
    // when a name is not well-formed (its lookup compares it as a String). A parameter whose name was
    // folded before is not read again, and a list whose names stay as they were keeps its layout.
    const std::shared_ptr<const ParameterNameLayout>& getNameLayout() const;

    // The parameter slots as they now stand and their count (a slot whose parameter waits to be made
    // holds null), for a reader that fetches ahead what it will read of many lists (the processor's
    // prefetch): nothing is loaded, made or changed.
    const Parameter* const* peekSlots(std::uint64_t& count) const {
        count = parameters.size();
        return parameters.data();
    }

    // std::out_of_range for a position at or past the end.
    const Parameter& at(std::uint64_t position) const;
    Parameter& at(std::uint64_t position);
    // By the link's name, else by its index used as the list position (0: none).
    const Parameter* findParameter(const ParameterLink& link) const;
    Parameter* findParameter(const ParameterLink& link);

    // Replaces the list with the records of a parameter handle; false (and an empty list) when a record
    // has a type code the list cannot hold.
    bool readFromHandle(char** handle);
    // As readFromHandle, with the same answer and, on first use, the same parameters: a single-valued
    // record with an ASCII name is kept in a compact copy and made into its parameter only when a
    // position lookup reaches it (a name lookup compares the kept name) or an operation needs them all.
    // For a reader that asks a few parameters of a long list.
    bool readFromHandleOnDemand(char** handle);
    // The record the parameter at the position still waits to be made from, into a new record: false
    // (nothing read) when it is made or there is none. A reader of one value takes it from there without
    // making the parameter.
    bool readWaitingRecord(std::uint64_t position, hostapi::ParameterRecord& record) const;
    // What readWaitingRecord would give of the value alone, without filling a whole record: the type
    // code, the kind and the value's bytes as kept (a real's eight, or a text's units before its first
    // 0 unit), valid until the list changes.
    struct WaitingValue {
        std::int32_t typeID = 0;
        std::int16_t kind = 0;
        const unsigned char* bytes = nullptr;
        std::size_t size = 0;
    };
    bool readWaitingValue(std::uint64_t position, WaitingValue& value) const;
    // As readFromHandle, keeping only the records found under those names (letter case folded; no names:
    // every record), for a reader that asks a few parameters of many parts. Found by name, they are the
    // parameters the whole list would give.
    bool readFromHandle(char** handle, const std::vector<const ParameterName*>& only);
    // A new parameter handle holding every parameter's record; false (and a null handle) when one cannot
    // write its record. Free it with freeParameterHandle.
    bool writeToHandle(char*** handle) const;
    // Replaces the list with a host command-parameter list, read from its last record to its first.
    bool readCommandParameters(hostapi::ParamList* list);
    // Appends the parameters (into a new host list with create), then "command_id" and
    // "command_version" when the command id is not 0. On a failure after the list was made it is
    // freed and the handle set to null.
    bool writeCommandParameters(hostapi::ParamList*& list, bool create, std::uint32_t commandId,
                                std::int32_t commandVersion) const;

protected:
    // Changed only through the operations above, each of which moves Parameter::changeEpoch on (the
    // name lookup's keys are taken again only then). A position whose record still waits to be made
    // (readFromHandleOnDemand) holds null.
    ParameterVector parameters;

private:
    // Every parameter, each waiting one made first.
    ParameterVector& made() const {
        if (waitingCount != 0)
            makeAllWaiting();
        return const_cast<ParameterVector&>(parameters);
    }
    // Makes the parameter of a waiting position and puts it there. Making it is no change: the list
    // holds what it held, and Parameter::changeEpoch stays.
    Parameter* makeWaiting(std::size_t position) const;
    void makeAllWaiting() const;
    void dropWaiting() const;
    // The kept records: first, for each position, 1 + the offset of its record in these bytes (0: made),
    // then the records.
    mutable std::vector<unsigned char> waitingBytes;
    mutable std::size_t waitingCount = 0;

    // What the name lookup keeps of each parameter's folded name, position by position: the parameter it
    // was taken from and its name serial, the name's hash and byte count. Taken again for a position
    // that holds another parameter or a renamed one.
    struct NameKey {
        const Parameter* parameter = nullptr;
        std::uint64_t serial = 0;
        std::uint64_t hash = 0;
        std::uint32_t bytes = 0;
        bool wellFormed = false;
        bool ascii = false; // hashed from the name itself: its folded text is its bytes in lower case
    };
    static NameKey keyOf(const Parameter& parameter);
    // Brings nameKeys up to the list as it is (nameLayout then waits for getNameLayout).
    void refreshNameKeys() const;
    // Takes the keys and layout of a list this one was just copied from (its parameters' clones bear the
    // same names), bringing the other's up to date first: a list copied again and again keys its
    // names once.
    void carryNameKeys(const ParameterList& other);
    // The shared layout of the names as nameKeys hold them (all well-formed).
    std::shared_ptr<const ParameterNameLayout> shareNameLayout() const;
    // Whether a record of that name can be found under one of the names.
    static bool mayBeFoundAs(const char (&field)[hostapi::ParameterNameBytes],
                             const std::vector<const ParameterName*>& only);
    // The position of the first parameter whose folded name is these bytes (wellFormed: as foldName
    // tells of them; wanted: the same bytes as a String, made when a name must be compared as one).
    std::uint64_t findFolded(const char* bytes, std::uint32_t count, std::uint64_t hash, bool wellFormed,
                             const String* wanted) const;
    mutable std::vector<NameKey> nameKeys;
    mutable std::shared_ptr<const ParameterNameLayout> nameLayout;
    mutable bool nameLayoutStale = false;                     // the keys changed since the layout was found
    mutable std::uint64_t nameKeysChange = ~std::uint64_t(0); // Parameter::changeEpoch when taken
};

} // namespace kestrova
