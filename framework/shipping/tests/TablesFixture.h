#pragma once
// A host with memory, text, file and code-page services for the table tests, a temporary folder, and
// helpers that read text into a GenericCSV and write one out.
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/String.h"
#include "shipping/CSVReader.h"
#include "shipping/CSVWriter.h"
#include "shipping/GenericCSV.h"
#include "standin/EnvironmentAreas.h"
#include "standin/MemoryAndUnicode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tablestest {

using kestrova::String;
using Rows = std::vector<std::vector<std::string>>;

inline std::string str(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::installEnvironmentAreas(*services_.table());
        kestrova::setHostServices(services_.table());
        folder_ = std::filesystem::temp_directory_path() /
                  ("kestrova-tables-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        kestrova::setHostServices(nullptr);
        EXPECT_EQ(services_.memory().liveBlocks(), 0) << "blocks or handles left allocated";
        standin::resetEnvironmentAreas();
        std::filesystem::remove_all(folder_);
    }

    std::string pathOf(const std::string& name) const { return (folder_ / name).string(); }
    std::string writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(pathOf(name), std::ios::binary) << bytes;
        return pathOf(name);
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static Rows rowsOf(const kestrova::GenericCSV& table) {
        Rows rows;
        for (const auto& row : table.rows) {
            rows.emplace_back();
            for (const String& field : row.fields)
                rows.back().push_back(str(field));
        }
        return rows;
    }

    static bool readCsv(const std::string& text, kestrova::GenericCSV& table, const char* separator = ",",
                        bool quoted = true, std::uint64_t maxRecords = 0) {
        kestrova::DataBufferIn in(text.data(), static_cast<int>(text.size()), 99);
        kestrova::CSVReader reader(&in);
        return reader.read(table, separator, quoted, maxRecords, "\r\n");
    }
    static Rows readRows(const std::string& text, const char* separator = ",", bool quoted = true) {
        kestrova::GenericCSV table;
        EXPECT_TRUE(readCsv(text, table, separator, quoted));
        return rowsOf(table);
    }

    static std::string writeCsv(const kestrova::CSVShipping& table, const char* separator, bool quote,
                                const char* lineEnd = "\n", bool* ok = nullptr) {
        return writeCsv(table, separator, quote ? kestrova::CSVQuoting::All : kestrova::CSVQuoting::None, lineEnd, ok);
    }
    static std::string writeCsv(const kestrova::CSVShipping& table, const char* separator, kestrova::CSVQuoting quoting,
                                const char* lineEnd = "\n", bool* ok = nullptr) {
        String text;
        bool result;
        {
            kestrova::DataBufferOut out(&text);
            kestrova::CSVWriter writer(&out);
            result = writer.write(table, separator, lineEnd, quoting);
        }
        if (ok)
            *ok = result;
        return str(text);
    }

    static kestrova::GenericCSV tableOf(const Rows& rows) {
        kestrova::GenericCSV table;
        for (const auto& row : rows) {
            auto& r = table.rows.emplace_back();
            for (const auto& field : row)
                r.fields.emplace_back(field.data(), static_cast<int>(field.size()));
        }
        return table;
    }

    standin::BasicServices services_;
    std::filesystem::path folder_;
};

} // namespace tablestest
