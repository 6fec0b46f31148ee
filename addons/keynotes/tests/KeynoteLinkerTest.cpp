// The keynote linker through the stand-in host: CSV files of the test's folder linked from the menu (the
// open dialog, the CSV import dialog and the review answered by scripts) or for an asker, and the links
// read again after their files changed, moved or went missing.
#include "KeynoteTreeFixture.h"

#include "exchange/CSVImportDialog.h"
#include "exchange/KeynoteChangesDialog.h"
#include "exchange/KeynoteLinker.h"

#include "interface/ItemReceiver.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;

// The byte length bounds the copy, so text in UTF-8 comes over whole and no terminator is looked
// for.
std::string str(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}
// The number fills the first eight hex digits and the rest is fixed, so id 10 gives
// "0000000A-0000-0000-0000-00000000000A". That is 36 characters, which fit the 40 of the buffer
// with the terminator. Different numbers give different keys.
std::string keyText(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%08X-0000-0000-0000-00000000000A", static_cast<unsigned>(n));
    return text;
}
Guid guidOf(int n) {
    return Guid(String(keyText(n).c_str()));
}

// One row of a linked table: unique ID, key, title, parent key text.
struct Row {
    int id;
    // category holds the key text of the parent row, not its id: the row "A.1" has "A" here, and a
    // top row has an empty text. writeTable() adds no quotes, so a comma in one of these texts
    // would shift the columns.
    std::string key, title, category;
};

// Works on a project with one keynote of its own. A test writes a table, queues the answers to the
// dialogs and then publishes the command, which plays them before it returns.
class KeynoteLinkerTest : public KeynoteTreeFixture {
protected:
    // The time cells of the tables name no time zone. The process and the host's clock are both
    // held at UTC, so that the times read from a file can be compared with rowTime(), which has
    // offset 0.
    void SetUp() override {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        KeynoteTreeFixture::SetUp();
        host_->clock().setUtcOffsetMinutes(0);
        // This keynote is in the counts below: a table of two rows leaves three keynotes in the
        // project.
        own = add("1", "Own keynote");
    }
    // The time of every row of the tables.
    static DateTime rowTime() {
        // The same moment as the text "2024-03-05T10:20:30" in writeTable(); the two must be
        // changed together.
        DateTime time;
        time.set(2024, 3, 5, 10, 20, 30);
        time.setOffset(0);
        return time;
    }

    // A CSV file under the name with the default configuration's headings; its full path.
    std::string writeTable(const std::string& name, const std::vector<Row>& rows) const {
        const std::filesystem::path path = root_ / name;
        // Opening the stream empties a file that is already there, so writing under the same name
        // again replaces the table. The update tests edit their files that way.
        std::ofstream out(path, std::ios::binary);
        // Seven headings, and so seven mappings in the link record. The row's cells below must
        // stay in this order.
        out << "Unique ID,Key,Short Description,Long Description,Specification Ref,Time Stamp,Category\n";
        for (const Row& row : rows)
            out << keyText(row.id) << "," << row.key << "," << row.title << ",,,2024-03-05T10:20:30," << row.category
                << "\n";
        // The stream is closed when the function ends, so the caller gets the path of a complete
        // file.
        return path.string();
    }
    // The user's answers to the next open dialog (CSV), the CSV import dialog and the review.
    void answerLink(const std::string& path, bool acceptReview = true) {
        // The answers are queued in advance because publishing the command runs the dialogs to
        // their end; there is no moment in between to answer them.
        standin::environmentAreas().fileDialogs.scriptChoice(path, 1);
        // A bare OK takes the settings the dialog comes up with, without changing one.
        dialogs().script(standin::DialogScript{CSVImportDialog::DialogId, {}, {{Kind::Ok}}});
        // Only the last of the three dialogs is cancelled when acceptReview is false; the file is
        // still chosen and its settings accepted.
        dialogs().script(
            standin::DialogScript{KeynoteChangesDialog::DialogId, {}, {{acceptReview ? Kind::Ok : Kind::Cancel}}});
    }
    // The result tells that the command was handled, not that a file was linked: it is true for a
    // cancelled review as well. Tests must look at the databases for the outcome.
    bool linkFromMenu(const std::string& path, bool acceptReview = true) {
        answerLink(path, acceptReview);
        Event menu(EventType(kCategory, kind::Link));
        return Host::instance().addon->publish(menu);
    }
    // The key of the link record of the path in the database, null when there is none.
    static Guid linkOf(const ExternalFileDatabase& files, const std::string& path) {
        // The name of a link record is the full path of its file, so a search by name finds the
        // link of a path.
        return files.findNameClash(String(path.c_str()), Guid());
    }
    // The database is a parameter so that the same look-up serves the project's keynotes, a copy
    // of them and an asker's answer. The result is null for an id that is not there.
    static std::shared_ptr<Keynote> byId(const KeynoteDatabase& d, int id) {
        return d.findRecord(TaggedIndex(guidOf(id)), false);
    }
    std::vector<std::string> alertTexts() const {
        std::vector<std::string> out;
        for (const auto& alert : host_->alerts())
            out.push_back(alert.largeText);
        return out;
    }

