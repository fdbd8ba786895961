#include "platform/message_box.h"

#include "platform/gtk_library.h"
#include "platform/termination.h"
#include "platform/window.h"

#include <cstdio>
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
    const gtk::Functions& f = *gtk::functions();
    GdkDisplay* display = f.displayGetDefault();
    const bool x11 = display && f.typeCheckInstanceIsA(gtk::as<GTypeInstance>(display), f.x11DisplayGetType());
    return x11 ? f.x11DisplayGetXDisplay(display) : nullptr;
}

int dispatchXError(Display* display, XErrorEvent* event) {
    return (display == gtkDisplay() ? gtkErrorHandler : programErrorHandler)(display, event);
}

int dispatchXIoError(Display* display) {
    return (display == gtkDisplay() ? gtkIoErrorHandler : programIoErrorHandler)(display);
}

bool startGtk() {
    if (!gtk::functions()) return false;
    programErrorHandler = XSetErrorHandler(nullptr);
    programIoErrorHandler = XSetIOErrorHandler(nullptr);
    bool started = gtk::functions()->initCheck(nullptr, nullptr);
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
void addIcon(const gtk::Functions& f, GtkWidget* dialog, MessageIcon icon) {
    GtkWidget* row = f.widgetGetParent(f.messageDialogGetMessageArea(gtk::as<GtkMessageDialog>(dialog)));
    GtkWidget* image = f.imageNewFromIconName(iconName(icon), GTK_ICON_SIZE_DIALOG);
    f.boxPackStart(gtk::as<GtkBox>(row), image, FALSE, FALSE, 0);
    f.boxReorderChild(gtk::as<GtkBox>(row), image, 0);
    f.widgetSetValign(image, GTK_ALIGN_START);
    f.widgetShow(image);
    f.windowSetIconName(gtk::as<GtkWindow>(dialog), iconName(icon));
}

MessageAnswer defaultAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

// Closing a Yes/No box without choosing counts as the cautious answer.
MessageAnswer closedAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

MessageAnswer answerFor(gint response, MessageButtons buttons) {
    return response == GTK_RESPONSE_YES ? MessageAnswer::Yes : closedAnswer(buttons);
}

gboolean closeOnTermination(gint, GIOCondition, gpointer dialog) {
    gtk::functions()->dialogResponse(gtk::as<GtkDialog>(dialog), GTK_RESPONSE_DELETE_EVENT);
    return G_SOURCE_CONTINUE;
}

void finishPendingEvents(const gtk::Functions& f) {
    while (f.eventsPending()) f.mainIteration();
}

MessageAnswer runDialog(const std::string& text, const std::string& caption, MessageIcon icon,
                        MessageButtons buttons) {
    const gtk::Functions& f = *gtk::functions();
    bool yesNo = buttons == MessageButtons::YesNo;
    GtkWidget* dialog = f.messageDialogNew(nullptr, GTK_DIALOG_MODAL, gtkMessageType(icon),
                                           yesNo ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s", text.c_str());
    addIcon(f, dialog, icon);
    GtkWindow* window = gtk::as<GtkWindow>(dialog);
    f.windowSetTitle(window, caption.c_str());
    // Over a full-screen run the box must still come up in front and take the keys.
    f.windowSetKeepAbove(window, TRUE);
    f.windowSetPosition(window, GTK_WIN_POS_CENTER);
    f.dialogSetDefaultResponse(gtk::as<GtkDialog>(dialog), yesNo ? GTK_RESPONSE_YES : GTK_RESPONSE_OK);
    // A full-screen run holds the keyboard; it lends it to the box while the box is up.
    ModalDialogScope keyboardForTheBox;
    f.windowPresent(window);
    // A termination signal closes the box; the run then ends the usual way.
    const int signalled = terminationDescriptor();
    const guint signalWatch = signalled < 0 ? 0 : f.unixFdAdd(signalled, G_IO_IN, closeOnTermination, dialog);
    gint response = f.dialogRun(gtk::as<GtkDialog>(dialog));
    if (signalWatch) f.sourceRemove(signalWatch);
    f.widgetDestroy(dialog);
    finishPendingEvents(f);  // so that the box is gone from the screen before the caller goes on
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
    if (terminationRequested()) {  // the run is ending: no box may hold it up
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return closedAnswer(buttons);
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
