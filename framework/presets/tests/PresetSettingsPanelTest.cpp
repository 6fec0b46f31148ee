// The refresh macro that the Styles page writes for parts that are no objects, and the message-loop
// tasks by which it brings presets to objects: run by the host's loop, cancelled when the add-on goes.
#include "PresetFixture.h"

#include "Src/Environment/MessageLoop.h"
#include "elements/Door.h"
#include "elements/Object.h"
#include "libraryparts/TypedParameters.h"
#include "presets/PresetSettingsPanel.h"

#include <functional>

using namespace presetstest;

namespace {

const char kHeader5[] = "KTPresetRefreshCounter = int(a)\n"
                        "if (KTPresetRefreshCounter = 5) then end\n"
                        "KTPresetRefreshCounter = 5\n"
                        "parameters KTPresetRefreshCounter = 5\n";
const char kSill09[] = "if (abs(ac_wido_sill - 0.9) > 1e-05) then ac_wido_sill = 0.9\n"
                       "print \"ac_wido_sill = \", ac_wido_sill";

class RefreshScript : public PresetTest {
protected:
    // A door whose sill is 0.9 with the counter and a text parameter.
    static std::unique_ptr<Door> door(std::int16_t counter = 4) {
        auto made = std::make_unique<Door>();
        made->setSillHeight(0.9);
        made->addParameter(new IntegerParameter(String("KTPresetRefreshCounter"), String(), counter, 0, 1, 1, false));
        made->addParameter(new StringParameter(String("roofCladdingType"), String("Wood")));
        return made;
    }
    // The macro for the element and a clone changed by change; changed receives whether a value differs.
    static std::string script(const Element& element, const std::function<void(Element&)>& change,
                              bool* changed = nullptr, bool* written = nullptr) {
        std::unique_ptr<Element> clone(element.clone());
        change(*clone);
        String text;
        bool differs = false;
        bool wrote = false;
        {
            DataBufferOut out(&text);
            wrote = PresetSettingsPanel::writeScript(element, *clone, out, differs);
        }
        if (changed)
            *changed = differs;
        if (written)
            *written = wrote;
        return presetstest::text(text);
    }
    static void setText(Element& element, const char* name, const char* value) {
        dynamic_cast<ParameterList&>(element).findParameter(String(name))->setText(String(value), 0, 0);
    }
};

TEST_F(RefreshScript, AChangedTextIsAssignedAndTheSillIsGuarded) {
    const auto original = door();
    bool changed = false;
    EXPECT_EQ(script(
                  *original, [](Element& e) { setText(e, "roofCladdingType", "Tile"); }, &changed),
              std::string(kHeader5) + "roofCladdingType = \"Tile\"\nparameters roofCladdingType = \"Tile\"\n" +
                  kSill09);
    EXPECT_TRUE(changed);

    // Nothing differs: the header alone.
    EXPECT_EQ(script(
                  *original, [](Element&) {}, &changed),
              kHeader5);
    EXPECT_FALSE(changed);

    // The counter is read as 16 bits and counted on wider.
    const auto last = door(32767);
    EXPECT_EQ(script(*last, [](Element&) {}), "KTPresetRefreshCounter = int(a)\n"
                                              "if (KTPresetRefreshCounter = 32768) then end\n"
                                              "KTPresetRefreshCounter = 32768\n"
                                              "parameters KTPresetRefreshCounter = 32768\n");

    // No counter: nothing is written.
    Door plain;
    plain.addParameter(new StringParameter(String("roofCladdingType"), String("Wood")));
    bool written = true;
    EXPECT_EQ(script(
                  plain, [](Element& e) { setText(e, "roofCladdingType", "Tile"); }, nullptr, &written),
              "");
    EXPECT_FALSE(written);
}

TEST_F(RefreshScript, ArraysAreAssignedCellByCellFromOne) {
    const auto original = door();
    original->addParameter(new IntegerParameter(String("rails"), String(), 0, 0, 3, 1, true));
    original->addParameter(new IntegerParameter(String("grid"), String(), 0, 0, 2, 2, true));
    const std::string made = script(*original, [](Element& e) {
        auto& list = dynamic_cast<ParameterList&>(e);
        for (int row = 0; row < 3; ++row)
            list.findParameter(String("rails"))->setValue(Int32Setting(row + 1), std::uint64_t(row), 0);
        list.findParameter(String("grid"))->setValue(Int32Setting(7), 1, 1);
    });
    EXPECT_EQ(made, std::string(kHeader5) +
                        "dim rails[]\nrails[1] = 1\nrails[2] = 2\nrails[3] = 3\nparameters rails = rails\n"
                        "dim grid[][]\ngrid[1][1] = 0\ngrid[1][2] = 0\ngrid[2][1] = 0\ngrid[2][2] = 7\n"
                        "parameters grid = grid\n" +
                        kSill09);

    // An object has no sill: S is 0.
    Object object;
    object.addParameter(new IntegerParameter(String("KTPresetRefreshCounter"), String(), 0, 0, 1, 1, false));
    object.addParameter(new StringParameter(String("roofCladdingType"), String("Wood")));
    EXPECT_NE(script(object, [](Element& e) { setText(e, "roofCladdingType", "Tile"); })
                  .find("if (abs(ac_wido_sill - 0) > 1e-05) then ac_wido_sill = 0\n"),
              std::string::npos);
}

TEST_F(RefreshScript, TextsThatWouldEndTheirLiteralAreQuotedSafelyOrLeftOut) {
    const struct {
        const char* value;
        const char* lines; // the assignment lines; empty: left out
    } cases[] = {
        {"Tile\" parameters A = 1", "roofCladdingType = 'Tile\" parameters A = 1'\n"
                                    "parameters roofCladdingType = 'Tile\" parameters A = 1'\n"},
        {"it's", "roofCladdingType = \"it's\"\nparameters roofCladdingType = \"it's\"\n"},
        {"both \" and '", ""},
        {"two\nlines", ""},
        {"tab\there", ""},
    };
    for (const auto& c : cases) {
        const auto original = door();
        original->addParameter(new StringParameter(String("finish"), String("oak")));
        const std::string made = script(*original, [&](Element& e) {
            setText(e, "roofCladdingType", c.value);
            setText(e, "finish", "ash");
        });
        // The other values still reach the part.
        EXPECT_EQ(made, std::string(kHeader5) + c.lines + "finish = \"ash\"\nparameters finish = \"ash\"\n" + kSill09)
            << c.value;
    }
}

// Counts its runs and its deletion.
class Probe : public Runnable {
public:
    Probe(int& runs, int& deleted) : runs_(runs), deleted_(deleted) {}
    ~Probe() override { ++deleted_; }
    void run() override { ++runs_; }

private:
    int& runs_;
    int& deleted_;
};

TEST_F(PresetTest, MessageLoopTasksRunOnceFromTheLoopAndAreCancelledWithTheirAddon) {
    int runs = 0, deleted = 0;
    ASSERT_TRUE(MessageLoopExecutor().execute(std::make_unique<Probe>(runs, deleted), "probe"));
    ASSERT_EQ(host_->pendingTaskCount(), 1u);
    EXPECT_EQ(host_->pendingTasks().front().description, "probe");
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(host_->runPendingTasks(), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(deleted, 1);

    ASSERT_TRUE(MessageLoopExecutor().execute(std::make_unique<Probe>(runs, deleted), "probe"));
    host_->quit();
    EXPECT_EQ(host_->pendingTaskCount(), 0u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(deleted, 2);
}

} // namespace
