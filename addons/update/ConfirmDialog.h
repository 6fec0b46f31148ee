#pragma once
// ConfirmDialog: the add-on's yes/no question (dialog 32521): a title, two texts and, when a width is
// given, the dialog made that wide with its buttons kept at the right edge and its texts grown to match.
// The answer is true only when "Yes" closed it.
#include "interface/Controls.h"
#include "interface/Dialog.h"

#include <cstdint>
#include <memory>

namespace update {

class ConfirmDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t DialogId = 32521;
    enum Item : std::int16_t { kYes = 3, kNo = 4, kFirstText = 5, kSecondText = 6 };

    // width 0 keeps the resource's width.
    ConfirmDialog(const kestrova::String& title, const kestrova::String& text1, const kestrova::String& text2,
                  std::int16_t width);
    ~ConfirmDialog() override;

    // Opens the dialog modally; true when "Yes" closed it.
    bool ask();

protected:
    void onOpen() override;
    void onOpened() override;

private:
    class ClickHandler : public kestrova::ActionSubscriber {
    public:
        explicit ClickHandler(ConfirmDialog& dialog) : dialog_(dialog) {}
        bool handleAction(kestrova::ActionEvent& event) override;

    private:
        ConfirmDialog& dialog_;
    };

    kestrova::String title_, text1_, text2_;
    std::int16_t width_;
    bool answer_ = false;
    ClickHandler clicks_;
    // The controls belong to the panel.
    kestrova::Button* yes_ = nullptr;
    kestrova::Button* no_ = nullptr;
    kestrova::StaticText* first_ = nullptr;
    kestrova::StaticText* second_ = nullptr;
};

} // namespace update
