// The Masterspec records: reading a specification answer, the names and status they give, what is
// written (and left out), ownership on copy and re-read, and the reply receiver.
#include "KeynotesFixture.h"

#include "exchange/masterdata/MasterDataRecords.h"

using namespace keynotestest;

namespace {

// One GUID for each record in the sample answer: specification, work section, clause, the standard
// keynote and the custom one. They differ only in the last digit, so a value read into the wrong
// record shows up in a comparison.
const char* const kGS1 = "6B1A9A4E-1C1F-4D7B-9E5B-0A0000000001";
const char* const kGW = "6B1A9A4E-1C1F-4D7B-9E5B-0A0000000002";
const char* const kGC = "6B1A9A4E-1C1F-4D7B-9E5B-0A0000000003";
const char* const kGK7 = "6B1A9A4E-1C1F-4D7B-9E5B-0A0000000004";
const char* const kGKC = "6B1A9A4E-1C1F-4D7B-9E5B-0A0000000005";

// Builds an answer with one record at each level and two keynotes under the clause. It includes an
// unknown element with a child, which the reader must skip whole, and each keynote also carries a
// text element of the other kind. The first literal is wrapped in std::string because two
// character pointers cannot be joined with +.
std::string specData() {
    return std::string("<SpecData><noticeTitle>Masterspec Notice</noticeTitle><unknown><x>1</x></unknown>"
                       "<Specification><SpecGUID>") +
           kGS1 +
           "</SpecGUID><ProjectName>Harbour School</ProjectName><SpecificationName>Architectural</SpecificationName>"
           "<SpecStatus>Editing</SpecStatus><DateUpdated>2024-02-01T00:00:00Z</DateUpdated>"
           "<WorkSections><WorkSection><WorkSectionGUID>" +
           kGW +
           "</WorkSectionGUID><WorkSectionCBINumber>4213</WorkSectionCBINumber>"
           "<WorkSectionSuffix>A</WorkSectionSuffix><WorkSectionTitle>Masonry</WorkSectionTitle>"
           "<Clauses><Clause><ClauseGUID>" +
           kGC +
           "</ClauseGUID><ClauseNumber>2</ClauseNumber><ClauseTitle>Mortar</ClauseTitle><Vurovuza>"
           "<Keynote><KeynoteGUID>" +
           kGK7 +
           "</KeynoteGUID><KeynoteID_Masterspec>7</KeynoteID_Masterspec><KeynoteText>Mortar class M4</KeynoteText>"
           "<IsMasterspecGenerated>1</IsMasterspecGenerated><KeynoteText_Custom>ignored</KeynoteText_Custom></Keynote>"
           "<Keynote><IsMasterspecGenerated>0</IsMasterspecGenerated><KeynoteGUID_Custom>" +
           kGKC +
           "</KeynoteGUID_Custom><KeynoteID_Custom>C1</KeynoteID_Custom>"
           "<KeynoteText_Custom>Site-mixed mortar</KeynoteText_Custom><KeynoteText>ignored</KeynoteText>"
           "<DateLastUpdated_Custom>2024-02-02T10:00:00Z</DateLastUpdated_Custom></Keynote>"
           "</Vurovuza></Clause></Clauses></WorkSection></WorkSections></Specification></SpecData>";
}

} // namespace

// Walks down the sample one level at a time. The child lists are pointers that stay null until
// their element is read, so each is asserted before it is followed; a failed assertion ends the
// test instead of dereferencing null.
TEST_F(KeynotesTest, MasterspecAnswerReadsEveryLevel) {
    masterspec::SpecificationList list;
    ASSERT_TRUE(readXml(specData(), &list));
    EXPECT_EQ(str(list.noticeTitle), "Masterspec Notice");
    // The sample has no list of custom keynotes at the top level, so this pointer is never filled.
    // The custom keynote further down belongs to its clause.
    EXPECT_FALSE(list.customKeynotes);
    ASSERT_EQ(list.specifications.size(), 1u);
    const masterspec::Specification& spec = list.specifications[0];
    EXPECT_EQ(spec.specGuid, Guid(String(kGS1)));
    EXPECT_EQ(str(spec.keynoteName()), "Harbour School - Architectural");
    EXPECT_EQ(spec.getStatus(), 0);
    ASSERT_TRUE(spec.worksections);
    ASSERT_EQ(spec.worksections->items.size(), 1u);
    const masterspec::Worksection& ws = spec.worksections->items[0];
    // The name is the number with the suffix straight after it: 4213 and "A" give "4213A".
    EXPECT_EQ(str(ws.keynoteName()), "4213A");
    EXPECT_EQ(str(ws.title), "Masonry");
    ASSERT_TRUE(ws.clauses);
    ASSERT_EQ(ws.clauses->items.size(), 1u);
    const masterspec::Clause& clause = ws.clauses->items[0];
    EXPECT_EQ(clause.clauseNumber, 2);
    ASSERT_TRUE(clause.keynotes);
    ASSERT_EQ(clause.keynotes->items.size(), 2u);

    // This keynote reads 1 for "IsMasterspecGenerated", so the KeynoteText_Custom that follows
    // must not replace the text already read.
    const masterspec::Keynote& standard = clause.keynotes->items[0];
    EXPECT_FALSE(standard.isCustom());
    EXPECT_EQ(str(standard.keynoteId), "7");
    EXPECT_EQ(str(standard.keynoteText), "Mortar class M4");
    // Once "IsMasterspecGenerated" reads 0, the later fields come under their custom names.
    const masterspec::Keynote& custom = clause.keynotes->items[1];
    // The two questions differ. isCustom() follows the value 0 that was read, while
    // hasCustomFlag() stays false because the element was a plain "Keynote" and not a
    // "Keynote_Custom".
    EXPECT_FALSE(custom.hasCustomFlag());
    EXPECT_TRUE(custom.isCustom());
    EXPECT_EQ(custom.keynoteGuid, Guid(String(kGKC)));
    EXPECT_EQ(str(custom.keynoteId), "C1");
    EXPECT_EQ(str(custom.keynoteText), "Site-mixed mortar");
    EXPECT_NE(custom.dateLastUpdated, DateTime());
}

