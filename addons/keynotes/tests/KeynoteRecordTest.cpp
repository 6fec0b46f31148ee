// The keynote record and its key: names and content, the touch-on-change setters, the XML forms of the
// keynote and of the key, and the key proxies.
#include "KeynotesFixture.h"

#include <functional>

#include "shipping/ValueUnits.h"

using namespace keynotestest;

TEST_F(KeynotesTest, FullNamesAndContent) {
    // Both records bear the name "1.1". They are told apart by their keys, so equal names can
    // stand in one database.
    auto plain = put(*db(), key(1), "1.1");
    auto titled = put(*db(), key(2), "1.1", TaggedIndex(), "Concrete");
    // Without a title the full name is the bare name, with no colon after it.
    EXPECT_EQ(str(plain->getFullName()), "1.1");
    EXPECT_EQ(str(titled->getFullName()), "1.1: Concrete");
    String display, longName;
    titled->getDisplayName(display);
    titled->getLongName(longName);
    EXPECT_EQ(str(display), "1.1: Concrete");
    EXPECT_EQ(str(longName), "1.1: Concrete");

    EXPECT_FALSE(plain->hasSameContent(*titled));
    // The title is what sets the two apart at first, and copying the content removes that
    // difference. The reference set next is part of the content as well, so changing it on one
    // side is enough to make them differ again.
    plain->assignContent(*titled);
    EXPECT_TRUE(plain->hasSameContent(*titled));
    EXPECT_TRUE(plain->matchesCasedContent(*titled));
    plain->setReference(String("03 30 00"));
    EXPECT_FALSE(plain->hasSameContent(*titled));

    // Editable: the project's own and a specification's custom keynotes.
    auto k = std::make_shared<Keynote>();
    // A new keynote has the default source and can be edited. The last step leaves the custom flag
    // set, which shows that the flag counts for the masterspec source and does not open an
    // external file's keynote to editing.
    EXPECT_TRUE(k->isEditable());
    k->setSource(DatabaseSource::masterspec);
    EXPECT_FALSE(k->isEditable());
    k->setMasterspecCustom(true);
    EXPECT_TRUE(k->isEditable());
    k->setSource(DatabaseSource::externalFile);
    EXPECT_FALSE(k->isEditable());

    // Removing a use when there is none leaves the count at zero rather than taking it below.
    EXPECT_EQ(k->removeUse(), 0u);
    EXPECT_EQ(k->getUseCount(), 0u);
}

TEST_F(KeynotesTest, TextsTouchOnlyWhenTheyChange) {
    auto k = put(*db(), key(1), "1", TaggedIndex(), "Title");
    k->setDescription(String("Text"));
    const DateTime stamped = k->getEditTime();
    // The clock must move on before the setters are repeated. Otherwise a setter that wrongly
    // touched the record could leave the same time, and the comparison would not notice.
    tick();
    k->setDescription(String("Text"));
    k->setTitle(String("Title"));
    EXPECT_EQ(k->getEditTime(), stamped);
    k->setDescription(String("Other"));
    EXPECT_TRUE(stamped < k->getEditTime());
}

TEST_F(KeynotesTest, KeysSourceAndCustomFlagTouchOnlyWhenTheyChange) {
    // Each setter takes false for a base value and true for a different one, so a single loop can
    // test no change and change for all of them.
    const std::function<void(Keynote&, bool)> setters[] = {
        [](Keynote& k, bool other) { k.setSource(other ? DatabaseSource::masterspec : DatabaseSource::defaultSource); },
        [](Keynote& k, bool other) { k.setParent(TaggedIndex(key(other ? 2 : 1).getGuid(), other, true)); },
        [](Keynote& k, bool other) { k.setSpecificationId(other ? key(2) : key(1)); },
        [](Keynote& k, bool other) { k.setReplacementId(other ? key(2) : key(1)); },
        [](Keynote& k, bool other) { k.setMasterspecCustom(other); },
    };
    for (std::size_t n = 0; n < std::size(setters); ++n) {
        SCOPED_TRACE(n);
        auto k = put(*db(), key(9), "9");
        // The first call brings the field to its base value, which may itself be a change: the
        // keynote has no parent yet, for instance. The time is therefore taken only afterwards.
        setters[n](*k, false);
        const DateTime stamped = k->getEditTime();
        tick();
        setters[n](*k, false);
        EXPECT_EQ(k->getEditTime(), stamped);
        // No further tick is needed, since the one above already moved the clock past the stamped
        // time.
        setters[n](*k, true);
        EXPECT_TRUE(stamped < k->getEditTime());
    }
    // A key of the same Guid with other flags is no change; a new Guid is stored with its flags.
    auto k = put(*db(), key(9), "9", key(1));
    // With the same Guid the whole call is ignored, the hidden flag included. To change only the
    // flags of a parent key, this setter is not enough.
    k->setParent(TaggedIndex(key(1).getGuid(), true));
    EXPECT_FALSE(k->getParent().isHidden());
    k->setParent(TaggedIndex(key(2).getGuid(), true));
    EXPECT_TRUE(k->getParent().isHidden());
}

