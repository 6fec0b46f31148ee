#pragma once
// What the coverings' fuzz targets that start the whole add-on share: the input's bytes read one by
// one, and the stand-in host with the add-on started once, in a folder of the run's own.
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/Modeller.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace coveringsfuzz {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int next() { return at_ < size_ ? data_[at_++] : 0; }
    bool empty() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The host of the run, made at the first call; `target` names its folder, `modeller` switches the
// stand-in's modeller on for the targets that need bodies.
inline standin::Host& startedHost(const char* target, bool modeller) {
    static standin::Host* host = [&] {
        standin::environmentAreas().system.setFolderRoot(
            (std::filesystem::temp_directory_path() /
             ("kestrova-" + std::string(target) + "-" + std::to_string(::getpid())))
                .string());
        auto* h = new standin::Host();
        h->log().setEnabled(false);
        h->startUp(h->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "coverings"));
        if (modeller)
            standin::setModellerOn(*h, true);
        return h;
    }();
    return *host;
}

} // namespace coveringsfuzz
