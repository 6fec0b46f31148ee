#pragma once
// The add-on in the test process with a preset database of note records made through its operations:
// the add-on's registration gives the three note types.
#include "JoineryFixture.h"
#include "data/JoineryNotes.h"
#include "data/ScheduleNotes.h"

#include "presets/PresetDatabase.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace joinerytest {

// Without a project: the records live in the test's own database until a test opens one.
class NotesTest : public JoineryTest {
protected:
    void SetUp() override {
        JoineryTest::SetUp();
        host_->closeProject();
        ASSERT_EQ(findPresetDatabase(nullptr), nullptr);
    }
    Guid insert(const char* type, const std::string& name) {
        EXPECT_TRUE(PresetDatabase::selectType(String(type), true));
        return database().insertRecord(Guid(), String(name.c_str()), Guid());
    }
    Guid category(const std::string& name) { return insert(ScheduleNoteCategory::kTypeName, name); }
    Guid note(const std::string& text, const Guid& categoryKey = Guid()) {
        const Guid key = insert(ScheduleNote::kTypeName, text);
        record<ScheduleNote>(key).setCategory(categoryKey);
        return key;
    }
    Guid set(const std::string& name, std::initializer_list<Guid> notes) {
        const Guid key = insert(ScheduleNoteSet::kTypeName, name);
        record<ScheduleNoteSet>(key).setNotes(list(notes));
        return key;
    }
    void cut(const Guid& key) { database().setRecordCut(key, true); }
    template <class T> T& record(const Guid& key) {
        auto* found = dynamic_cast<T*>(database().findRecord(key, false).get());
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // A list bound to the test's database.
    ScheduleNoteList list(std::initializer_list<Guid> keys) {
        ScheduleNoteList made(&database());
        made.assign(keys.begin(), keys.end());
        return made;
    }
    static std::vector<Guid> keys(const ScheduleNoteList* list) {
        return list ? std::vector<Guid>(list->begin(), list->end()) : std::vector<Guid>();
    }
    // The database the records live in: the project's 'PSET' when a project is open, else one of the test's.
    PresetDatabase& database() {
        if (auto* project = dynamic_cast<PresetDatabase*>(projectPackage(PresetDatabase::kPackageCode)))
            return *project;
        return own_;
    }

    PresetDatabase own_;
};

} // namespace joinerytest
