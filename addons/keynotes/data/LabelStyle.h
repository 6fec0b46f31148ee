#pragma once
// Label styles: named display settings of the keynote label, the values of a fixed list of 39 label
// parameters and the symbol-colour flag. LabelStyle is one record; LabelStyleDatabase is the project's
// 'LBLS', kept when a project closes.
#include "hostapi/Codes.h"
#include "libraryparts/ParameterList.h"
#include "presets/UserDatabase.h"

#include <memory>
#include <vector>

namespace kestrova {
class ParameterMemo;
}

namespace keynotes {

using kestrova::String;

class LabelStyle : public kestrova::UserDataRecord {
public:
    // Static texts: a String's memory belongs to the host of the moment, and the list outlives hosts.
    using NameList = std::vector<const char*>;

    LabelStyle() = default;
    LabelStyle(const LabelStyle& other);
    LabelStyle& operator=(const LabelStyle&) = delete;

    LabelStyle* clone() const override { return new LabelStyle(*this); }

    // The names of the style's parameters in their order; one list, made on first use.
    static std::shared_ptr<const NameList> getParameterNames();

    const kestrova::ParameterList& getParameters() const { return parameters_; }
    bool isSymClr() const { return isSymClr_; }
    void setSymClr(bool flag) { isSymClr_ = flag; }

    // Replaces the contents with clones of the source's parameters of the style's names, in the names'
    // order, each the source's first of that name; the flag becomes true.
    void captureParameters(const kestrova::ParameterList& source);
    // captureParameters from a placed part's parameters.
    void captureFrom(kestrova::ParameterMemo& memo);
    // The style's values into the part's parameters of the same names, sizes ("A", "B", "ZZYZX") kept
    // and no array resized; parameters the style lacks keep theirs.
    void applyTo(kestrova::ParameterMemo& memo) const;

    // The record base's members, "parameters" (only when there is one), then "isSymClr".
    const char* getName() const override { return "labelStyle"; }
    std::uint64_t getCount() const override { return 5; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    // No parameters, the flag true; the record base's part stays.
    void clear() override;

private:
    kestrova::ParameterList parameters_;
    bool isSymClr_ = true;
};

class LabelStyleDatabase : public kestrova::UserDatabase<LabelStyle, LabelStyleDatabase> {
public:
    static constexpr std::uint32_t kPackageCode = hostapi::fourCC("LBLS");

    LabelStyleDatabase() = default;
    LabelStyleDatabase(const LabelStyleDatabase& other) : Shipping(other), XMLShipping(other), UserDatabase(other) {}

    std::uint32_t getCode() const override { return kPackageCode; }
    const char* getName() const override { return "labelStyleDatabase"; }
    // The collection's root name stays as it is.
    void exportRecords(kestrova::UserDatabaseCollection& collection, bool copyFirst,
                       const FilterList& filters) override;
};

} // namespace keynotes
