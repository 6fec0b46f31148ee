// The main of every test program: GoogleTest, with each test given its own fresh per-user and common data
// folders ($XDG_DATA_HOME and $XDG_DATA_DIRS) in a temporary folder that is removed after the test. The
// stand-in and the runner keep the add-ons' settings there, so no test reads what another test or an earlier
// run left in the user's own folders. A test that sets the variables itself has them until it restores them.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class FreshDataFolders : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override {
        std::string name = std::string(test.test_suite_name()) + "." + test.name();
        for (char& c : name)
            if (c == '/')
                c = '_'; // parameterised tests
        folder_ = fs::temp_directory_path() / ("kestrova-test-" + std::to_string(::getpid()) + "-" + name);
        std::error_code ec;
        fs::remove_all(folder_, ec);
        fs::create_directories(folder_ / "data", ec);
        fs::create_directories(folder_ / "common", ec);
        user_.set((folder_ / "data").string());
        common_.set((folder_ / "common").string());
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        user_.restore();
        common_.restore();
        // A test may have taken permissions away inside its folders.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }

private:
    struct Variable {
        const char* name;
        std::optional<std::string> before;
        void set(const std::string& value) {
            const char* v = std::getenv(name);
            before = v ? std::optional<std::string>(v) : std::nullopt;
            ::setenv(name, value.c_str(), 1);
        }
        void restore() const { before ? (void)::setenv(name, before->c_str(), 1) : (void)::unsetenv(name); }
    };
    fs::path folder_;
    Variable user_{"XDG_DATA_HOME", {}}, common_{"XDG_DATA_DIRS", {}};
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDataFolders);
    return RUN_ALL_TESTS();
}
