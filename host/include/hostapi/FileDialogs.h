#pragma once
// The dialog manager's standard open and save dialogs.
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/Codes.h"

namespace hostapi {

namespace filedialog {
constexpr int Open = 0;
constexpr int Save = 4;
} // namespace filedialog

struct FileDialogFilter {
    std::string text;      // "Comma separated (*.csv)"
    std::string extension; // "csv"
};

struct FileDialogRequest {
    int type = filedialog::Open;
    std::string title;
    std::string folder; // start folder, empty for the host's choice
    std::vector<FileDialogFilter> filters;
    int selectedFilter = 0; // the filter shown first
};

struct FileDialogAnswer {
    bool confirmed = false;
    std::string path; // the chosen file
    int filter = 0;   // the filter the user chose
};

// 'SLPD' (interface family): the host's own location dialog. p1 LocationChoice*.
namespace code {
constexpr std::uint32_t ChooseLocation = fourCC("SLPD");
} // namespace code

struct LocationChoice {
    std::string location; // in: the start (may be empty); out: the chosen location
    bool flag = false;    // passed through to the host's dialog
    bool chosen = false;  // out: the user chose a location
};

class FileDialogServices {
public:
    virtual ~FileDialogServices() = default;
    // Shows the dialog; true and the answer when the user confirms, false when the user cancels.
    virtual bool invoke(const FileDialogRequest& request, FileDialogAnswer& answer) = 0;
};

} // namespace hostapi