    // Stands for the keynotes that came from no file, which linking and updating have to leave
    // alone.
    std::shared_ptr<Keynote> own;
};

TEST_F(KeynoteLinkerTest, TheMenuLinksAFileAsKeynotesOfItsLink) {
    const std::string path = writeTable("notes.csv", {{1, "A", "Walls", ""}, {2, "A.1", "Brick", "A"}});
    // Both counts are taken before the command, so the checks depend only on what it adds. The
    // second is also the index of the first dialog record it makes.
    const std::size_t asked = standin::environmentAreas().fileDialogs.requests().size();
    const std::size_t opened = dialogs().records().size();
    EXPECT_TRUE(linkFromMenu(path));
    // Without the Masterspec add-on the open dialog comes first.
    EXPECT_EQ(standin::environmentAreas().fileDialogs.requests().size(), asked + 1);
    ASSERT_GT(dialogs().records().size(), opened);
    EXPECT_EQ(dialogs().records()[opened].resourceId, CSVImportDialog::DialogId);

    // The key is looked up by path because the linker chooses it; the keynotes are then compared
    // with this key.
    const Guid link = linkOf(*linkedFiles(), path);
    ASSERT_FALSE(link.isNull());
    EXPECT_EQ(linkedFiles()->size(), 1u);
    const auto record = linkedFiles()->findRecord(link, false);
    EXPECT_EQ(record->getType(), ExternalFile::csv);
    EXPECT_EQ(str(record->getSeparator()), ",");
    EXPECT_TRUE(record->isQuoted());
    EXPECT_TRUE(record->isHeader());
    // The size is asserted first because the next line reads an element. Index 1 is the column
    // "Key", which gives the keynote's name.
    ASSERT_EQ(record->getMappings().size(), 7u);
    EXPECT_EQ(record->getMappings()[1].getType(), Mapping::name);

    for (int id : {1, 2}) {
        const auto keynote = byId(*db(), id);
        ASSERT_NE(keynote, nullptr) << id;
        EXPECT_EQ(keynote->getSource(), DatabaseSource::externalFile);
        // The specification id of a linked keynote is the key of its link record. This is what
        // ties a keynote to its file.
        EXPECT_EQ(keynote->getSpecificationId().getGuid(), link);
        // The edit time comes from the row's time cell and not from the moment of linking.
        EXPECT_EQ(keynote->getEditTime(), rowTime());
    }
    // The Category cell of row 2 says "A". The linker has turned this text into the key of the
    // keynote named "A", which is row 1.
    EXPECT_EQ(byId(*db(), 2)->getParent().getGuid(), guidOf(1));
    EXPECT_EQ(db()->size(), 3u);

    // The same file again is refused and nothing changes.
    const std::size_t alerts = host_->alerts().size();
    // Only the open dialog gets an answer here, as the refusal comes before the CSV dialog and the
    // review.
    standin::environmentAreas().fileDialogs.scriptChoice(path, 1);
    Event again(EventType(kCategory, kind::Link));
    // A refused file still counts as a handled command.
    EXPECT_TRUE(Host::instance().addon->publish(again));
    ASSERT_EQ(host_->alerts().size(), alerts + 1);
    EXPECT_EQ(host_->alerts().back().largeText, "The selected file is already linked to the project");
    EXPECT_EQ(linkedFiles()->size(), 1u);
    EXPECT_EQ(db()->size(), 3u);

    // A second file has a link of its own; the first file's keynotes keep theirs.
    const std::string other = writeTable("other.csv", {{3, "B", "Floors", ""}});
    EXPECT_TRUE(linkFromMenu(other));
    const Guid second = linkOf(*linkedFiles(), other);
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(second, link);
    EXPECT_EQ(byId(*db(), 3)->getSpecificationId().getGuid(), second);
    EXPECT_EQ(byId(*db(), 1)->getSpecificationId().getGuid(), link);
}