TEST_F(KeynotesTest, MasterspecNamesAndStatus) {
    // An empty suffix adds nothing to the name, and a number of 0 is still written as "0" rather
    // than left blank.
    const struct {
        int number;
        const char* suffix;
        const char* name;
    } sections[] = {{4213, "A", "4213A"}, {4213, "", "4213"}, {0, "", "0"}};
    for (const auto& c : sections) {
        masterspec::Worksection ws;
        ws.cbiNumber = c.number;
        ws.suffix = String(c.suffix);
        EXPECT_EQ(str(ws.keynoteName()), c.name);
    }
    // Only the exact words "Editing" and "Complete" have codes of their own. Everything else gives
    // 2, including an empty status and "editing" in lower case.
    const struct {
        const char* status;
        int code;
    } statuses[] = {{"Editing", 0}, {"Complete", 1}, {"Retired", 2}, {"", 2}, {"editing", 2}};
    for (const auto& c : statuses) {
        masterspec::Specification spec;
        spec.specStatus = String(c.status);
        EXPECT_EQ(spec.getStatus(), c.code) << c.status;
    }
}

TEST_F(KeynotesTest, MasterspecListsWithoutSpecifications) {
    // Unknown elements do not make the read fail and are not kept, so writing the list again gives
    // the bare root element.
    masterspec::SpecificationList empty;
    ASSERT_TRUE(readXml("<SpecData><other/></SpecData>", &empty));
    EXPECT_TRUE(empty.specifications.empty());
    EXPECT_EQ(xmlText(&empty), "<SpecData></SpecData>");

    masterspec::SpecificationList notices;
    ASSERT_TRUE(readXml("<SpecData><noticeTitle>T</noticeTitle><noticeMessage>M</noticeMessage>"
                        "<noticeLink>https://masterspec.example/terms</noticeLink></SpecData>",
                        &notices));
    EXPECT_EQ(str(notices.noticeTitle), "T");
    EXPECT_EQ(str(notices.noticeMessage), "M");
    EXPECT_EQ(str(notices.noticeLink), "https://masterspec.example/terms");
    EXPECT_TRUE(notices.specifications.empty());
    // The count is 4 although no specification was read, so it cannot be used as the number of
    // specifications.
    EXPECT_EQ(notices.getCount(), 4u);
}