TEST_F(KeynotesTest, RelocatedCustomKeynotes) {
    struct Case {
        DatabaseSource source;
        bool custom;
        int specification, parent;
        bool relocated;
    };
    // Three conditions must hold together: the masterspec source, the custom flag, and a parent
    // other than the specification. Each of the last three rows breaks exactly one of them. The
    // two numbers are turned into keys below.
    const Case cases[] = {{DatabaseSource::masterspec, true, 1, 2, true},
                          {DatabaseSource::masterspec, true, 1, 1, false},
                          {DatabaseSource::masterspec, false, 1, 2, false},
                          {DatabaseSource::defaultSource, true, 1, 2, false}};
    for (const Case& c : cases) {
        Keynote k;
        k.setSource(c.source);
        k.setMasterspecCustom(c.custom);
        k.setSpecificationId(key(c.specification));
        k.setParent(key(c.parent));
        EXPECT_EQ(k.isRelocatedCustom(), c.relocated);
    }
}

TEST_F(KeynotesTest, KeynoteXMLRoundTrip) {
    Keynote k;
    k.setName(String("04 20 00.A1"));
    // The flags are set on purpose, so that their absence after the round trip shows that only the
    // Guid is written for a parent.
    k.setParent(TaggedIndex(key(1).getGuid(), true, true));
    k.setTitle(String("Unit Masonry"));
    k.setDescription(String("Brick & block"));
    k.setSpecificationId(key(2));
    k.setReplacementId(key(3));
    k.setSource(DatabaseSource::masterspec);
    k.setMasterspecCustom(true);
    k.setCut(true);
    // The mark belongs to the object in memory. It does not appear among the attributes expected
    // below, while the cut flag does.
    k.setMarked(true);
    const std::string text = xmlText(&k);
    // The edit time differs from run to run, so the text is checked in two pieces, one before its
    // value and one after it.
    EXPECT_EQ(text.find("<keynote cut=\"1\" edit=\""), 0u) << text;
    EXPECT_NE(text.find("\" source=\"masterspec\"><name>04 20 00.A1</name><parent>" + keyText(1) +
                        "</parent><title>Unit Masonry</title><description>Brick &amp; block</description>"
                        "<specificationId>" +
                        keyText(2) + "</specificationId><replacementId>" + keyText(3) +
                        "</replacementId><isMasterspecCustom>1</isMasterspecCustom></keynote>"),
              std::string::npos)
        << text;

    Keynote back;
    back.setMarked(true);
    ASSERT_TRUE(readXml(text, &back));
    EXPECT_TRUE(back.isMarked()); // clear leaves the mark
    // The text includes the edit time, so equality also requires that reading restores the stored
    // time and does not stamp a new one.
    EXPECT_EQ(xmlText(&back), text);
    // The parent key keeps its Guid only.
    EXPECT_EQ(back.getParent(), key(1));
    EXPECT_FALSE(back.getParent().isHidden());
    EXPECT_FALSE(back.getParent().isAttribute());

    // Everything back to its default: nothing but the name and the edit time is written.
    back.clear();
    // The name is set again because clear empties it.
    back.setName(String("1"));
    const std::string bare = xmlText(&back);
    EXPECT_EQ(bare.find("<keynote edit=\""), 0u) << bare;
    // The cut starts at the end of the opening tag, which leaves out the changing edit time.
    // Neither the default source nor an empty key leaves a trace in the text.
    EXPECT_EQ(bare.substr(bare.find("\">")), "\"><name>1</name></keynote>") << bare;
}