// The entry for key 1 is made by hand, as if a keynote of that key had been purged earlier.
// Linking a row with the same unique ID must set the cut flag of the entry, which here means that
// the keynote is back.
TEST_F(KeynoteLinkerTest, APurgedKeynoteThatALinkBringsBackIsFlaggedBack) {
    DeletedDatabase* deleted = findProjectDeletedRecords();
    ASSERT_NE(deleted, nullptr);
    deleted->notePurged(KeynoteDatabase::kPackageCode, guidOf(1));
    // The entries are fetched anew at each call, so the same check works before and after linking.
    // A missing or empty entry counts as not flagged.
    const auto flagged = [&] {
        const auto entries = deleted->getDeletedRecords(KeynoteDatabase::kPackageCode);
        for (const auto& entry : *entries)
            if (entry.first == guidOf(1))
                return entry.second && entry.second->isCut();
        return false;
    };
    // Shows that noting the purge does not set the flag itself; otherwise the last check would
    // prove nothing.
    ASSERT_FALSE(flagged());
    ASSERT_TRUE(linkFromMenu(writeTable("notes.csv", {{1, "A", "Walls", ""}})));
    EXPECT_TRUE(flagged());
}

// Covers the last and the first point at which the user can back out: the review, with the file
// already read, and the open dialog.
TEST_F(KeynoteLinkerTest, ACancelledReviewOrFileDialogKeepsTheProjectAsItWas) {
    const std::string path = writeTable("notes.csv", {{1, "A", "Walls", ""}});
    EXPECT_TRUE(linkFromMenu(path, false));
    // The link record must not stay behind when only the keynotes were turned down.
    EXPECT_EQ(linkedFiles()->size(), 0u);
    EXPECT_EQ(db()->size(), 1u);
    standin::environmentAreas().fileDialogs.scriptCancel();
    Event menu(EventType(kCategory, kind::Link));
    EXPECT_TRUE(Host::instance().addon->publish(menu));
    EXPECT_EQ(db()->size(), 1u);
    // Backing out is silent, unlike choosing a file that is linked already.
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(KeynoteLinkerTest, LinkingAFileWhoseLinkWasDeletedRevivesItsKey) {
    const std::string path = writeTable("notes.csv", {{1, "A", "Walls", ""}});
    ASSERT_TRUE(linkFromMenu(path));
    const Guid link = linkOf(*linkedFiles(), path);
    ASSERT_FALSE(link.isNull());
    // The link and its keynote are both cut, as after a deletion. A cut link no longer counts as
    // linked, so the same path is accepted again below.
    linkedFiles()->setRecordCut(link, true);
    db()->setRecordCut(TaggedIndex(guidOf(1)), true);

    EXPECT_TRUE(linkFromMenu(path));
    // Still one record: the cut one is taken up again instead of a second record for the same
    // path.
    EXPECT_EQ(linkedFiles()->size(), 1u);
    const auto record = linkedFiles()->findRecord(link, false);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isCut());
    // The keynote still points at the old link key, which is why that key has to be revived; under
    // a new key this reference would lead nowhere.
    EXPECT_EQ(byId(*db(), 1)->getSpecificationId().getGuid(), link);
}

TEST_F(KeynoteLinkerTest, AnAskerGetsNewDatabasesAndItsOwnStayAsTheyWere) {
    const std::string path = writeTable("notes.csv", {{1, "A", "Walls", ""}});
    // These copies stand for the databases of an asker such as an open dialog, which may still
    // drop the result.
    KeynoteDatabase keynotes(*db());
    ExternalFileDatabase files(*linkedFiles());
    answerLink(path);
    KeynoteDatabase::Receiver receiver;
    LinkKeynoteEvent request(&keynotes, &files, &receiver);
    EXPECT_TRUE(Host::instance().addon->publish(request));
    // The result arrives in the receiver as two databases, and both are needed: the keynotes refer
    // to a link record that is only in the second.
    ASSERT_NE(receiver.getDatabase(), nullptr);
    ASSERT_NE(receiver.getLinkedFiles(), nullptr);
    const Guid link = linkOf(*receiver.getLinkedFiles(), path);
    ASSERT_FALSE(link.isNull());
    EXPECT_EQ(byId(*receiver.getDatabase(), 1)->getSpecificationId().getGuid(), link);
    // Neither the asker's copies nor the project's databases have changed, so an asker can drop
    // the answer without having anything to undo.
    EXPECT_EQ(keynotes.size(), 1u);
    EXPECT_EQ(files.size(), 0u);
    EXPECT_EQ(db()->size(), 1u);
    EXPECT_EQ(linkedFiles()->size(), 0u);
}