TEST_F(KeynotesTest, MasterspecKeynotesWriteOnlyTheirMembers) {
    // The true argument makes the list and the keynote custom, which selects the "_Custom" element
    // names when they are written.
    masterspec::KeynoteList customs(true);
    masterspec::Keynote custom(true);
    custom.keynoteGuid = Guid(String(kGKC));
    custom.keynoteId = String("C2");
    custom.keynoteText = String("Grout note");
    custom.specId = Guid(String(kGS1));
    customs.items.push_back(custom);
    const std::string written = xmlText(&customs);
    // rfind with position 0 can match only at the start of the text, so this checks the opening
    // elements and their order.
    EXPECT_EQ(written.rfind("<Keynotes_Custom><Keynote_Custom><KeynoteGUID_Custom>", 0), 0u) << written;
    EXPECT_NE(written.find("<KeynoteID_Custom>C2</KeynoteID_Custom><KeynoteText_Custom>Grout note"), std::string::npos);
    // Neither flag is set above, so these are the defaults: not deleted, and active. The specId
    // follows them directly, under a name without the "_Custom" ending.
    EXPECT_NE(written.find("<IsDeleted_Custom>0</IsDeleted_Custom><IsActive_Custom>1</IsActive_Custom><specId>"),
              std::string::npos);
    // These names must not appear anywhere in the text of a custom keynote that has only its
    // specId set.
    for (const char* absent : {"IsMasterspecGenerated", "clauseId", "worksectionId", "PeopleGUID"})
        EXPECT_EQ(written.find(absent), std::string::npos) << absent;

    // Read back into a standard list: "Keynote_Custom" still gives a custom keynote.
    masterspec::KeynoteList standard(false);
    // Swaps the outer element for the one a standard list is read from. The opening tag
    // "<Keynotes_Custom>" is 17 characters long and the closing tag 18, so the substring is
    // exactly what lies between them. If the root name changes, both numbers must change too.
    ASSERT_TRUE(readXml("<Vurovuza>" + written.substr(17, written.size() - 17 - 18) + "</Vurovuza>", &standard));
    ASSERT_EQ(standard.items.size(), 1u);
    EXPECT_TRUE(standard.items[0].hasCustomFlag());
    EXPECT_EQ(str(standard.items[0].keynoteText), "Grout note");
    EXPECT_EQ(standard.items[0].specId, Guid(String(kGS1)));

    // A keynote made without an argument is a standard one: it writes the generated mark as 1 and,
    // with no specId set, leaves that element out.
    masterspec::Keynote plain;
    plain.keynoteId = String("7");
    EXPECT_NE(xmlText(&plain).find("<IsMasterspecGenerated>1</IsMasterspecGenerated>"), std::string::npos);
    EXPECT_EQ(xmlText(&plain).find("specId"), std::string::npos);
}

TEST_F(KeynotesTest, MasterspecCopiesAreDeepAndReadsReplaceChildren) {
    masterspec::SpecificationList list;
    ASSERT_TRUE(readXml(specData(), &list));
    // The child lists are held by pointer, so a copy that shared them would carry the new title
    // back into the original. The change is made three levels down to show that every list on the
    // way is copied.
    masterspec::Specification copy = list.specifications[0];
    copy.worksections->items[0].clauses->items[0].clauseTitle = String("Changed");
    EXPECT_EQ(str(list.specifications[0].worksections->items[0].clauses->items[0].clauseTitle), "Mortar");
    // The search includes the closing tag because the keynote text "Mortar class M4" also contains
    // the word and is still in the copy.
    EXPECT_EQ(xmlText(&copy).find("Mortar</ClauseTitle>"), std::string::npos);

    // A second "WorkSections" element starts a fresh list.
    masterspec::Specification spec;
    // The first list holds one section and the second is empty. The result is an empty list that
    // exists, unlike after clear(), which leaves the pointer null.
    ASSERT_TRUE(readXml("<Specification><WorkSections><WorkSection><WorkSectionTitle>A</WorkSectionTitle>"
                        "</WorkSection></WorkSections><WorkSections/></Specification>",
                        &spec));
    ASSERT_TRUE(spec.worksections);
    EXPECT_TRUE(spec.worksections->items.empty());
    spec.clear();
    EXPECT_FALSE(spec.worksections);

    // Written and read again, the answer is the same text.
    masterspec::SpecificationList again;
    // The comparison is between two written texts, not with specData(), because the unknown and
    // ignored elements of the sample are dropped on the first read.
    ASSERT_TRUE(readXml(xmlText(&list), &again));
    EXPECT_EQ(xmlText(&again), xmlText(&list));
}

TEST_F(KeynotesTest, MasterspecReceiverKeepsOnlySpecificationReplies) {
    masterspec::SpecificationReceiver receiver;
    // A plain Message is passed over without an error, and the receiver's list stays null.
    receiver.receive(boost::shared_ptr<Message>(new Message()));
    EXPECT_FALSE(receiver.getList());
    auto list = std::make_shared<masterspec::SpecificationList>();
    masterspec::SpecificationMessage message(list);
    // The receiver takes a shared pointer, which must not own the message on the stack, so it gets
    // a heap clone. The final comparison is of pointers: the clone and the receiver hand on the
    // same list object, not a copy.
    receiver.receive(boost::shared_ptr<Message>(message.clone()));
    EXPECT_EQ(receiver.getList(), list);
}

TEST_F(KeynotesTest, MasterspecNoticeLinksOpenOnlyAsWebAddresses) {
    const struct {
        const char* link;
        bool opened;
    } cases[] = {{"https://masterspec.example/terms", true},
                 {"HTTPS://masterspec.example/a", true},
                 {"http://masterspec.example", true},
                 {"file:///usr/bin/xterm", false},
                 {"/bin/sh", false},
                 {"javascript:alert(1)", false},
                 {"https://", false},
                 {"https:///etc/passwd", false},
                 {"https://example.com/a b", false},
                 {"https://example.com/\ta", false},
                 {"https://example.com/\x7f", false},
                 {"", false},
                 {"httpx://example.com", false}};
    for (const auto& c : cases)
        EXPECT_EQ(masterspec::isWebLink(c.link), c.opened) << c.link;
}
