#pragma once
// ParameterMemo: the memo part that holds a library part's or placed element's parameters as a
// ParameterList (host memo mask 4). Its lookups and changes load the memo first; getCount does not
// (callers use getParameterCount). ComponentParameterMemo adds what every library-part owner has: the
// sizes "A", "B" and "zzyzx", the part's default sizes, and the host's parameter-change exchange.
#include <cstdint>
#include <vector>

#include "elements/Memo.h"
#include "hostapi/LibraryParts.h"
#include "libraryparts/ComponentLink.h"
#include "libraryparts/ParameterLink.h"
#include "libraryparts/ParameterList.h"

namespace kestrova {

class ElementMemoStore;

class ParameterMemo : public Memo, public ParameterList {
public:
    static constexpr std::uint64_t Mask = 4;

    ParameterMemo() = default;
    ParameterMemo(const ParameterMemo& other);
    ParameterMemo& operator=(const ParameterMemo& other);
    ~ParameterMemo() override = default;

    // Memo side (the parameter list's own merge stays callable beside it).
    using ParameterList::mergeChanges;
    void mergeChanges(const Memo& edited, const Memo& unedited) override;
    bool isValid() const override { return true; }
    bool writeTo(MemoStore& store) override;
    bool readFrom(MemoStore& store) override;
    virtual std::uint64_t getParameterCount();
    virtual ParameterList& getParameters();
    virtual const ParameterList& getParameters() const;
    virtual void setParameters(const ParameterList& list);
    // The other memo's values by name; with skipSizes "A", "B" and "ZZYZX" keep theirs.
    virtual void assignValues(ParameterMemo* other, bool skipSizes, bool allowRowChange, bool allowColumnChange);
    virtual void assignValuesFromList(const ParameterList& list, bool skipSizes, bool allowRowChange,
                                      bool allowColumnChange);
    virtual void copyParameter(ParameterMemo* other, const String& name, std::uint64_t rows,
                               std::uint64_t columnSelector);
    void resetValues() override;
    void clearValues() override;
    virtual std::uint64_t getMemoMask() const { return Mask; }

    // ParameterList side: each loads first.
    std::uint64_t findIndex(const String& name) const override;
    std::uint64_t findIndex(const ParameterName& name) const override;
    const Parameter* getParameter(std::uint64_t position) const override;
    Parameter* getParameter(std::uint64_t position) override;
    Parameter* findParameter(const String& name) override;
    const Parameter* findParameter(const String& name) const override;
    using ParameterList::findParameter;
    Setting* makeSetting(const String& name, std::uint64_t row, std::uint64_t column) override;
    void removeParameter(std::uint64_t position) override;
    void clear() override;
    void setParameter(Parameter* parameter, std::uint64_t position) override;
    void insertParameter(Parameter* parameter, std::uint64_t position) override;
    void addParameter(Parameter* parameter) override;
    bool setValue(const Setting& value, const String& name, std::uint64_t row, std::uint64_t column) override;

    // Clears the values, reads the memo from the store and, on success, gives the target this list.
    bool readInto(ParameterList& target, MemoStore& store);
    // The same, ending with the target taking the values by name.
    bool readAndAssign(ParameterList& target, MemoStore& store, bool skipSizes, bool allowRowChange,
                       bool allowColumnChange);

protected:
    // Loads unless a read is already under way (reading the handle goes through the list's own edits).
    void ensureLoaded() const;
    bool reading = false;
};

class ComponentParameterMemo : public ParameterMemo {
public:
    ComponentParameterMemo() = default;
    ComponentParameterMemo(const ComponentParameterMemo&) = default;
    ComponentParameterMemo& operator=(const ComponentParameterMemo&) = default;
    ~ComponentParameterMemo() override = default;

    void mergeChanges(const Memo& edited, const Memo& unedited) override;
    void assignValues(ParameterMemo* other, bool skipSizes, bool allowRowChange, bool allowColumnChange) override;

    // The part's default sizes, read once from the host; 0.0 when the owner's link has no library.
    virtual double getDefaultA();
    virtual double getDefaultB();
    // The length parameters "A", "B", "zzyzx"; 0.0 when there is none.
    virtual double getA();
    virtual double getB();
    virtual double getZzyzx();
    virtual ComponentLink getComponentLink() const = 0;
    // Brings the owner into the host before an exchange.
    virtual bool prepareOwner() = 0;
    virtual void setDefaultA(double value) { defaultA = value; }
    virtual void setDefaultB(double value) { defaultB = value; }
    // Nothing when there is no length parameter of that name.
    virtual void setA(double value);
    virtual void setB(double value);
    virtual void setZzyzx(double value);
    virtual bool applyParameter(const ParameterLink& link, bool byIndex, bool prepare);
    // Sends every cell the links name to the host ('OPAR', 'CHGP' per cell, 'GPAR', 'CPAR') and takes
    // back the recalculated values; true only when every request succeeded.
    virtual bool applyParameters(const std::vector<ParameterLink>& links, bool byIndex, bool prepare);
    virtual void refreshParameters(bool reread, bool apply, bool fromDefaults);
    virtual void fillParameterOwner(hostapi::ParameterOwner& owner, bool& byIndex) = 0;

    // Reads the defaults (A, B, and the parameter handle into the store); the loaded flag.
    bool loadDefaults(MemoStore& store, bool onlyWhenMissing);
    bool areDefaultsLoaded() const { return defaultsLoaded; }

protected:
    double lengthValue(const char* name);
    void setLengthValue(const char* name, double value);
    // Reads A, B and the default parameters into the store; true on success.
    bool readDefaults(MemoStore& store);

    double defaultA = 1.0;
    double defaultB = 1.0;
    bool defaultsLoaded = false;
};

} // namespace kestrova