TEST_F(KeynoteLinkerTest, AnUpdateReadsTheEditedFileWithItsStoredSettings) {
    const std::string path =
        writeTable("notes.csv", {{1, "A", "Walls", ""}, {2, "A.1", "Brick", "A"}, {3, "A.2", "Block", "A"}});
    ASSERT_TRUE(linkFromMenu(path));
    // Taken before the update, to show that a keynote without a file is not stamped by it.
    const DateTime ownEdit = own->getEditTime();
    // Row 3 removed, row 4 added, row 2 retitled.
    writeTable("notes.csv", {{1, "A", "Walls", ""}, {2, "A.1", "Facing brick", "A"}, {4, "A.3", "Stone", "A"}});
    // Unlike a link request, an update changes the databases it is given. The copies let the test
    // compare them with the project, which keeps the old title "Brick".
    KeynoteDatabase keynotes(*db());
    ExternalFileDatabase files(*linkedFiles());
    const std::size_t opened = dialogs().records().size();
    ItemReceiver receiver;
    UpdateLinksEvent update(&keynotes, &files, KeynoteList(), &receiver);
    EXPECT_TRUE(Host::instance().addon->publish(update));
    // 1 stands for an update that ran to its end; a cancelled one leaves 0, as the next test
    // shows.
    EXPECT_EQ(receiver.value, 1);
    // No dialog: the stored settings are used.
    EXPECT_EQ(dialogs().records().size(), opened);

    const auto removed = byId(keynotes, 3);
    ASSERT_NE(removed, nullptr);
    // A row that is gone from the file does not erase its keynote: the record stays and is cut.
    // Its edit time becomes the blank DateTime, not the row's old time.
    EXPECT_TRUE(removed->isCut());
    EXPECT_EQ(removed->getEditTime(), DateTime());
    ASSERT_NE(byId(keynotes, 4), nullptr);
    EXPECT_FALSE(byId(keynotes, 4)->isCut());
    EXPECT_EQ(byId(keynotes, 4)->getSource(), DatabaseSource::externalFile);
    EXPECT_EQ(str(byId(keynotes, 2)->getTitle()), "Facing brick");
    EXPECT_FALSE(byId(keynotes, 1)->isCut());
    // The project's own keynote is not touched, and the sender's copies are the ones changed.
    const auto ownCopy = keynotes.findRecord(keyOf(own), false);
    ASSERT_NE(ownCopy, nullptr);
    EXPECT_EQ(ownCopy->getEditTime(), ownEdit);
    EXPECT_EQ(byId(keynotes, 4)->getEditTime(), rowTime());
    EXPECT_EQ(str(byId(*db(), 2)->getTitle()), "Brick");
    EXPECT_TRUE(host_->alerts().empty());
}

