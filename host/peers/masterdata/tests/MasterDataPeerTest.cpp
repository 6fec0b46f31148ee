// The Masterspec peer in the stand-in host, called as another add-on calls it: the size and data answers,
// the synchronise request, its switches, and availability.
#include "MasterDataPeer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "hostapi/Commands.h"
#include "hostapi/Memory.h"
#include "hostapi/Requests.h"
#include "hostapi/ServiceTable.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

namespace {

using hostapi::Result;

// Filled through setImported, which SetUp hands to loadBareAddon; the tests use the host's
// services through it as the calling add-on would.
hostapi::ServiceTable* table = nullptr;
const unsigned char mdid[] = {7, 0, 0, 0, 9, 0, 0, 0};
const hostapi::ResourceEntry entries[] = {{hostapi::fourCC("MDID"), 32500, mdid, sizeof mdid}};
// The module points to entries and these to mdid, so all three stand at namespace scope, where
// they outlast every host a test creates.
const hostapi::ResourceModule resources{entries, 1};

Result setImported(hostapi::ServiceTable* t) {
    table = t;
    return 0;
}

// Has to equal the "SpecGUID" of a specification in the peer's compiled-in data; the tests below
// ask for it and file keynotes under it.
constexpr const char* kGS1 = "5A000000-0000-4000-8000-000000000001";

// Gives each test a new host with two add-ons, a bare caller and the peer, and plays the caller's
// side of the 'MSGS' protocol through call and load.
class Peer : public ::testing::Test {
protected:
    void SetUp() override {
        // The peer's state is static and outlives the host, so without this the faults, logged
        // calls and filed keynotes of one test would reach the next.
        masterspecpeer::reset();
        caller_ = &standin::loadBareAddon(host_, "caller", &resources, &setImported);
        host_.loadInProcess(&masterspecpeer::getExported, &masterspecpeer::setImported, "masterspec");
        host_.startUpAll();
    }

    hostapi::ModuleId peer() const { return {masterspecpeer::developerId(), masterspecpeer::localId()}; }

    // Calls 'MSGS' 2 with the framework's two identity parameters and the given ones into block.
    Result call(const std::vector<hostapi::CommandParam>& given, char* block) {
        hostapi::ParamList* list = nullptr;
        auto& requests = *table->requests;
        requests.request(hostapi::Family::Goodies, hostapi::code::CreateParams, &list);
        // The identity parameters go first, so the peer logs them ahead of the given ones.
        std::vector<hostapi::CommandParam> all{{"command_id", hostapi::paramtype::Integer, "", 1297303379},
                                               {"command_version", hostapi::paramtype::Integer, "", 0}};
        all.insert(all.end(), given.begin(), given.end());
        for (hostapi::CommandParam& p : all)
            requests.request(hostapi::Family::Goodies, hostapi::code::AppendParam, list, &p);
        // The result is kept in a variable so that the parameter list is freed whatever the answer
        // was.
        const Result r = table->commands->callCommand(peer(), hostapi::fourCC("MSGS"), 2, list, block, false);
        requests.request(hostapi::Family::Goodies, hostapi::code::FreeParams, list);
        return r;
    }

    static hostapi::CommandParam integer(const char* name, std::int32_t value) {
        return {name, hostapi::paramtype::Integer, "", value};
    }
    static hostapi::CommandParam text(const char* name, const std::string& value) {
        return {name, hostapi::paramtype::Text, value};
    }

    // The size answer's text and the data answer of one load.
    std::pair<std::string, std::string> load(const std::string& specificationId) {
        std::vector<hostapi::CommandParam> params;
        if (!specificationId.empty())
            params.push_back(text("specificationId", specificationId));
        params.push_back(integer("getSize", 1));
        // 50 bytes is the smallest block the peer accepts for a size answer.
        char* block = table->memory->allocatePtr(50);
        std::memset(block, 0, 50);
        EXPECT_EQ(call(params, block), 0);
        // Bounded by the block's size, so the read stops at 50 even if no NUL was written.
        const std::string size(block, strnlen(block, 50));
        // "getSize" was pushed last, so back() is that parameter. Nothing else differs between the
        // two calls, so the data matches the size just announced.
        params.back().integer = 0;
        const long n = std::strtol(size.c_str(), nullptr, 10);
        // The data pass reuses the block at exactly the announced size; the pointer is replaced
        // because resizing may move it.
        block = table->memory->resizePtr(block, n);
        EXPECT_EQ(call(params, block), 0);
        // The data ends without a NUL, so the string is made from the explicit length.
        std::string data(block, static_cast<std::size_t>(n));
        table->memory->killPtr(block);
        return {size, data};
    }

