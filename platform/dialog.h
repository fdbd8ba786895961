#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Starts the dialog toolkit once per program; false when no display can be opened.
bool initialiseDialogs();

// The encoded bytes of one PNG picture (one size of an icon, say).
struct PngImage {
    const unsigned char* bytes;
    std::size_t size;
};

// Command ids with a meaning of their own: the default answer and the cancel answer.
constexpr int commandOk = 1;
constexpr int commandCancel = 2;

// A modal dialog made from a GtkBuilder description, the way a dialog template works:
// - positions and sizes of a GtkFixed's children, and the fixed's own size, are written in dialog
//   units and become pixels here (one horizontal unit 1.5 px, one vertical unit 1.625 px);
// - controls are addressed by numeric object ids ("1004"); the fixed's children in description
//   order are the tab order;
// - Enter clicks the focused push button, else the default button (also when a list or slider
//   holds the focus); Esc and the close box give the cancel command;
// - a push button gives its id as a command; with no handler, the ok and cancel commands end the
//   dialog with their id as the result, others do nothing.
class Dialog {
public:
    // `windowId` names the GtkWindow object of the description.
    Dialog(const std::string& description, const std::string& windowId);
    ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    void onCommand(int id, std::function<void()> handler);
    // Runs the dialog until `end`; above `owner` (modal to it) when one is given.
    int runModal(const Dialog* owner = nullptr);
    void end(int result);

    // The window's icon, one picture per size (big and small).
    void setIcons(const std::vector<PngImage>& sizes);
    void setPicture(int id, PngImage picture);

    void addListItem(int id, const std::string& text);
    // An index outside the list leaves it without a selection.
    void setListSelection(int id, int index);
    // The selected item's index, -1 when nothing is selected.
    int listSelection(int id) const;

    void setCheck(int id, bool checked);
    bool isChecked(int id) const;

    // Sets the slider's range; ticks follow at every position, on both sides.
    void setSliderRange(int id, int minimum, int maximum);
    // The slider keeps the position within its range.
    void setSliderPosition(int id, int position);
    int sliderPosition(int id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