// Three links are needed so that one lies before the missing file and one after it. The order of
// the links follows their keys and not the order of linking, so the test works out which file came
// where.
TEST_F(KeynoteLinkerTest, AMissingFileIsLocatedSkippedOrEndsTheUpdate) {
    const std::string first = writeTable("first.csv", {{1, "A", "Walls", ""}});
    const std::string second = writeTable("second.csv", {{2, "B", "Floors", ""}});
    const std::string third = writeTable("third.csv", {{3, "C", "Roofs", ""}});
    for (const std::string& path : {first, second, third})
        ASSERT_TRUE(linkFromMenu(path));
    // The three links in key order, each file then retitled, and the second one moved away.
    std::vector<std::pair<Guid, std::string>> links;
    for (const auto& entry : *linkedFiles())
        links.emplace_back(entry.first, str(entry.second->getRecordName()));
    ASSERT_EQ(links.size(), 3u);
    // Keeps the unique ID and the key of the row and changes only its title, so the update meets
    // the same keynote again. The file name is cut from the path because writeTable() puts the
    // folder before it.
    const auto rewrite = [&](const std::string& path, const char* title) {
        const int id = path == first ? 1 : path == second ? 2 : 3;
        const char* key = path == first ? "A" : path == second ? "B" : "C";
        writeTable(std::filesystem::path(path).filename().string(), {{id, key, title, ""}});
    };
    // Done before the file is moved, so the moved file carries the new title too.
    for (const auto& [key, path] : links)
        rewrite(path, "Changed");
    // The middle link: the first is read before the question comes up, and the last shows whether
    // the update went on.
    const std::string moved = links[1].second;
    const std::string located = (root_ / "moved.csv").string();
    std::filesystem::rename(moved, located);
    const int movedId = moved == first ? 1 : moved == second ? 2 : 3;
    const int firstId = links[0].second == first ? 1 : links[0].second == second ? 2 : 3;
    // The ids are 1, 2 and 3 with the sum 6, so the third follows from the other two: with 2 moved
    // and 3 first, 6 - 2 - 3 leaves 1.
    const int lastId = 6 - movedId - firstId;
    const std::string message = "The linked file \"" + moved + "\" cannot be opened, do you want to locate the file?";

    // The answer is the number of the button, counted from 1 in the order the alert lists them. It
    // has to be queued before the event is published.
    const auto update = [&](std::int16_t answer, KeynoteDatabase& keynotes, ExternalFileDatabase& files) {
        host_->queueAlertAnswer(answer);
        ItemReceiver receiver;
        UpdateLinksEvent event(&keynotes, &files, KeynoteList(), &receiver);
        EXPECT_TRUE(Host::instance().addon->publish(event));
        return receiver.value;
    };
    {
        // "Cancel Update" on the second link: false, though the first link was read again.
        KeynoteDatabase keynotes(*db());
        // Each of the three blocks starts from new copies of the project's databases, so the
        // titles read in one block are not seen in the next.
        ExternalFileDatabase files(*linkedFiles());
        EXPECT_EQ(update(3, keynotes, files), 0);
        ASSERT_EQ(host_->alerts().size(), 1u);
        const auto& alert = host_->alerts().back();
        EXPECT_EQ(alert.title, "Update Linked File");
        EXPECT_EQ(alert.largeText, message);
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Locate File…", "Skip File", "Cancel Update"}));
        EXPECT_EQ(str(byId(keynotes, firstId)->getTitle()), "Changed");
        // The link after the cancelled one was not reached, so its keynote has the old title.
        EXPECT_NE(str(byId(keynotes, lastId)->getTitle()), "Changed");
    }
    {
        // "Skip File" goes on with the next link.
        KeynoteDatabase keynotes(*db());
        ExternalFileDatabase files(*linkedFiles());
        EXPECT_EQ(update(2, keynotes, files), 1);
        EXPECT_EQ(str(byId(keynotes, lastId)->getTitle()), "Changed");
        EXPECT_NE(str(byId(keynotes, movedId)->getTitle()), "Changed");
        // Skipping leaves the link with its old path, so the file stays linked although it was not
        // found.
        EXPECT_EQ(str(files.findRecord(links[1].first, false)->getRecordName()), moved);
    }
    {
        // "Locate File…" asks for the file and shows the CSV import dialog; the link then has the new path.
        KeynoteDatabase keynotes(*db());
        ExternalFileDatabase files(*linkedFiles());
        standin::environmentAreas().fileDialogs.scriptChoice(located, 1);
        // The number of the script is kept to prove below that the dialog came up. An update with
        // no file missing shows none.
        const std::size_t csvDialog =
            dialogs().script(standin::DialogScript{CSVImportDialog::DialogId, {}, {{Kind::Ok}}});
        EXPECT_EQ(update(1, keynotes, files), 1);
        EXPECT_TRUE(dialogs().scriptTaken(csvDialog));
        // The open dialog offered the link's type first.
        EXPECT_EQ(standin::environmentAreas().fileDialogs.requests().back().selectedFilter, 1);
        EXPECT_EQ(str(files.findRecord(links[1].first, false)->getRecordName()), located);
        EXPECT_EQ(str(byId(keynotes, movedId)->getTitle()), "Changed");
        // Locating changes the path under the same link key, so the keynotes need no new reference
        // and no fourth link appears.
        EXPECT_EQ(byId(keynotes, movedId)->getSpecificationId().getGuid(), links[1].first);
        EXPECT_EQ(files.size(), 3u);
    }
}

} // namespace
} // namespace keynotestest
