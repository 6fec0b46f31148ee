#pragma once
// The version maps of an update check, and where they come from. Installed: the version texts that the
// family's add-ons carry beside their libraries ("<library>.version": the product name, a tab, the
// version), under the folder that holds the update add-on's own file. Available: the versions document
// of the host release (<versions><product name="..." version="..."/>...</versions>), fetched with one
// bounded GET over HTTPS (plain HTTP only to a loopback address). Either collection succeeds whole or
// fails.
#include "Src/Environment/String.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {
class Directory;
}

namespace update {

// Product name to version.
using VersionMap = std::map<kestrova::String, double>;

struct VersionEntry {
    kestrova::String product;
    double version = 0.0;
};

class VersionSource {
public:
    virtual ~VersionSource() = default;
    // Every entry the source holds; false when the source could not be read.
    virtual bool read(std::vector<VersionEntry>& entries) = 0;
};

// Fills out from the source; a product met twice keeps the higher version (higher by more than 1e-5).
// False, with out empty, when the source could not be read.
bool collectVersions(VersionSource& source, VersionMap& out);

// True at the first installed product whose available version is higher by more than 1e-5; products in
// one map only are ignored.
bool hasNewerVersions(const VersionMap& installed, const VersionMap& available);

// A version text's line: the product name, a tab, the version (a number); false for anything else.
bool readVersionText(const std::string& text, VersionEntry& out);
// The versions document; false when it is malformed: not XML of that form, or a product without both
// attributes or whose version is not a number.
bool readVersionsDocument(const std::string& text, std::vector<VersionEntry>& out);

// The version texts under a folder; a null folder, or one that cannot be walked, cannot be read.
class InstalledVersions : public VersionSource {
public:
    explicit InstalledVersions(const kestrova::Directory* folder) : folder_(folder) {}
    bool read(std::vector<VersionEntry>& entries) override;

private:
    const kestrova::Directory* folder_;
};

// The options one fetch sets on its transfer.
struct TransferPlan {
    std::string protocols; // the one scheme allowed: "https", or "http" for a loopback address
    bool verifyPeer = true;
    long verifyHost = 2;
    bool followRedirects = false;
    long timeoutMilliseconds = 0;
    std::size_t maxBytes = 0;
    bool direct = false; // no proxy: a loopback address is reached directly
};

constexpr std::chrono::milliseconds kFetchBound{5000};
constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;

// The plan for an address; nullopt for a scheme other than https, or http to an address that is not
// 127.0.0.1 or ::1 (refused before any connection).
std::optional<TransferPlan> planTransfer(const std::string& address, std::chrono::milliseconds bound);
// One GET; true with the body for a status of 200 within the bound and the size cap.
bool fetchDocument(const std::string& address, std::chrono::milliseconds bound, std::string& body);

// The versions document's address: KESTROVA_UPDATE_VERSIONS_URL when set, else STRS 32530/3.
std::string versionsAddress();

// The versions document at an address, read whole.
class AvailableVersions : public VersionSource {
public:
    explicit AvailableVersions(std::string address, std::chrono::milliseconds bound = kFetchBound)
        : address_(std::move(address)), bound_(bound) {}
    bool read(std::vector<VersionEntry>& entries) override;

private:
    std::string address_;
    std::chrono::milliseconds bound_;
};

} // namespace update
