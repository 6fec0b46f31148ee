#pragma once
// Keynote: one note of the hierarchical keynote database. Its record name is its key text ("04 20 00.A1");
// it hangs under the keynote its parent key names (none: top level) and carries a title, a description,
// a specification reference and where it came from. Element "keynote" inside the database's records.
#include "data/TaggedIndex.h"
#include "shipping/UserDataRecord.h"

#include <cstdint>

namespace keynotes {

class Keynote : public kestrova::UserDataRecord {
public:
    Keynote();
    Keynote(const Keynote& other);
    Keynote& operator=(const Keynote&) = delete;

    // The display and long names are the full name.
    void getDisplayName(String& out) const override { writeFullName(out); }
    void getLongName(String& out) const override { writeFullName(out); }
    Keynote* clone() const override { return new Keynote(*this); }
    virtual Keynote* duplicate() const { return clone(); }

    // The name, then ": " and the cased title when that is not empty ("1.1: Concrete").
    String getFullName() const;
    // The same into out, in the block out holds when it is large enough.
    void writeFullName(String& out) const;
    String getCasedTitle() const;
    String getCasedDescription() const;

    DatabaseSource getSource() const { return source_; }
    const TaggedIndex& getParent() const { return parent_; }
    const TaggedIndex& getSpecificationId() const { return specificationId_; }
    const TaggedIndex& getReplacementId() const { return replacementId_; }
    const String& getTitle() const { return title_; }
    const String& getDescription() const { return description_; }
    const String& getReference() const { return reference_; }
    bool isMasterspecCustom() const { return isMasterspecCustom_; }

    // The name, the cut mark and the mark as the record base sets them, moving the change stamp as well.
    using UserDataRecord::setName;
    void setName(const String& name) override;
    void setCut(bool cut) override;
    void setMarked(bool marked) override;
    // The texts stamp the edit time when they change.
    void setTitle(const String& text);
    void setDescription(const String& text);
    void setReference(const String& text);
    // The source, the keys and the flag stamp the edit time when they change; a key changes when its
    // Guid does, and is then stored whole with its flags.
    void setSource(DatabaseSource source);
    void setParent(const TaggedIndex& key);
    void setSpecificationId(const TaggedIndex& key);
    void setReplacementId(const TaggedIndex& key);
    void setMasterspecCustom(bool flag);

    // Stamps the edit time with now, or with the time of the innermost ClockScope held on this thread.
    void touch() override;

    // Moves with every change of a field or the mark (by a setter, copyFrom, clear, or a member handed out for
    // reading), also where the edit time stays as it was: what a view derives from a keynote holds while
    // the stamp does. Stamps come from one counter over all keynotes, so no two states share one, a new
    // keynote included.
    std::uint64_t getChangeStamp() const { return changeStamp_; }
    // The counter's value: while it stays, no keynote anywhere has changed.
    static std::uint64_t getChangeCount();

    // While held, every touch of a keynote on this thread stamps one time, taken when the outermost scope
    // began: an import that sets many fields of many keynotes reads the clock once, not once per field.
    class ClockScope {
    public:
        ClockScope();
        ~ClockScope();
        ClockScope(const ClockScope&) = delete;
        ClockScope& operator=(const ClockScope&) = delete;

    private:
        kestrova::DateTime now_;
        const kestrova::DateTime* outer_;
    };

    // Name, title, description and reference of other, each set by the touch-on-change rule.
    void assignContent(const Keynote& other);
    // Every shipped value of other (name, edit time, cut mark, source, the three keys with their flags,
    // title, description, reference, the custom flag), set directly so that the edit time stays other's;
    // the use count and the mark stay this keynote's.
    void copyFrom(const Keynote& other);
    // Name, title, description and reference all equal.
    bool hasSameContent(const Keynote& other) const;
    // Equal names and references, and this title and description equal to other's cased ones.
    bool matchesCasedContent(const Keynote& other) const;
    // Default-source keynotes, and the custom keynotes of a specification.
    bool isEditable() const;
    // A custom keynote of a specification that hangs somewhere else than directly under its
    // specification: source masterspec, the custom flag, and a specification key other than the parent.
    bool isRelocatedCustom() const;

    // The lattice: the record base's "cut", "edit", "name", then "source" (attribute), "parent", "title",
    // "description", "reference", "specificationId", "replacementId", "isMasterspecCustom"; each written
    // only when set.
    const char* getName() const override { return "keynote"; }
    std::uint64_t getCount() const override { return 11; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    // Everything to its default but the marked byte.
    void clear() override;

private:
    // Takes a new stamp from the counter.
    void noteChange();
    // Stores a field by the touch-on-change rule (keys compare by Guid), moving the stamp.
    template <class T> void store(T& stored, const T& value);

    // What a search and a tree item read of every keynote (the record base's name and cut mark, then
    // these four) comes first, so that a refill over many keynotes reads few cache lines of each.
    DatabaseSource source_ = DatabaseSource::defaultSource;
    bool isMasterspecCustom_ = false;
    String title_;
    String description_;
    TaggedIndex parent_;
    TaggedIndex specificationId_;
    TaggedIndex replacementId_;
    String reference_;
    std::uint64_t changeStamp_ = 0;
};

} // namespace keynotes