    standin::Host host_;
    standin::LoadedAddon* caller_ = nullptr;
};

TEST_F(Peer, ServesItsCommandUnderTheKeynoteAddonsMasterspecIdentity) {
    EXPECT_EQ(masterspecpeer::developerId(), 1262834515);
    EXPECT_EQ(masterspecpeer::localId(), 1297305667);
    // Here 0 means available. The peer registers version 2 alone, so asking for version 1 has to
    // give something else.
    EXPECT_EQ(table->commands->isCommandAvailable(peer(), hostapi::fourCC("MSGS"), 2), 0);
    EXPECT_NE(table->commands->isCommandAvailable(peer(), hostapi::fourCC("MSGS"), 1), 0);
}

TEST_F(Peer, AnswersTheProjectListAndOneSpecification) {
    const auto [size, all] = load("");
    EXPECT_EQ(size, std::to_string(all.size()));
    EXPECT_NE(all.find("<noticeTitle>Masterspec Notice</noticeTitle>"), std::string::npos);
    EXPECT_NE(all.find("Old Depot"), std::string::npos);
    EXPECT_EQ(all.find("WorkSections"), std::string::npos);

    const auto [size1, one] = load(kGS1);
    // Matches only because the peer writes no white space between elements, and it requires the
    // list to follow the title directly.
    EXPECT_NE(one.find("<ClauseTitle>Mortar</ClauseTitle><Vurovuza><Keynote>"), std::string::npos);
    EXPECT_EQ(one.find("Old Depot"), std::string::npos);

    // Two loads of two calls each: entries 0 and 1 are the size and data passes of the project
    // list, 2 and 3 those of kGS1.
    ASSERT_EQ(masterspecpeer::calls().size(), 4u);
    const masterspecpeer::Call& first = masterspecpeer::calls()[0];
    // Sent as an integer; the log keeps it as decimal text.
    EXPECT_EQ(first.parameter("command_id"), "1297303379");
    EXPECT_EQ(first.parameter("getSize"), "1");
    EXPECT_FALSE(first.has("specificationId"));
    EXPECT_EQ(masterspecpeer::calls()[3].parameter("specificationId"), kGS1);
}

TEST_F(Peer, SynchroniseFilesCustomKeynotesAndStampsThem) {
    // C2 without a clause, C3 naming the clause gC, C4 naming a clause gS1 does not have.
    const auto custom = [](const char* id, const char* clause) {
        // The id ends the GUID and is also the "KeynoteID_Custom" and the start of the note, so
        // "C2" alone identifies a keynote in the checks below.
        std::string k = std::string("<Keynote_Custom><KeynoteGUID_Custom>5A000000-0000-4000-8000-0000000000") + id +
                        "</KeynoteGUID_Custom><KeynoteID_Custom>" + id + "</KeynoteID_Custom><KeynoteText_Custom>" +
                        id + " note</KeynoteText_Custom><specId>" + kGS1 + "</specId>";
        if (*clause)
            k += std::string("<clauseId>") + clause + "</clauseId>";
        return k + "</Keynote_Custom>";
    };
    const std::string customs = "<Keynotes_Custom>" + custom("C2", "") +
                                custom("C3", "5A000000-0000-4000-8000-000000000021") +
                                custom("C4", "5A000000-0000-4000-8000-0000000000FF") + "</Keynotes_Custom>";
    // Exactly as long as the XML, with no room for a NUL, because the peer takes the block's size
    // as the length of the text.
    char* block = table->memory->allocatePtr(std::int64_t(customs.size()));
    std::memcpy(block, customs.data(), customs.size());
    // The presence of the parameter selects the request; its value is not read.
    ASSERT_EQ(call({text("synchronise", "")}, block), 0);
    EXPECT_EQ(block[0], 'T');
    table->memory->killPtr(block);

    std::map<std::string, std::string> filed; // id -> clause
    for (const auto& k : masterspecpeer::customKeynotes()) {
        // C1 belongs to the compiled-in data and was not part of this request.
        if (k.id == "C1")
            continue;
        filed[k.id] = k.clauseId;
        EXPECT_EQ(k.specId, kGS1) << k.id;
        // The stamp comes from the host's clock, which is why a fixed text can be expected.
        EXPECT_EQ(k.updated, "2024-01-01T00:00:00Z") << k.id;
    }
    EXPECT_EQ(filed, (std::map<std::string, std::string>{
                         {"C2", ""}, {"C3", "5A000000-0000-4000-8000-000000000021"}, {"C4", ""}}));
    // Filed at specification level, C2 and C4 come back in the list's "Keynotes_Custom"; C3 in the
    // clause's list, after C1.
    const std::string answer = load(kGS1).second;
    // With a start position of 0, rfind can match only at the beginning, so this tests for a
    // prefix.
    EXPECT_EQ(answer.rfind("<SpecData><noticeTitle>Masterspec Notice</noticeTitle>", 0), 0u);
    const std::size_t list = answer.find("<Keynotes_Custom><Keynote_Custom>");
    ASSERT_NE(list, std::string::npos);
    const std::size_t clause = answer.find("<ClauseTitle>Mortar</ClauseTitle>");
    // This is the first closing tag in the answer, so the checks rely on the Mortar clause being
    // the first one.
    const std::size_t clauseEnd = answer.find("</Clause>");
    // The surrounding ">" and closing tag make the id match a whole "KeynoteID_Custom" text and
    // not the end of a GUID.
    const auto at = [&answer](const char* id) { return answer.find(std::string(">") + id + "</KeynoteID_Custom>"); };
    for (const char* id : {"C2", "C4"})
        EXPECT_TRUE(at(id) > list && (at(id) < clause || at(id) > clauseEnd)) << id;
    // A search that finds nothing gives npos, larger than any position, so a missing C3 fails the
    // second comparison.
    EXPECT_TRUE(at("C3") > at("C1") && at("C3") < clauseEnd);

    // The refused call answers 0 like a successful one; the '<' still in place is the only sign.
    masterspecpeer::setFault(masterspecpeer::Fault::synchroniseRefused);
    block = table->memory->allocatePtr(std::int64_t(customs.size()));
    std::memcpy(block, customs.data(), customs.size());
    EXPECT_EQ(call({text("synchronise", "")}, block), 0);
    EXPECT_EQ(block[0], '<');
    table->memory->killPtr(block);
}

TEST_F(Peer, SwitchesMakeTheSizeAnswerWrong) {
    const struct {
        masterspecpeer::Fault fault;
        std::string text;
    } cases[] = {{masterspecpeer::Fault::sizeNegative, "-5"},  {masterspecpeer::Fault::sizeNotNumber, "abc"},
                 {masterspecpeer::Fault::sizeZero, "0"},       {masterspecpeer::Fault::sizeEmpty, ""},
                 {masterspecpeer::Fault::sizeTrailing, "12x"}, {masterspecpeer::Fault::sizeAboveCap, "268435457"}};
    char* block = table->memory->allocatePtr(50);
    for (const auto& c : cases) {
        masterspecpeer::setFault(c.fault);
        // The filler shows that the peer wrote the NUL itself: for sizeEmpty the first byte must
        // change from 'z' to NUL, for "-5" the third.
        std::memset(block, 'z', 50);
        ASSERT_EQ(call({integer("getSize", 1)}, block), 0);
        EXPECT_EQ(std::string(block, strnlen(block, 50)), c.text);
    }
    // The block still holds "268435457" and its NUL at index 9 from the last case, so finding no
    // NUL shows that all 50 bytes were overwritten.
    masterspecpeer::setFault(masterspecpeer::Fault::sizeWithoutNul);
    ASSERT_EQ(call({integer("getSize", 1)}, block), 0);
    EXPECT_EQ(std::memchr(block, 0, 50), nullptr);
    masterspecpeer::setFault(masterspecpeer::Fault::errorCode);
    EXPECT_NE(call({integer("getSize", 1)}, block), 0);
    table->memory->killPtr(block);

    // A block smaller than the answer is refused.
    masterspecpeer::setFault(masterspecpeer::Fault::none);
    // With the fault cleared, the refusal comes from the size alone: the peer compares the 10
    // bytes with the data's length before copying anything.
    block = table->memory->allocatePtr(10);
    EXPECT_NE(call({integer("getSize", 0)}, block), 0);
    table->memory->killPtr(block);
}

} // namespace
