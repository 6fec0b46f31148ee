// Value units: date-times in their five modes, fixed-point numbers, pairs, and the record base.
#include "ShippingFixture.h"
#include "TestRecords.h"

#include "Src/Environment/tests/CommaLocale.h"

#include <cmath>

using namespace kestrova;
using namespace shippingtest;

namespace {

// The offset from UTC is given in minutes and set apart from the date and time, which stay as
// passed.
DateTime at(int y, int mo, int d, int h, int mi, int s, int offset = 0) {
    DateTime t;
    t.set(y, mo, d, h, mi, s);
    t.setOffset(offset);
    return t;
}

std::string dateText(const DateTime& value, int mode) {
    // The unit takes a pointer to a value it may change, so a copy stands in for the const
    // argument.
    DateTime copy = value;
    XMLDateTime unit(&copy, "t");
    unit.setMode(mode);
    String out;
    unit.getText(out);
    return str(out);
}

} // namespace

TEST_F(ShippingTest, DateTimeTexts) {
    // Modes 0 to 2 leave the offset out; 3 and 4 append it. 780 minutes are 13 hours, written
    // +13:00, and -330 are -05:30. An offset of 0 is written as Z.
    const DateTime t = at(2017, 3, 9, 14, 5, 7, 780);
    EXPECT_EQ(dateText(t, 0), "2017-03-09T14:05:07");
    EXPECT_EQ(dateText(t, 1), "2017-03-09");
    EXPECT_EQ(dateText(t, 2), "14:05:07");
    EXPECT_EQ(dateText(t, 3), "2017-03-09T14:05:07+13:00");
    EXPECT_EQ(dateText(t, 4), "14:05:07+13:00");
    EXPECT_EQ(dateText(at(2017, 3, 9, 14, 5, 7, -330), 3), "2017-03-09T14:05:07-05:30");
    EXPECT_EQ(dateText(at(2017, 3, 9, 14, 5, 7, 0), 3), "2017-03-09T14:05:07Z");
    EXPECT_EQ(dateText(at(2017, 3, 9, 14, 5, 7, 30), 3), "2017-03-09T14:05:07+00:30");
    // The hours of -30 minutes are 0, so the sign has to come from the whole offset; taken from
    // the hours it would be lost.
    EXPECT_EQ(dateText(at(2017, 3, 9, 14, 5, 7, -30), 4), "14:05:07-00:30");
    EXPECT_EQ(dateText(at(2017, 3, 9, 14, 5, 7, -1), 3), "2017-03-09T14:05:07-00:01");
    // Years are padded to four digits, and longer ones are written in full.
    EXPECT_EQ(dateText(at(5, 1, 2, 3, 4, 5), 1), "0005-01-02");
    EXPECT_EQ(dateText(at(12345, 1, 2, 3, 4, 5), 1), "12345-01-02");
    EXPECT_EQ(dateText(DateTime(), 3), "0000-01-01T00:00:00Z");
}

TEST_F(ShippingTest, DateTimeReading) {
    struct Case {
        int mode;
        const char* text;
        bool ok;
        int offset; // -9999: the local offset
    };
    const int local = getUtcOffsetMinutes();
    // Days are checked against the calendar, so February 29 passes in 2016 and fails in 2017.
    // Offsets reach up to 23:59, which is 23 * 60 + 59 = 1439 minutes; 24:00 and 60 minutes fail.
    // Mode 0 accepts an offset in the text but gives the value the local one, and a date alone
    // sets the offset to 0.
    const Case cases[] = {
        {1, "2017-13-01", false, 0},
        {1, "2017-02-31", false, 0},
        {1, "2016-02-29", true, 0},
        {1, "2017-02-29", false, 0},
        {0, "2017-03-09T24:00:00", false, 0},
        {0, "2017-03-09 14:05:07", false, 0},
        {0, "2017-03-09T14:05:07+05:00", true, -9999},
        {3, "2017-03-09T14:05:07Z", true, 0},
        {3, "2017-03-09T14:05:07z", true, 0},
        {3, "2017-03-09T14:05:07.5+01:00", true, 60},
        {3, "2017-03-09T14:05:07+05:30", true, 330},
        {3, "2017-03-09T14:05:07+0530", true, 330},
        {3, "2017-03-09T14:05:07-13:00", true, -780},
        {3, "2017-03-09T14:05:07+23:59", true, 1439},
        {3, "2017-03-09T14:05:07-99:99", false, 0},
        {3, "2017-03-09T14:05:07+24:00", false, 0},
        {4, "14:05:07+05:60", false, 0},
        {3, "2017-03-09T14:05:0", false, 0},
        {4, "14:05:07-05:30", true, -330},
        {4, "14:05:07-00:30", true, -30},
        {2, "14:05:07", true, -9999},
        {2, "14:5:07", false, 0},
    };
    for (const Case& c : cases) {
        // The value starts with an offset of 1 minute, which none of the cases expects, so a
        // failed read that still changed the offset would show.
        DateTime value = at(2000, 1, 1, 1, 1, 1, 1);
        const DateTime before = value;
        XMLDateTime unit(&value, "t");
        unit.setMode(c.mode);
        EXPECT_EQ(unit.setText(String(c.text)), c.ok) << c.text;
        // wasRead tells that a text was given, even one that failed; validate repeats the result
        // of that setText.
        EXPECT_TRUE(unit.wasRead());
        EXPECT_EQ(unit.validate(), c.ok) << c.text;
        if (!c.ok) {
            // A failed read leaves the value as it was. The offset is compared by itself, so the
            // check does not depend on whether == looks at it.
            EXPECT_TRUE(value == before && value.getOffset() == 1) << c.text;
            continue;
        }
        EXPECT_EQ(value.getOffset(), c.offset == -9999 ? local : c.offset) << c.text;
        // The fields stay as written and are not moved to UTC: 14:05 at -13:00 is 03:05 of the
        // 10th in UTC, but the day remains 9. The other modes are left out as mode 4 has no date
        // of its own.
        if (c.mode == 3) {
            EXPECT_EQ(value.getDay(), 9) << c.text;
        }
    }
    DateTime value;
    XMLDateTime unit(&value, "t");
    unit.setText(String("bad"));
    // clear takes back both the read mark and the failure, so a unit without a text validates
    // again.
    unit.clear();
    EXPECT_FALSE(unit.wasRead());
    EXPECT_TRUE(unit.validate());
}

