#pragma once
// IDSetting (kind 8): a Guid and a compact-form flag that chooses its text: the 36-character Guid text,
// or with the flag on the host's 22-character compact text ('AGIG' and 'IGAG').
#include "Src/Environment/Guid.h"
#include "presets/settings/Setting.h"

namespace kestrova {

class IDSetting : public virtual Setting {
public:
    IDSetting() = default;
    IDSetting(const Guid& value, bool compact) : value_(value), compact_(compact) {}
    IDSetting(const String& text, bool compact); // text read as setText reads it, then the flag set

    Setting* clone() const override { return copyOf(*this); }
    // From another IDSetting its flag first; then, from any setting, by text.
    Setting& assign(const Setting& other) override;
    void getInt64(std::int64_t& out) const override { out = 0; }
    void getTime(DateTime& out) const override { out = DateTime(); }
    void getInt32(std::int32_t& out) const override { out = 0; }
    void getReal(double& out) const override { out = 0.0; }
    void getText(String& out) const override; // empty when the host cannot make the compact text
    // The same Guid, or else the same text whatever the other's class, letter case aside.
    bool isEqual(const Setting& other) const override;
    bool isLess(const Setting& other) const override;
    bool isEmpty() const override { return value_.isNull(); }
    int getKind() const override { return ID; }
    void clear() override;
    void setInt64(const std::int64_t&) override { clear(); }
    void setTime(const DateTime&) override { clear(); }
    void setInt32(const std::int32_t&) override { clear(); }
    void setReal(double) override { clear(); }
    // 22 characters: the compact text (flag on); 36: the Guid text; any other length: the null Guid.
    void setText(const String& value) override;
    virtual const Guid& getValue() const { return value_; }

    bool isCompact() const { return compact_; }
    void setCompact(bool compact) { compact_ = compact; }

protected:
    Guid value_;
    bool compact_ = false;
};

} // namespace kestrova
