// What an incoming keynote database changes against the project's: the kind of each change and the
// fields of an edited keynote that differ.
#include "exchange/KeynoteChanges.h"
#include "KeynotesFixture.h"

namespace keynotestest {
namespace {

class KeynoteChangesTest : public KeynotesTest {
protected:
    // A keynote of both databases under k; the incoming one is a copy that the case then edits.
    std::shared_ptr<Keynote> both(const TaggedIndex& k, const char* name, const char* title,
                                  const TaggedIndex& parent = TaggedIndex()) {
        put(*db(), k, name, parent, title);
        return put(incoming_, k, name, parent, title);
    }
    ChangeMap changes() {
        ChangeMap map;
        computeChanges(*db(), incoming_, map);
        return map;
    }
    KeynoteDatabase incoming_;
};

TEST_F(KeynoteChangesTest, KindsAndChangedFields) {
    auto* text = dynamic_cast<KeynotesPrefs*>(findProjectPackage(KeynotesPrefs::kCode));
    ASSERT_NE(text, nullptr);
    text->textCaseType = KeynotesPrefs::upper;

    put(*db(), key(1), "1", TaggedIndex(), "General");
    put(incoming_, key(1), "1", TaggedIndex(), "General");
    put(incoming_, key(2), "N1", TaggedIndex(), "New");
    both(key(3), "1.2", "Walls", key(1))->setTitle(String("Wall"));
    both(key(4), "1.3", "Floors", key(1))->setTitle(String("floors")); // equal once upper-cased
    both(key(5), "2", "Roofs")->setParent(key(1));
    both(key(6), "5", "Gone")->setCut(true);
    both(key(7), "9", "Back");
    named(*db(), "9")->setCut(true);
    put(*db(), key(8), "P", TaggedIndex(), "Only the project's");
    auto renamed = both(key(9), "7", "Seven");
    renamed->setName(String("7a"));
    renamed->setReference(String("03 30 00"));
    renamed->setDescription(String("More"));
    both(key(10), "8", "Eight")->setCut(true); // cut in both: an edit, when there is one
    named(*db(), "8")->setCut(true);
    put(incoming_, TaggedIndex(), "Z", TaggedIndex(), "No key");

    const ChangeMap map = changes();
    struct Expected {
        int k;
        ChangeKind kind;
        std::uint16_t fields;
    };
    const Expected expected[] = {{2, ChangeKind::New, 0},           {3, ChangeKind::Edited, 2},
                                 {4, ChangeKind::Edited, 0},        {5, ChangeKind::Edited, 0},
                                 {6, ChangeKind::Deleted, 0},       {7, ChangeKind::Restored, 0},
                                 {9, ChangeKind::Edited, 1 | 4 | 8}};
    ASSERT_EQ(map.size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.k);
        const auto at = map.find(key(e.k));
        ASSERT_NE(at, map.end());
        EXPECT_EQ(at->second.kind, e.kind);
        EXPECT_EQ(at->second.changedFields, e.fields);
    }
}

TEST_F(KeynoteChangesTest, ACutKeynoteTheProjectHoldsIsNotNew) {
    put(*db(), key(1), "1", TaggedIndex(), "Title")->setCut(true);
    put(incoming_, key(1), "1", TaggedIndex(), "Title")->setCut(true);
    EXPECT_TRUE(changes().empty());
}

} // namespace
} // namespace keynotestest
