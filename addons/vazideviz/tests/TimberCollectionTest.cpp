// Sorting placed objects into timbers, and the upgrade of what is left: once per library part, the
// objects of an upgraded part marked as blob timbers with their sizes kept.
#include "TimberFixture.h"

#include "timber/Blob.h"
#include "timber/ProfileUpgrade.h"
#include "timber/TimberCollection.h"
#include "timber/TimberKinds.h"

#include "standin/Model3D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vazideviztest {
namespace {

// Checks how placed objects are sorted into timbers and how the remaining ones are upgraded, with
// a library whose folders are real directories on disk. Each test adds library parts, places
// objects of them, reads these back as a list and passes the list to collectTimbers or to an
// upgrade transaction. The results are read from the stored elements, the library, the undo steps
// and the alerts. A given list is upgraded without a question, while a null list makes the
// transaction use the selection and ask first.
class TimberCollection : public TimberTest {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the flag is already down when
    // TimberTest::SetUp starts.
    TimberCollection() { fixtureCreators_ = false; }
    void SetUp() override {
        TimberTest::SetUp();
        // The test name and the process id keep tests running at the same time out of each other's
        // directories. Whatever an earlier process with the same id left there is removed before
        // the folders are made.
        root_ = "/tmp/kestrova-collect-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ + "/parts");
        std::filesystem::create_directories(root_ + "/timber");
        std::filesystem::create_directories(root_ + "/locked");
        // The flag marks a folder as read-only, here only "locked". The selected folder counts
        // from 0, so 1 is "timber", where the copy of a read-only part is expected.
        host_->library().folders() = {{root_ + "/parts", false}, {root_ + "/timber", false}, {root_ + "/locked", true}};
        host_->library().selectedFolder() = 1;
    }
    void TearDown() override {
        TimberTest::TearDown();
        std::filesystem::remove_all(root_);
    }

    // Gives the part a path in the writable "parts" folder. Only the path is set and no file is
    // written, so a test that needs the file on disk creates it itself.
    std::int32_t located(const std::string& name, const std::string& lines) {
        const std::int32_t index = addPart(name, lines);
        host_->library().part(index)->location = root_ + "/parts/" + name + ".gsm";
        host_->library().part(index)->fileName = name + ".gsm";
        return index;
    }
    // The placed element read back as the drawing makes it.
    std::unique_ptr<Object> object(const hostapi::Guid& guid) { return read<Object>(guid); }
    std::vector<std::unique_ptr<Object>> objects(const std::vector<hostapi::Guid>& guids) {
        std::vector<std::unique_ptr<Object>> list;
        for (const hostapi::Guid& guid : guids)
            list.push_back(object(guid));
        return list;
    }
    static std::vector<hostapi::Guid> guidsOf(ElementSelection<Crafted>& timbers) {
        std::vector<hostapi::Guid> guids;
        for (std::size_t i = 0; i < timbers.size(); ++i)
            guids.push_back(ElementSelection<Crafted>::elementOf(timbers.at(i))->getLinkGuid().getRecord());
        return guids;
    }
    void select(const std::vector<hostapi::Guid>& guids) {
        std::vector<hostapi::Neighbour> picked;
        for (const hostapi::Guid& g : guids)
            picked.push_back(hostapi::Neighbour{ElementLink::typeSelectionCode(Object::TypeCode), g, 1, 0});
        elements().selectElements({}, false);
        elements().selectElements(picked, true);
    }

    // Parts with this line are at version 3, the version the profile test expects a part of
    // version 1 to reach.
    const std::string version = "parameter: morvia_version integer value 3\n";
    std::string root_;
};

TEST_F(TimberCollection, TimbersMoveOverAndAnIdentifiedObjectBecomesOne) {
    const hostapi::Guid custom = place(addPart("Custom", version)), extrusion = place(addPart("Extrusion", version));
    setData(custom, "CUST");
    setData(extrusion, "EXTR");
    // This object has no data of its own, just an ID parameter in lower case. That is enough to
    // recognise it as a Custom, and collecting writes the data "CUST-001" in upper case. The ID
    // "none" and a part without an ID lead to nothing.
    const hostapi::Guid lower = place(addPart("Lower", version + "parameter: ID text value \"cust-001\"\n"));
    const hostapi::Guid unknown = place(addPart("Unknown", version + "parameter: ID text value \"none\"\n"));
    const hostapi::Guid bare = place(addPart("Bare", "parameter: A length value 1\n"));

    // Timbers and other objects are mixed on purpose: both the collected timbers and the objects
    // left in the list must keep this order.
    std::vector<std::unique_ptr<Object>> list = objects({unknown, custom, lower, bare, extrusion});
    ElementSelection<Crafted> timbers;
    collectTimbers(plan(), list, timbers, false);
    EXPECT_EQ(guidsOf(timbers), (std::vector<hostapi::Guid>{custom, lower, extrusion}));
    EXPECT_NE(dynamic_cast<Custom*>(timbers.at(1)), nullptr);
    EXPECT_EQ(dataOf(lower), "CUST-001");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->getLinkGuid().getRecord(), unknown);
    EXPECT_EQ(list[1]->getLinkGuid().getRecord(), bare);
    // Writing the data of the identified object leaves no undo step behind.
    EXPECT_TRUE(host_->undoSteps().empty());

