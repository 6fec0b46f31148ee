// The door and window edit watchers: an edit that changes a door's or window's shape has it rebuild itself
// ("updateAll" 1, written back, 'RPAS'); moves and the other element type leave it alone.
#include "JoineryFixture.h"

#include <map>

namespace joinerytest {
namespace {

using standin::PartParameter;

class EditWatcherTest : public JoineryTest {
protected:
    void SetUp() override {
        JoineryTest::SetUp();
        host_->openProject("/tmp/ruzevuv-watch.pln");
        standin::LibraryParts& library = host_->library();
        const auto part = [&](const char* name, std::int32_t type, bool updateAll) {
            standin::StoredPart p;
            p.type = type;
            p.documentName = name;
            p.parameters = {PartParameter::number("A", hostapi::paramtypeid::Length, 0.9)};
            if (updateAll)
                p.parameters.push_back(PartParameter::number("updateAll", hostapi::paramtypeid::Integer, 0));
            const std::int32_t index = library.addPart(p);
            // The part's rebuild: each run is counted with the "updateAll" it saw.
            library.setPlacedBehaviour(
                name, [this, name = std::string(name)](std::vector<PartParameter>& ps, standin::PlacedElementRun&) {
                    for (const PartParameter& p : ps)
                        if (p.name == "updateAll")
                            runs_[name].push_back(p.value());
                });
            return index;
        };
        door_ = add(hostapi::elemtype::Door, part("Panel Door", hostapi::libtype::Door, true));
        plainDoor_ = add(hostapi::elemtype::Door, part("Plain Door", hostapi::libtype::Door, false));
        window_ = add(hostapi::elemtype::Window, part("Casement", hostapi::libtype::Window, true));
    }
    // A placed door or window on the plan, observed as the host keeps observers in a project.
    hostapi::Guid add(std::int16_t type, std::int32_t part) {
        hostapi::ElementRecord r;
        r.header.typeID = type;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.opening.libraryPartIndex = part;
        const hostapi::Guid guid = elements().addElement(r);
        *elements().parameters(guid) = host_->library().part(part)->parameters;
        elements().attachObserver(guid);
        return guid;
    }
    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }
    static double updateAll(const hostapi::Guid& guid) {
        for (const PartParameter& p : *elements().parameters(guid))
            if (p.name == "updateAll")
                return p.value();
        return -1;
    }
    // One notification of the element, with an edit record of the type for code 4.
    static void notify(std::int32_t code, const hostapi::Guid& guid, std::uint32_t edit = 0) {
        standin::NotificationItem item;
        item.code = code;
        item.header = elements().stored(guid)->header;
        if (code == 4) {
            item.edit.emplace();
            item.edit->typeID = edit;
        }
        elements().raiseSeries({item});
    }
    // The parameter scripts run for the element.
    std::size_t scripts(const hostapi::Guid& guid) const {
        std::size_t n = 0;
        for (const standin::LogEntry& e : host_->log().entries())
            n += e.service == "RPAS" && e.args.find(hostapi::guidToText(guid)) != std::string::npos;
        return n;
    }
    // The element writes since the log was cleared (the element service names no element).
    std::size_t writes() const { return host_->log().count("elements", "changeElement"); }

    hostapi::Guid door_, plainDoor_, window_;
    std::map<std::string, std::vector<double>> runs_;
};

TEST_F(EditWatcherTest, AStretchRebuildsTheDoorAndAMoveDoesNot) {
    host_->log().clear();
    elements().dragElements({door_}, 0.1, 0);
    EXPECT_EQ(updateAll(door_), 0);
    EXPECT_EQ(writes(), 0u);
    EXPECT_EQ(scripts(door_), 0u);
    for (const std::uint32_t edit : {fourCC("ELEV"), fourCC("MIRR"), fourCC("ROTZ")})
        notify(4, door_, edit);
    EXPECT_EQ(writes(), 0u);

    notify(4, door_, fourCC("VSTR"));
    EXPECT_EQ(updateAll(door_), 1);
    // One write, outside any undo step, and one rebuild that saw the new value; the write does not come
    // back to the watcher.
    const std::vector<standin::LogEntry> written = host_->log().find("elements", "changeElement");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(written[0].undoStep.empty());
    EXPECT_GT(written[0].depth, 0);
    EXPECT_EQ(scripts(door_), 1u);
    EXPECT_EQ(runs_["Panel Door"], std::vector<double>{1});
    EXPECT_TRUE(host_->undoSteps().empty());
}

TEST_F(EditWatcherTest, ANewDoorIsObservedBeforeItIsWritten) {
    elements().detachObserver(door_);
    host_->log().clear();
    notify(1, door_);
    std::vector<std::string> order;
    for (const standin::LogEntry& e : host_->log().entries())
        if (e.service == "attachObserver" || e.service == "changeElement")
            order.push_back(e.service);
    EXPECT_EQ(order, (std::vector<std::string>{"attachObserver", "changeElement"}));
    EXPECT_EQ(updateAll(door_), 1);
}

TEST_F(EditWatcherTest, OtherCodesTypesAndPartsAreLeftAlone) {
    host_->log().clear();
    for (const std::int32_t code : {2, 5})
        notify(code, door_);
    EXPECT_EQ(writes(), 0u);
    // A part without "updateAll" is not written.
    notify(3, plainDoor_);
    EXPECT_EQ(writes(), 0u);
    EXPECT_EQ(scripts(plainDoor_), 0u);
    // Codes 12 and 15 count as changes.
    notify(12, door_);
    notify(15, door_);
    EXPECT_EQ(scripts(door_), 2u);
    // A window's change reaches only the window watcher, which writes it once.
    host_->log().clear();
    notify(3, window_);
    EXPECT_EQ(writes(), 1u);
    EXPECT_EQ(scripts(window_), 1u);
    EXPECT_EQ(updateAll(window_), 1);
}

} // namespace
} // namespace joinerytest
