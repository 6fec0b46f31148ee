/*
 * Puts a load in front of the parameter list's lookups and edits, and moves the list between the
 * memo store, the host and other lists. The flag reading steers this: ensureLoaded does nothing
 * while it is set, so a method can replace or edit the list through virtual operations without
 * setting off another load. Methods that need both therefore load first and raise the flag
 * afterwards. The component half adds default sizes fetched on demand and the host's parameter
 * exchange, which opens, changes, fetches and closes in that order.
 */
#include "libraryparts/ParameterMemo.h"

#include <cmath>

#include "Src/Environment/HostRequests.h"
#include "elements/ElementMemoStore.h"
#include "elements/ParameterHandle.h"
#include "libraryparts/Library.h"

namespace kestrova {

namespace {

// Sets the flag for the life of the scope and puts its old value back.
class Guard {
public:
    explicit Guard(bool& flag) : flag(flag), old(flag) { flag = true; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    // Putting the old value back, not false, lets guards nest: one ending inside another leaves
    // the flag true. It also runs when an exception leaves the scope.
    ~Guard() { flag = old; }

private:
    bool& flag;
    bool old;
};

} // namespace

// ---- ParameterMemo ----

ParameterMemo::ParameterMemo(const ParameterMemo& other) : Memo(other), ParameterList(other) {}

// The flag reading is not copied from the other memo; it describes work under way on this object
// only.
ParameterMemo& ParameterMemo::operator=(const ParameterMemo& other) {
    if (this != &other) {
        Memo::operator=(other);
        Guard g(reading);
        ParameterList::operator=(other);
    }
    return *this;
}

// Const so that const lookups can load too, hence the cast. The result of load is not passed on:
// callers go on with whatever the list then holds.
void ParameterMemo::ensureLoaded() const {
    if (!reading) {
        auto* self = const_cast<ParameterMemo*>(this);
        Guard g(self->reading);
        self->load(getMemoMask());
    }
}

// Both memos must hold parameters; if either cast gives null, this list stays as it is.
void ParameterMemo::mergeChanges(const Memo& edited, const Memo& unedited) {
    const auto* e = dynamic_cast<const ParameterMemo*>(&edited);
    const auto* u = dynamic_cast<const ParameterMemo*>(&unedited);
    if (e && u)
        ParameterList::mergeChanges(*e, *u);
}

bool ParameterMemo::writeTo(MemoStore& store) {
    ensureLoaded();
    // An empty list counts as success and leaves the store's handle untouched.
    if (ParameterList::getCount() == 0)
        return true;
    char*** target = store.targetParameters();
    freeParameterHandle(target);
    ParameterList::writeToHandle(target);
    // writeToHandle leaves a null handle when a record cannot be written, so this test stands in
    // for its result.
    return *target != nullptr;
}

[[gnu::hot]] bool ParameterMemo::readFrom(MemoStore& store) {
    // Cleared first, so that a failed read leaves the memo marked as not loaded.
    loaded = false;
    Guard g(reading);
    // An element read is often asked a few of its parameters: the others are made only when needed.
    if (!ParameterList::readFromHandleOnDemand(store.getParameters()))
        return false;
    loaded = true;
    return true;
}

std::uint64_t ParameterMemo::getParameterCount() {
    ensureLoaded();
    return ParameterList::getCount();
}

// The returned list is the memo itself, so edits through it change the memo. It is loaded here
// because getCount on the reference would not load.
ParameterList& ParameterMemo::getParameters() {
    ensureLoaded();
    return *this;
}

const ParameterList& ParameterMemo::getParameters() const {
    ensureLoaded();
    return *this;
}

void ParameterMemo::setParameters(const ParameterList& list) {
    if (&list == this)
        return;
    // No load first, since the whole content is replaced.
    Guard g(reading);
    ParameterList::operator=(list);
}

void ParameterMemo::assignValues(ParameterMemo* other, bool skipSizes, bool allowRowChange, bool allowColumnChange) {
    ensureLoaded();
    if (other)
        assignValuesFromList(other->getParameters(), skipSizes, allowRowChange, allowColumnChange);
}

void ParameterMemo::assignValuesFromList(const ParameterList& list, bool skipSizes, bool allowRowChange,
                                         bool allowColumnChange) {
    // Must come before the guard; with the flag already set it would do nothing and the values
    // would go into an unloaded list.
    ensureLoaded();
    Guard g(reading);
    ParameterList::copyValuesFrom(list, skipSizes, allowRowChange, allowColumnChange);
}

void ParameterMemo::copyParameter(ParameterMemo* other, const String& name, std::uint64_t rows,
                                  std::uint64_t columnSelector) {
    ensureLoaded();
    if (!other)
        return;
    // The guard below covers this memo's flag only, so the other one is loaded by its own call.
    other->ensureLoaded();
    Guard g(reading);
    ParameterList::copyParameterFrom(*other, name, rows, columnSelector, true, true);
}

void ParameterMemo::resetValues() {
    ensureLoaded();
    ParameterList::resetValues();
}

void ParameterMemo::clearValues() {
    ensureLoaded();
    ParameterList::clearValues();
}

// Here and in the overrides below, the ParameterList:: prefix picks the list's own version;
// without it the override would call itself without end.
std::uint64_t ParameterMemo::findIndex(const String& name) const {
    ensureLoaded();
    return ParameterList::findIndex(name);
}

[[gnu::hot]] std::uint64_t ParameterMemo::findIndex(const ParameterName& name) const {
    ensureLoaded();
    return ParameterList::findIndex(name);
}

[[gnu::hot]] const Parameter* ParameterMemo::getParameter(std::uint64_t position) const {
    ensureLoaded();
    return ParameterList::getParameter(position);
}

[[gnu::hot]] Parameter* ParameterMemo::getParameter(std::uint64_t position) {
    ensureLoaded();
    return ParameterList::getParameter(position);
}

Parameter* ParameterMemo::findParameter(const String& name) {
    ensureLoaded();
    return ParameterList::findParameter(name);
}

const Parameter* ParameterMemo::findParameter(const String& name) const {
    ensureLoaded();
    return ParameterList::findParameter(name);
}

Setting* ParameterMemo::makeSetting(const String& name, std::uint64_t row, std::uint64_t column) {
    ensureLoaded();
    return ParameterList::makeSetting(name, row, column);
}

void ParameterMemo::removeParameter(std::uint64_t position) {
    ensureLoaded();
    ParameterList::removeParameter(position);
}

[[gnu::hot]] void ParameterMemo::clear() {
    ensureLoaded();
    ParameterList::clear();
}

void ParameterMemo::setParameter(Parameter* parameter, std::uint64_t position) {
    ensureLoaded();
    ParameterList::setParameter(parameter, position);
}

void ParameterMemo::insertParameter(Parameter* parameter, std::uint64_t position) {
    ensureLoaded();
    ParameterList::insertParameter(parameter, position);
}

void ParameterMemo::addParameter(Parameter* parameter) {
    ensureLoaded();
    ParameterList::addParameter(parameter);
}

bool ParameterMemo::setValue(const Setting& value, const String& name, std::uint64_t row, std::uint64_t column) {
    ensureLoaded();
    return ParameterList::setValue(value, name, row, column);
}

// On failure the target keeps what it had, while this memo's list has already been given up.
bool ParameterMemo::readInto(ParameterList& target, MemoStore& store) {
    ensureLoaded();
    ParameterList::clearValues();
    if (!readFrom(store))
        return false;
    target = static_cast<const ParameterList&>(*this);
    return true;
}

bool ParameterMemo::readAndAssign(ParameterList& target, MemoStore& store, bool skipSizes, bool allowRowChange,
                                  bool allowColumnChange) {
    ensureLoaded();
    ParameterList::clearValues();
    if (!readFrom(store))
        return false;
    target.copyValuesFrom(*this, skipSizes, allowRowChange, allowColumnChange);
    return true;
}

// ---- ComponentParameterMemo ----

void ComponentParameterMemo::mergeChanges(const Memo& edited, const Memo& unedited) {
    const auto* e = dynamic_cast<const ComponentParameterMemo*>(&edited);
    const auto* u = dynamic_cast<const ComponentParameterMemo*>(&unedited);
    if (e && u) {
        // A default is taken over only where the edit changed it, and NaN on either side counts as
        // a change. With 1.0 unedited and 2.0 edited, a 3.0 here becomes 2.0; with 1.0 in both it
        // stays 3.0.
        auto differs = [](double a, double b) { return a != b || std::isnan(a) || std::isnan(b); };
        if (differs(e->defaultB, u->defaultB))
            defaultB = e->defaultB;
        if (differs(e->defaultA, u->defaultA))
            defaultA = e->defaultA;
    }
    ParameterMemo::mergeChanges(edited, unedited);
}

void ComponentParameterMemo::assignValues(ParameterMemo* other, bool skipSizes, bool allowRowChange,
                                          bool allowColumnChange) {
    ParameterMemo::assignValues(other, skipSizes, allowRowChange, allowColumnChange);
    auto* o = dynamic_cast<ComponentParameterMemo*>(other);
    if (!skipSizes && o) {
        setA(o->getA());
        setB(o->getB());
        setZzyzx(o->getZzyzx());
    }
}

// Fills the defaults and the store, not this memo's list; readFrom on the same store does that.
bool ComponentParameterMemo::readDefaults(MemoStore& store) {
    const ComponentLink link = getComponentLink();
    std::int32_t count = 0;
    double a = defaultA, b = defaultB;
    char** params = Library::getParameters(link.library, link, count, a, b);
    // Written back before the null check, so the defaults take what the call left in a and b even
    // when no handle came back.
    defaultA = a;
    defaultB = b;
    if (!params)
        return false;
    char*** target = store.targetParameters();
    // The store's old handle is freed before its slot takes over the new one.
    freeParameterHandle(target);
    *target = params;
    return true;
}

// One successful read serves both sizes, so getDefaultB then asks the host nothing. After a failed
// read the flag stays false and the next call tries again. The local store only receives the
// handle that comes along.
double ComponentParameterMemo::getDefaultA() {
    if (!defaultsLoaded) {
        if (!getComponentLink().library)
            return 0.0;
        ElementMemoStore store;
        defaultsLoaded = readDefaults(store);
    }
    return defaultA;
}

double ComponentParameterMemo::getDefaultB() {
    if (!defaultsLoaded) {
        if (!getComponentLink().library)
            return 0.0;
        ElementMemoStore store;
        defaultsLoaded = readDefaults(store);
    }
    return defaultB;
}

// True means the defaults were loaded at some time, not that this call filled the store: with
// onlyWhenMissing and the flag set, the store is left alone.
bool ComponentParameterMemo::loadDefaults(MemoStore& store, bool onlyWhenMissing) {
    if ((defaultsLoaded && onlyWhenMissing) || !getComponentLink().library)
        return defaultsLoaded;
    if (readDefaults(store))
        defaultsLoaded = true;
    return defaultsLoaded;
}

// A parameter of that name but another type fails the cast and reads as 0.0, as does one with no
// rows.
double ComponentParameterMemo::lengthValue(const char* name) {
    auto* p = dynamic_cast<LengthParameter*>(findParameter(String(name)));
    return p && p->getDim1() > 0 ? p->getValue(0, 0) : 0.0;
}

void ComponentParameterMemo::setLengthValue(const char* name, double value) {
    if (auto* p = dynamic_cast<LengthParameter*>(findParameter(String(name))); p && p->getDim1() > 0)
        p->assignValue(value, 0, 0);
}

double ComponentParameterMemo::getA() {
    return lengthValue("A");
}
double ComponentParameterMemo::getB() {
    return lengthValue("B");
}
double ComponentParameterMemo::getZzyzx() {
    return lengthValue("zzyzx");
}
void ComponentParameterMemo::setA(double value) {
    setLengthValue("A", value);
}
void ComponentParameterMemo::setB(double value) {
    setLengthValue("B", value);
}
void ComponentParameterMemo::setZzyzx(double value) {
    setLengthValue("zzyzx", value);
}

// Runs a whole open-to-close exchange for the one link; several links are better sent in one
// applyParameters call.
bool ComponentParameterMemo::applyParameter(const ParameterLink& link, bool byIndex, bool prepare) {
    return applyParameters(std::vector<ParameterLink>{link}, byIndex, prepare);
}

bool ComponentParameterMemo::applyParameters(const std::vector<ParameterLink>& links, bool byIndex, bool prepare) {
    if (links.empty())
        return true;
    ensureLoaded();
    hostapi::ParameterOwner owner;
    // May change byIndex, which it takes by reference, so it has to run before the test below.
    fillParameterOwner(owner, byIndex);
    if (byIndex && prepare)
        prepareOwner();
    // When opening fails there is nothing to close. Past this point both the normal path and the
    // catch block send CloseParameters.
    if (host::goodies(hostapi::code::OpenParameters, &owner) != hostapi::err::NoError)
        return false;
    bool ok = true;
    try {
        for (const ParameterLink& link : links) {
            Parameter* p = ParameterList::findParameter(link);
            // A link that finds no parameter is passed over and does not make the result false.
            if (!p)
                continue;
            const std::uint64_t rows = p->getDim1(), columns = p->getDim2();
            // Either class's Every selects all rows or columns. For a parameter of 4 rows and 3
            // columns, row 2 with every column sends (2,0), (2,1) and (2,2); row 5 sends nothing
            // and is no failure.
            const bool everyRow = link.row == ParameterLink::Every || link.row == ParameterList::Every;
            const bool everyColumn = link.column == ParameterLink::Every || link.column == ParameterList::Every;
            const std::uint64_t rowFrom = everyRow ? 0 : link.row, rowTo = everyRow ? rows : link.row + 1;
            const std::uint64_t colFrom = everyColumn ? 0 : link.column,
                                colTo = everyColumn ? columns : link.column + 1;
            for (std::uint64_t r = rowFrom; r < rowTo && r < rows; ++r)
                for (std::uint64_t c = colFrom; c < colTo && c < columns; ++c) {
                    hostapi::ParameterChange change;
                    // A failed cell turns the result false, but the remaining cells are still
                    // sent.
                    if (!p->writeChangeRecord(change, r, c) ||
                        host::goodies(hostapi::code::ChangeParameter, &change) != hostapi::err::NoError)
                        ok = false;
                }
        }
        // Fetched even after a failed cell, so the list takes the values the host now holds.
        char** recalculated = nullptr;
        if (host::goodies(hostapi::code::GetParameters, &recalculated) == hostapi::err::NoError && recalculated) {
            ParameterList fresh;
            const bool read = fresh.readFromHandle(recalculated);
            // Can go before the values are used, because fresh holds parameters of its own.
            freeParameterHandle(&recalculated);
            if (read) {
                Guard g(reading);
                ParameterList::copyValuesFrom(fresh, false, true, true);
            } else {
                ok = false;
            }
        } else {
            freeParameterHandle(&recalculated);
            ok = false;
        }
    } catch (...) {
        host::goodies(hostapi::code::CloseParameters);
        throw;
    }
    if (host::goodies(hostapi::code::CloseParameters) != hostapi::err::NoError)
        ok = false;
    return ok;
}

void ComponentParameterMemo::refreshParameters(bool reread, bool apply, bool fromDefaults) {
    if (!reread && !apply)
        return;
    // Dropping the flag makes the rest depend on this read succeeding, not on an earlier one.
    if (reread)
        defaultsLoaded = false;
    ElementMemoStore store;
    if (getComponentLink().library && readDefaults(store))
        defaultsLoaded = true;
    if (!defaultsLoaded || !apply)
        return;
    // The flag works in opposite directions below. With fromDefaults, a reread brings the default
    // sizes into the list; otherwise it puts the old sizes back over the defaults.
    const bool skipSizes = !reread;
    if (fromDefaults) {
        ParameterList defaults;
        if (defaults.readFromHandle(store.getParameters())) {
            ensureLoaded();
            Guard g(reading);
            ParameterList::copyValuesFrom(defaults, skipSizes, true, false);
        }
        return;
    }
    ensureLoaded();
    // Taken before readFrom replaces the list with the default parameters. The old values then go
    // back by name, so parameters found only among the defaults keep their default values. If A
    // was 2.0 and its default is 1.0, it ends as 2.0 with reread and as 1.0 without.
    ParameterList copy(static_cast<const ParameterList&>(*this));
    if (!readFrom(store))
        return;
    Guard g(reading);
    ParameterList::copyValuesFrom(copy, skipSizes, true, false);
}

} // namespace kestrova