TEST_F(ShippingTest, FixedPointNumbers) {
    double v = 2.5;
    XMLDecimal decimal(&v, "d");
    // The text starts with other content to show that getText replaces it.
    String out("junk");
    decimal.getText(out);
    EXPECT_EQ(str(out), "2.500000");
    XMLCurrency money(&v, "m");
    money.getText(out);
    EXPECT_EQ(str(out), "2.50");
    // Currency rounds on reading too, so 2.999 is stored as 3.00 and not just shown that way.
    money.setText(String("2.999"));
    EXPECT_DOUBLE_EQ(v, 3.0);
    money.setText(String("12.345"));
    EXPECT_DOUBLE_EQ(v, 12.35);
    // A text without a number is accepted and stored as 0, unlike in XMLDateTime, where a bad text
    // fails and keeps the value.
    EXPECT_TRUE(money.setText(String("abc")));
    EXPECT_EQ(v, 0.0);

    // The precision starts from the decimal logarithm of the accuracy, 4 digits for 0.0001, and
    // each kind takes off its own share: 0, 2, 3, 1 and 2 for kinds 0 to 4. Kind 2 with 0.001 thus
    // ends at 3 - 3 = 0.
    EXPECT_EQ(XMLLength::lengthPrecision(0, 0.0001), 4);
    EXPECT_EQ(XMLLength::lengthPrecision(1, 0.0001), 2);
    EXPECT_EQ(XMLLength::lengthPrecision(2, 0.0001), 1);
    EXPECT_EQ(XMLLength::lengthPrecision(3, 0.0001), 3);
    EXPECT_EQ(XMLLength::lengthPrecision(4, 0.0001), 2);
    EXPECT_EQ(XMLLength::lengthPrecision(0, 0.001), 3);
    EXPECT_EQ(XMLLength::lengthPrecision(2, 0.001), 0);
    // An accuracy without a finite logarithm gives the kind's default precision.
    const double unusable[] = {0.0, -0.0, std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (double accuracy : unusable) {
        // These defaults are the digits that an accuracy of 0.0001 gives for the same kinds.
        const unsigned short defaults[] = {4, 2, 1, 3, 2};
        for (int kind = 0; kind < 5; ++kind)
            EXPECT_EQ(XMLLength::lengthPrecision(kind, accuracy), defaults[kind]) << kind << " " << accuracy;
    }
    v = 2.5;
    XMLLength zeroAccuracy(&v, 0, 0.0, "l");
    zeroAccuracy.getText(out);
    EXPECT_EQ(str(out), "2.5000");
    v = 7;
    XMLLength length(&v, 1, "l");
    length.getText(out);
    EXPECT_EQ(str(out), "7.00");
}

// Number texts keep their point in a process whose locale writes a decimal comma.
TEST_F(ShippingTest, NumberTextsIgnoreTheProcessLocale) {
    kestrova::testing::CommaLocale comma;
    // Without an active comma locale the checks below would pass and prove nothing, so the test
    // stops here.
    ASSERT_TRUE(comma.active());
    double v = 2.5;
    String out;
    XMLLength(&v, 0, "l").getText(out);
    EXPECT_EQ(str(out), "2.5000");
    XMLDecimal(&v, "d").getText(out);
    EXPECT_EQ(str(out), "2.500000");
    XMLCurrency(&v, "m").getText(out);
    EXPECT_EQ(str(out), "2.50");
    out.clear();
    XMLTypeProxy<double>(&v, "x").getText(out);
    EXPECT_EQ(str(out), "2.5");
    // Reading has to ignore the locale as well: one that expects a comma would stop at the point
    // and give 6.
    ASSERT_TRUE(XMLTypeProxy<double>(&v, "x").setText(String("6.06")));
    EXPECT_DOUBLE_EQ(v, 6.06);
}

TEST_F(ShippingTest, PairOfKeyAndRecord) {
    // The record stays with the test, which deletes it at the end; the pair gets the key and the
    // proxy, made with new, and only the proxy points to the record.
    auto* record = new NoteRecord(String("n"));
    record->setEditTime(at(2017, 3, 9, 14, 5, 7));
    XMLPair pair(new XMLUnitKey<String>(String("k1"), "id", true), new XMLAssemblyProxy(record));
    // The pair goes by the record's name and counts the key as one member more. On writing, the
    // key's attribute comes before those of the record.
    EXPECT_STREQ(pair.getName(), "note");
    EXPECT_EQ(pair.getCount(), 1 + record->getCount());
    // findMember hands out a newly made object that the caller has to delete.
    std::unique_ptr<Shipping> key(pair.findMember(String("id"), String("any")));
    EXPECT_NE(dynamic_cast<XMLUnitProxy*>(key.get()), nullptr);
    EXPECT_EQ(writeMemory(&pair),
              "<note id=\"k1\" edit=\"2017-03-09T14:05:07Z\" key=\"00000000-0000-0000-0000-000000000000\">"
              "<name>n</name><text></text>"
              "<size>0</size><done>0</done></note>");
    // The pair is still alive here, so its destruction must not touch the record any more.
    delete record;
}

TEST_F(ShippingTest, RecordBase) {
    NoteRecord unnamed;
    EXPECT_EQ(writeMemory(&unnamed), "<note edit=\"0000-01-01T00:00:00Z\" key=\"00000000-0000-0000-0000-000000000000\">"
                                     "<name></name><text></text>"
                                     "<size>0</size><done>0</done></note>");
    // Records are ordered by name first; with equal names the one with the earlier edit time comes
    // first.
    NoteRecord a(String("a")), b(String("b"));
    EXPECT_TRUE(a < b);
    NoteRecord older(String("a")), newer(String("a"));
    older.setEditTime(at(2017, 1, 1, 0, 0, 0));
    newer.setEditTime(at(2018, 1, 1, 0, 0, 0));
    EXPECT_TRUE(older < newer);
    EXPECT_TRUE(older.isOlderThan(newer));
    NoteRecord cut = older;
    cut.setCut(true);
    // The edit time is set again after setCut, so the two records differ in nothing but the cut
    // mark, which sorts the cut one first and makes them unequal.
    cut.setEditTime(older.getEditTime());
    EXPECT_TRUE(cut < older);
    EXPECT_FALSE(cut == older);

    newer.setName(String("a"));
    EXPECT_EQ(newer.getEditTime().getYear(), 2018); // same name: no touch
    // A new name stamps the record with a new edit time. The check compares years only, so it
    // relies on the test not running with a clock set to 2018.
    newer.setName(String("c"));
    EXPECT_NE(newer.getEditTime().getYear(), 2018);
    // Taking away a use that was never added stays at 0 instead of wrapping round to a huge
    // unsigned count.
    EXPECT_EQ(a.removeUse(), 0u);
    a.addUse();
    EXPECT_TRUE(a.isInUse());

    DeletedRecord deleted(true);
    deleted.setName(String("Deleted"));
    deleted.setEditTime(at(2017, 3, 9, 14, 5, 7));
    // The four characters are packed with the first in the highest byte: K, N, D, B are 4B 4E 44
    // 42 in hex, which is 1263420482, the number in the text below.
    deleted.setDatabaseId(hostapi::fourCC("KNDB"));
    const std::string text = writeMemory(&deleted);
    EXPECT_EQ(text, "<deletedRecord edit=\"2017-03-09T14:05:07Z\" databaseID=\"1263420482\"><name>Deleted</name>"
                    "</deletedRecord>");
    DeletedRecord back(true);
    ASSERT_TRUE(readXml(text, &back));
    EXPECT_EQ(back.getDatabaseId(), hostapi::fourCC("KNDB"));
    EXPECT_EQ(str(back.getRecordName()), "Deleted");
    // One attribute that does not parse, a bool or a date that does not exist, fails the whole
    // read.
    EXPECT_FALSE(readXml("<deletedRecord cut='maybe'/>", &back));
    EXPECT_FALSE(readXml("<deletedRecord edit='2017-02-30T00:00:00Z'/>", &back));
}