    // Upgrade on with nothing left: no transaction.
    std::vector<std::unique_ptr<Object>> onlyTimbers = objects({custom});
    ElementSelection<Crafted> more;
    collectTimbers(plan(), onlyTimbers, more, true);
    EXPECT_EQ(more.size(), 1u);
    EXPECT_TRUE(host_->undoSteps().empty());
}

TEST_F(TimberCollection, WhatIsLeftIsUpgradedOncePerPartAndCollectedAgain) {
    const std::int32_t chair = located("Chair", "parameter: A length value 1\nsection: 3DSC \"block 1, 1, 1\\n\"\n");
    std::vector<hostapi::Guid> chairs = {place(chair), place(chair), place(chair)};
    // Placed from the same part but not in the list, to show that an upgrade reaches every placed
    // object of the part.
    const hostapi::Guid unchosen = place(chair);
    // 0.7 differs from the part's own A of 1, so a size reset to the part's default would show up
    // below.
    for (const hostapi::Guid& g : chairs)
        elements().stored(g)->object.a = 0.7;

    std::vector<std::unique_ptr<Object>> list = objects(chairs);
    ElementSelection<Crafted> timbers;
    collectTimbers(plan(), list, timbers, true);
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(host_->undoSteps()[0].name, "Upgrade Object");
    EXPECT_TRUE(host_->alerts().empty()); // a given list asks nothing
    EXPECT_EQ(guidsOf(timbers), chairs);
    EXPECT_NE(dynamic_cast<Blob*>(timbers.at(0)), nullptr);
    // The upgraded objects are in the timbers and still counted in the list, unlike the recognised
    // ones in the test above, which leave it.
    EXPECT_EQ(list.size(), 3u);
    // Every object of the part is marked, the unchosen one too, and keeps its sizes.
    for (const hostapi::Guid& g : chairs) {
        EXPECT_EQ(dataOf(g), "BLOB");
        EXPECT_NEAR(elements().stored(g)->object.a, 0.7, 1e-9);
    }
    EXPECT_EQ(dataOf(unchosen), "BLOB");
    EXPECT_NE(host_->library().part(chair)->section(hostapi::fourCC("3DSC")), nullptr);
}

TEST_F(TimberCollection, TheCommandAsksOnceForTheSelectedObjects) {
    const std::int32_t chair = located("Chair", "parameter: A length value 1\nsection: 3DSC \"block 1, 1, 1\\n\"\n");
    std::vector<hostapi::Guid> chairs = {place(chair), place(chair), place(chair)};
    for (const hostapi::Guid& g : chairs)
        host_->model3D().setElementBodies(g, {standin::Model3D::cube({0, 0, 0}, 1.0)});
    select(chairs);

    // Answers are queued before the transaction runs, because the question comes up inside it. 2
    // declines and 1 accepts.
    host_->queueAlertAnswer(2); // declined: nothing changes
    ObjectUpgradeTransaction declined(&plan(), nullptr);
    Host::instance().runTransaction(declined);
    EXPECT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(dataOf(chairs[0]), "");

    host_->queueAlertAnswer(1);
    ObjectUpgradeTransaction upgrade(&plan(), nullptr);
    Host::instance().runTransaction(upgrade);
    // Alerts add up over both runs, so 2 means one question for each run and not one for each of
    // the three chairs.
    ASSERT_EQ(host_->alerts().size(), 2u);
    EXPECT_EQ(host_->alerts()[1].largeText, addon_->resourceString(32523, 10));
    for (const hostapi::Guid& g : chairs)
        EXPECT_EQ(dataOf(g), "BLOB");
    // Only the accepted run left an undo step. The declined one added none.
    ASSERT_EQ(host_->undoSteps().size(), 1u);
}