TEST_F(KeynotesTest, SourceTexts) {
    struct Case {
        const char* text;
        bool reads;
        DatabaseSource value;
    };
    const Case cases[] = {
        {"default", true, DatabaseSource::defaultSource},      {"masterspec", true, DatabaseSource::masterspec},
        {"externalFile", true, DatabaseSource::externalFile},  {"Default", false, DatabaseSource::externalFile},
        {"externalfile", false, DatabaseSource::externalFile}, {"", false, DatabaseSource::externalFile}};
    for (const Case& c : cases) {
        // The start value is the one expected in the failing rows: a refused text, the empty one
        // included, must leave the variable as it was.
        DatabaseSource value = DatabaseSource::externalFile;
        XMLTypeProxy<DatabaseSource> proxy(&value, "source", true);
        EXPECT_EQ(proxy.setText(String(c.text)), c.reads) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // 3 is the first number past the three sources. It has no text, so getText reports failure and
    // leaves the output empty.
    auto beyond = static_cast<DatabaseSource>(3);
    XMLTypeProxy<DatabaseSource> proxy(&beyond, "source", true);
    String out;
    EXPECT_FALSE(proxy.getText(out));
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(KeynotesTest, KeysCompareByGuidAndShipTheirFlagsOnlyAsElements) {
    const TaggedIndex plain = key(7);
    const TaggedIndex flagged(key(7).getGuid(), true, true, true);
    EXPECT_EQ(plain, flagged);
    // Neither key is less than the other, so an ordered container treats them as one key whatever
    // their flags. That is why the record stored under the plain key is found with the flagged
    // one.
    EXPECT_FALSE(plain < flagged || flagged < plain);
    put(*db(), plain, "7");
    EXPECT_NE(db()->findRecord(flagged, false), nullptr);
    EXPECT_EQ(db()->findRecord(TaggedIndex(), false), nullptr);

    // The element form keeps the lasting flags; clear drops all three.
    TaggedIndex element(flagged);
    // The third flag, changed, is not written, which is why it is off after the read below.
    EXPECT_EQ(xmlText(&element), "<index><uniqueID>" + keyText(7) +
                                     "</uniqueID><isHidden>1</isHidden><isAttribute>1</isAttribute></index>");
    TaggedIndex back;
    ASSERT_TRUE(readXml(xmlText(&element), &back));
    EXPECT_TRUE(back.isHidden() && back.isAttribute() && !back.isChanged());
    // The read has already set the other two flags. Setting this one as well gives clear all three
    // to drop.
    back.setChanged(true);
    back.clear();
    EXPECT_TRUE(back.isNull() && !back.isHidden() && !back.isAttribute() && !back.isChanged());

    // The value form: the Guid text; reading keeps the flags and never fails.
    TaggedIndex held(key(1).getGuid(), true, false);
    XMLTypeProxy<TaggedIndex> proxy(&held, "parent");
    String text;
    ASSERT_TRUE(proxy.getText(text));
    EXPECT_EQ(str(text), keyText(1));
    EXPECT_TRUE(proxy.setText(String(keyText(2).c_str())));
    EXPECT_EQ(held, key(2));
    EXPECT_TRUE(held.isHidden());
    // Text that is no Guid gives a null key and still returns true, so a caller has to test the
    // key itself to notice. The hidden flag outlives even this; only the proxy's clear removes it.
    EXPECT_TRUE(proxy.setText(String("not a key")));
    EXPECT_TRUE(held.isNull());
    EXPECT_TRUE(held.isHidden());
    proxy.clear();
    EXPECT_FALSE(held.isHidden());

    // A key from an assembly: the key itself or a proxy bound to one.
    XMLAssemblyProxy bound(&element, "index");
    EXPECT_TRUE(TaggedIndex(bound).isHidden());
    // The cast makes the argument a plain assembly, so that this goes through the same conversion
    // and not through the copy constructor.
    EXPECT_EQ(TaggedIndex(static_cast<XMLAssembly&>(element)), key(7));
    // The unit key also keeps the flags of the key it is given.
    XMLUnitKey<TaggedIndex> unit(flagged, "key");
    EXPECT_TRUE(unit.getKey().isAttribute());
}
