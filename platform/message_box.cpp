#include "platform/message_box.h"

#include "platform/window.h"

#include <cstdio>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

MessageRecorder& messageRecorder() {
    static MessageRecorder recorder;
    return recorder;
}

// Set: messages go to standard error under this program name.
std::string& standardErrorProgramName() {
    static std::string name;
    return name;
}

// GTK installs Xlib's process-wide error handlers when it starts. The program's own X
// connections keep the handlers they had; only GTK's connection goes to GTK's.
XErrorHandler programErrorHandler = nullptr;
XErrorHandler gtkErrorHandler = nullptr;
XIOErrorHandler programIoErrorHandler = nullptr;
XIOErrorHandler gtkIoErrorHandler = nullptr;

Display* gtkDisplay() {
    GdkDisplay* display = gdk_display_get_default();
    return (display && GDK_IS_X11_DISPLAY(display)) ? gdk_x11_display_get_xdisplay(display) : nullptr;
}

int dispatchXError(Display* display, XErrorEvent* event) {
    return (display == gtkDisplay() ? gtkErrorHandler : programErrorHandler)(display, event);
}

int dispatchXIoError(Display* display) {
    return (display == gtkDisplay() ? gtkIoErrorHandler : programIoErrorHandler)(display);
}

bool startGtk() {
    programErrorHandler = XSetErrorHandler(nullptr);
    programIoErrorHandler = XSetIOErrorHandler(nullptr);
    bool started = gtk_init_check(nullptr, nullptr);
    gtkErrorHandler = XSetErrorHandler(dispatchXError);
    gtkIoErrorHandler = XSetIOErrorHandler(dispatchXIoError);
    return started;
}

GtkMessageType gtkMessageType(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error: return GTK_MESSAGE_ERROR;
        case MessageIcon::Warning: return GTK_MESSAGE_WARNING;
        case MessageIcon::Information: return GTK_MESSAGE_INFO;
        case MessageIcon::Question: return GTK_MESSAGE_QUESTION;
    }
    return GTK_MESSAGE_OTHER;
}

const char* iconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error: return "dialog-error";
        case MessageIcon::Warning: return "dialog-warning";
        case MessageIcon::Information: return "dialog-information";
        case MessageIcon::Question: return "dialog-question";
    }
    return "";
}

// GTK 3 message dialogs no longer show their icon; it goes in front of the text here.
void addIcon(GtkWidget* dialog, MessageIcon icon) {
    GtkWidget* row = gtk_widget_get_parent(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog)));
    GtkWidget* image = gtk_image_new_from_icon_name(iconName(icon), GTK_ICON_SIZE_DIALOG);
    gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(row), image, 0);
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    gtk_widget_show(image);
    gtk_window_set_icon_name(GTK_WINDOW(dialog), iconName(icon));
}

MessageAnswer defaultAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

MessageAnswer answerFor(gint response, MessageButtons buttons) {
    if (response == GTK_RESPONSE_YES) return MessageAnswer::Yes;
    // Closing a Yes/No box without choosing counts as the cautious answer.
    if (buttons == MessageButtons::YesNo) return MessageAnswer::No;
    return MessageAnswer::Ok;
}

void finishPendingEvents() {
    while (gtk_events_pending()) gtk_main_iteration();
}

MessageAnswer runDialog(const std::string& text, const std::string& caption, MessageIcon icon,
                        MessageButtons buttons) {
    bool yesNo = buttons == MessageButtons::YesNo;
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, gtkMessageType(icon),
                                               yesNo ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s", text.c_str());
    addIcon(dialog, icon);
    GtkWindow* window = GTK_WINDOW(dialog);
    gtk_window_set_title(window, caption.c_str());
    // Over a full-screen run the box must still come up in front and take the keys.
    gtk_window_set_keep_above(window, TRUE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), yesNo ? GTK_RESPONSE_YES : GTK_RESPONSE_OK);
    // A full-screen run holds the keyboard; it lends it to the box while the box is up.
    ModalDialogScope keyboardForTheBox;
    gtk_window_present(window);
    gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    finishPendingEvents();  // so that the box is gone from the screen before the caller goes on
    return answerFor(response, buttons);
}

}  // namespace

bool startDialogToolkit() {
    static const bool started = startGtk();
    return started;
}

MessageAnswer showMessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons) {
    if (messageRecorder()) return messageRecorder()(text, caption, icon, buttons);
    if (!standardErrorProgramName().empty()) {
        std::fprintf(stderr, "%s: %s\n", standardErrorProgramName().c_str(), text.c_str());
        return defaultAnswer(buttons);
    }
    if (!startDialogToolkit()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return defaultAnswer(buttons);
    }
    return runDialog(text, caption, icon, buttons);
}

void writeMessagesToStandardError(const std::string& programName) { standardErrorProgramName() = programName; }

void setMessageRecorder(MessageRecorder recorder) { messageRecorder() = std::move(recorder); }

}  // namespace platform
