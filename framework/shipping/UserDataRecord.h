#pragma once
// UserDataRecord: the base of every user-database record. It ships the attributes "cut" (only when
// set) and "edit" (mode 3), then the child element "name"; derived records add their members from
// index 3 on and give the member count and the element name.
#include "Src/Environment/DateTime.h"
#include "Src/Environment/String.h"
#include "shipping/Shipping.h"

namespace kestrova {

class UserDataRecord : public XMLAssembly {
public:
    // A non-empty name stamps the edit time with now; an empty one leaves the empty time.
    explicit UserDataRecord(const String& name = String());
    UserDataRecord(const UserDataRecord& other);
    UserDataRecord& operator=(const UserDataRecord& other);

    virtual bool operator==(const UserDataRecord& other) const;
    virtual bool operator!=(const UserDataRecord& other) const { return !(*this == other); }
    virtual bool operator<(const UserDataRecord& other) const;
    // The record's name (getName is the lattice's element name).
    virtual const String& getRecordName() const { return name_; }
    virtual void getDisplayName(String& out) const { out = name_; }
    virtual void getLongName(String& out) const { out = name_; }
    virtual const DateTime& getEditTime() const { return editTime_; }
    virtual bool isOlderThan(const UserDataRecord& other) const { return editTime_ < other.editTime_; }
    virtual bool isCut() const { return cut_; }
    virtual bool isSpecial() const { return false; }
    virtual bool isInUse() const { return useCount_ != 0; }
    virtual bool isMarked() const { return marked_; }
    virtual void setName(const String& name);
    // How many times any record's name was changed through setName (views that keep a sorted order ask
    // it to know whether they must look at the names again).
    static std::uint64_t getRenameCount();
    // A record's element name is fixed, so a name given as a C text names the record.
    void setName(const char* name) override { setName(String(name)); }
    virtual void setCut(bool cut);
    virtual void setEditTime(const DateTime& time) { editTime_ = time; }
    virtual void touch() { editTime_.setToNow(); }
    virtual void clearUses() { useCount_ = 0; }
    virtual void addUse() { ++useCount_; }
    virtual unsigned removeUse();
    virtual void setMarked(bool marked) { marked_ = marked; }
    // A new copy of the concrete record (the databases copy and duplicate records through it).
    virtual UserDataRecord* clone() const = 0;

    Shipping* findMember(const String& tag, const String& prefix) override;
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override;

    unsigned getUseCount() const { return useCount_; }

protected:
    // The members shared by every record.
    static constexpr std::uint64_t kBaseMembers = 3;
    static const char* const kBaseTags[kBaseMembers];

private:
    // The flags first: a list's filters read them from the record's first bytes, beside its vtable pointer.
    unsigned useCount_ = 0;
    bool cut_ = false;
    bool marked_ = false;
    String name_;
    DateTime editTime_;
};

// A record of the deleted-records database: the code of the database it was deleted from.
class DeletedRecord : public UserDataRecord {
public:
    // unnamed: empty name and time; otherwise the shared text "Deleted" and now.
    explicit DeletedRecord(bool unnamed);
    DeletedRecord(const DeletedRecord& other);

    DeletedRecord* clone() const override { return new DeletedRecord(*this); }

    const char* getName() const override { return "deletedRecord"; }
    std::uint64_t getCount() const override { return 4; }
    Shipping* findMember(const String& tag, const String& prefix) override;
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override {
        UserDataRecord::clear();
        databaseId_ = 0;
    }

    std::uint32_t getDatabaseId() const { return databaseId_; }
    void setDatabaseId(std::uint32_t code) { databaseId_ = code; }

private:
    std::uint32_t databaseId_ = 0;
};

} // namespace kestrova
