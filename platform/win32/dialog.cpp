/*
 * Runs modal dialogs built from the program's dialog templates. A Dialog owns a DialogWindow that
 * holds command handlers and, until the window exists, a queue of changes stored as closures.
 * runModal passes that record as the creation parameter. The dialog procedure stores it at
 * WM_INITDIALOG, replays the queue, and then routes button clicks to the handlers. The getters
 * read the live controls, and with no window up they return -1, false or 0.
 */
#include "platform/dialog.h"

#include <windows.h>
#include <commctrl.h>

#include <iterator>
#include <map>

// Dialogs from the program's own dialog templates: `description` is the template's resource name
// ("#102" for id 102). Changes asked for before the dialog runs are kept and made when its window
// exists (WM_INITDIALOG), as a dialog framework's data exchange does.
namespace platform {
namespace win32 {

// hwnd is null before WM_INITDIALOG and again after WM_DESTROY; apply, send and the getters all
// key off it.
struct DialogWindow {
    std::string templateName;
    HWND hwnd = nullptr;
    std::map<int, std::function<void()>> handlers;
    std::vector<std::function<void(HWND)>> pending;

    // So every setter works both before runModal and from a handler while the dialog is up.
    void apply(std::function<void(HWND)> change) {
        if (hwnd) {
            change(hwnd);
        } else {
            pending.push_back(std::move(change));
        }
    }

    LRESULT send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return hwnd ? SendDlgItemMessageA(hwnd, id, message, wParam, lParam) : 0;
    }
};

}  // namespace win32

namespace {

using win32::DialogWindow;

constexpr DWORD iconFormatVersion = 0x00030000;

INT_PTR CALLBACK dialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores the record, so the later cases check it before use.
    auto* impl = reinterpret_cast<DialogWindow*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        impl = reinterpret_cast<DialogWindow*>(lParam);
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        impl->hwnd = hwnd;
        // Replayed in the order the calls were made, so an addListItem queued before
        // setListSelection has its item in place when the selection is set.
        for (const auto& change : impl->pending) change(hwnd);
        impl->pending.clear();
        return TRUE;
    case WM_COMMAND: {
        // Only button clicks are handled; other control notifications return FALSE to the default
        // handling.
        if (!impl || HIWORD(wParam) != BN_CLICKED) return FALSE;
        const int id = LOWORD(wParam);
        auto handler = impl->handlers.find(id);
        if (handler != impl->handlers.end()) {
            handler->second();
        } else if (id == IDOK || id == IDCANCEL) {
            EndDialog(hwnd, id);  // Enter, Esc and the close box arrive as these two
        }
        return TRUE;
    }
    case WM_DESTROY:
        // From here on, setters queue into pending again and a later runModal replays them.
        if (impl) impl->hwnd = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

// A null icon results if the system cannot read the bytes as icon data.
HICON iconFromPng(const PngImage& picture) {
    return CreateIconFromResourceEx(const_cast<PBYTE>(picture.bytes), DWORD(picture.size), TRUE, iconFormatVersion,
                                    0, 0, LR_DEFAULTCOLOR);
}

}  // namespace

struct Dialog::Impl : DialogWindow {};

bool initialiseDialogs() {
    InitCommonControls();  // the trackbar's window class
    return true;
}

Dialog::Dialog(const std::string& description, const std::string&) : impl_(std::make_unique<Impl>()) {
    impl_->templateName = description;
}

Dialog::~Dialog() = default;

void Dialog::onCommand(int id, std::function<void()> handler) { impl_->handlers[id] = std::move(handler); }

int Dialog::runModal(const Dialog* owner) {
    // An owner whose dialog is not up leaves this dialog without an owner window.
    HWND ownerWindow = owner ? owner->impl_->hwnd : nullptr;
    // The record goes out as a DialogWindow* and dialogProcedure casts it back to the same type.
    // impl_ stays alive because this call blocks until the dialog ends. The result is the value
    // passed to EndDialog, or -1 when the dialog cannot be created.
    INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), impl_->templateName.c_str(), ownerWindow,
                                     dialogProcedure, reinterpret_cast<LPARAM>(static_cast<DialogWindow*>(impl_.get())));
    return int(result);
}

void Dialog::end(int result) {
    if (impl_->hwnd) EndDialog(impl_->hwnd, result);
}

void Dialog::setIcons(const std::vector<PngImage>& sizes) {
    // The first picture becomes the large icon and the second the small one; any further pictures
    // are ignored.
    static constexpr WPARAM iconKinds[] = {ICON_BIG, ICON_SMALL};
    for (size_t i = 0; i < sizes.size() && i < std::size(iconKinds); ++i) {
        HICON icon = iconFromPng(sizes[i]);
        impl_->apply([icon, kind = iconKinds[i]](HWND hwnd) { SendMessageA(hwnd, WM_SETICON, kind, LPARAM(icon)); });
    }
}

void Dialog::setPicture(int id, PngImage picture) {
    HICON icon = iconFromPng(picture);
    impl_->apply([id, icon](HWND hwnd) { SendDlgItemMessageA(hwnd, id, STM_SETICON, WPARAM(icon), 0); });
}

void Dialog::addListItem(int id, const std::string& text) {
    impl_->apply([id, text](HWND hwnd) { SendDlgItemMessageA(hwnd, id, CB_ADDSTRING, 0, LPARAM(text.c_str())); });
}

// An index outside the list clears the selection.
void Dialog::setListSelection(int id, int index) {
    impl_->apply([id, index](HWND hwnd) { SendDlgItemMessageA(hwnd, id, CB_SETCURSEL, WPARAM(index), 0); });
}

int Dialog::listSelection(int id) const {
    // CB_GETCURSEL also gives -1 when nothing is selected.
    return impl_->hwnd ? int(impl_->send(id, CB_GETCURSEL)) : -1;
}

void Dialog::setCheck(int id, bool checked) {
    impl_->apply([id, checked](HWND hwnd) { CheckDlgButton(hwnd, id, checked ? BST_CHECKED : BST_UNCHECKED); });
}

bool Dialog::isChecked(int id) const {
    return impl_->hwnd && IsDlgButtonChecked(impl_->hwnd, id) == BST_CHECKED;
}

void Dialog::setSliderRange(int id, int minimum, int maximum) {
    impl_->apply([id, minimum, maximum](HWND hwnd) {
        // MAKELPARAM packs both bounds into one value, so each must fit in 16 bits.
        SendDlgItemMessageA(hwnd, id, TBM_SETRANGE, TRUE, MAKELPARAM(minimum, maximum));
    });
}

void Dialog::setSliderPosition(int id, int position) {
    // TRUE redraws the thumb at its new position at once.
    impl_->apply([id, position](HWND hwnd) { SendDlgItemMessageA(hwnd, id, TBM_SETPOS, TRUE, LPARAM(position)); });
}

int Dialog::sliderPosition(int id) const { return int(impl_->send(id, TBM_GETPOS)); }

}  // namespace platform