TEST_F(TimberCollection, AProfilePartIsRebuiltOnceFromItsTemplateAndItsTimbersAsked) {
    // The profile text between the two markers: a count of 3 followed by three rows of four
    // numbers. The doubled backslashes leave the escapes in the part's text, to be resolved when
    // the part is read.
    const std::string block =
        "\\n\\t\\tnHoles = 0\\n\\t\\tput 3\\n\\t\\tput 0, 0, 0, 0,\\n0.2, 0, 0, 0,\\n0, 0.1, 0, 0\\n";
    const std::int32_t beam = located("Beam", "parameter: morvia_version integer value 1\n"
                                              "parameter: length length value 2.5\n"
                                              "section: 1DSC \"!MORVIA_PROFILE_START" +
                                                  block + "!MORVIA_PROFILE_END\\n\"\n");
    // The part needs a file at its path here, since located() only sets the path. The content is a
    // placeholder.
    std::ofstream(root_ + "/parts/Beam.gsm") << "part";
    const std::vector<hostapi::Guid> beams = {place(beam), place(beam)};
    for (const hostapi::Guid& g : beams)
        setData(g, "EXTR");
    std::vector<std::unique_ptr<Object>> list = objects(beams);
    // The beams already read back as extrusions, so it is not an unknown kind that calls for the
    // upgrade but the part's version 1.
    ASSERT_NE(dynamic_cast<Extrusion*>(list[0].get()), nullptr);
    const std::int32_t parts = host_->library().count();
    ObjectUpgradeTransaction upgrade(&plan(), &list);
    ASSERT_TRUE(Host::instance().runTransaction(upgrade));
    // The streamed text is evaluated only if the check fails, that is with at least one alert
    // there, so at(0) is not reached on an empty list.
    EXPECT_TRUE(host_->alerts().empty()) << host_->alerts().at(0).largeText;
    // One part rebuilt of the template's version in the old part's place, whose two flags go through the
    // parameter exchange; its placed timbers are its own and gain the template's parameters.
    ASSERT_EQ(host_->library().count(), parts);
    std::vector<std::string> changed;
    // Keeps only the parameter changes among the exchange steps, in the order they were made, and
    // the comparison below checks that order too.
    for (const standin::ExchangeStep& step : host_->library().exchange())
        if (step.code == "CHGP")
            changed.push_back(step.name);
    EXPECT_EQ(changed, (std::vector<std::string>{"changeVersion", "runCalculations"}));
    for (const standin::PartParameter& p : host_->library().part(beam)->parameters) {
        if (p.name == "morvia_version") {
            EXPECT_EQ(p.value(), 3);
        }
    }
    for (const hostapi::Guid& g : beams) {
        // The library index is unchanged, so the placed beams did not have to be moved to another
        // part.
        EXPECT_EQ(elements().stored(g)->object.libraryPartIndex, beam);
        EXPECT_EQ(stored(g, "ID").texts.at(0), "EXTR-001");
    }
}

TEST_F(TimberCollection, TheObjectsOfAReadOnlyPartMoveToItsCopy) {
    const std::int32_t post = addPart("Post", "parameter: A length value 1\nsection: 3DSC \"block 1, 1, 1\\n\"\n");
    // The path is set by hand because located() would put the part in the writable folder. Being
    // in "locked" is what makes the upgrade work on a copy.
    host_->library().part(post)->location = root_ + "/locked/Post.gsm";
    const std::vector<hostapi::Guid> posts = {place(post), place(post)};
    // Only the first post is passed in. Both must move to the copy, yet only this one is collected
    // as a timber at the end.
    std::vector<std::unique_ptr<Object>> list = objects({posts[0]});
    ElementSelection<Crafted> timbers;
    collectTimbers(plan(), list, timbers, true);
    // Library indexes start at 1, so 0 can stand for "no copy found".
    std::int32_t copy = 0;
    for (std::int32_t i = 1; i <= host_->library().count(); ++i)
        if (host_->library().part(i)->location == root_ + "/timber/Post+.gsm")
            copy = i;
    ASSERT_NE(copy, 0);
    for (const hostapi::Guid& g : posts) {
        EXPECT_EQ(elements().stored(g)->object.libraryPartIndex, copy);
        EXPECT_EQ(dataOf(g), "BLOB");
    }
    EXPECT_EQ(timbers.size(), 1u);
}

} // namespace
} // namespace vazideviztest
