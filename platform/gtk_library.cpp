/*
 * Loads GTK only when first asked and hands out a table of its function pointers. functions()
 * keeps the result of load() in a function-local static, so the library is opened and searched at
 * most once per run, and every later caller gets the same table or the same null. load() opens the
 * library, fills one static table from it, and on any missing name closes the library again and
 * reports failure. GDK and GObject names are looked up through the GTK handle, so no second
 * library is opened for them.
 */
#include "platform/gtk_library.h"

#include "platform/shared_library.h"

namespace platform::gtk {
namespace {

// GDK and GObject come with GTK: their functions are found through its handle.
SharedLibrary library("libgtk-3.so.0");

// The && chain stops at the first name that cannot be found and leaves the fields after it
// unassigned, so the table may only be used when this returns true.
bool resolveAll(Functions& f) {
    return library.resolve(f.initCheck, "gtk_init_check") &&
           library.resolve(f.displayGetDefault, "gdk_display_get_default") &&
           library.resolve(f.x11DisplayGetType, "gdk_x11_display_get_type") &&
           library.resolve(f.x11DisplayGetXDisplay, "gdk_x11_display_get_xdisplay") &&
           library.resolve(f.typeCheckInstanceIsA, "g_type_check_instance_is_a") &&
           library.resolve(f.messageDialogNew, "gtk_message_dialog_new") &&
           library.resolve(f.messageDialogGetMessageArea, "gtk_message_dialog_get_message_area") &&
           library.resolve(f.widgetGetParent, "gtk_widget_get_parent") &&
           library.resolve(f.imageNewFromIconName, "gtk_image_new_from_icon_name") &&
           library.resolve(f.boxPackStart, "gtk_box_pack_start") &&
           library.resolve(f.boxReorderChild, "gtk_box_reorder_child") &&
           library.resolve(f.widgetSetValign, "gtk_widget_set_valign") &&
           library.resolve(f.widgetShow, "gtk_widget_show") && library.resolve(f.widgetDestroy, "gtk_widget_destroy") &&
           library.resolve(f.windowSetIconName, "gtk_window_set_icon_name") &&
           library.resolve(f.windowSetTitle, "gtk_window_set_title") &&
           library.resolve(f.windowSetKeepAbove, "gtk_window_set_keep_above") &&
           library.resolve(f.windowSetPosition, "gtk_window_set_position") &&
           library.resolve(f.windowPresent, "gtk_window_present") &&
           library.resolve(f.dialogSetDefaultResponse, "gtk_dialog_set_default_response") &&
           library.resolve(f.dialogRun, "gtk_dialog_run") && library.resolve(f.dialogResponse, "gtk_dialog_response") &&
           library.resolve(f.unixFdAdd, "g_unix_fd_add") && library.resolve(f.sourceRemove, "g_source_remove") &&
           library.resolve(f.eventsPending, "gtk_events_pending") &&
           library.resolve(f.mainIteration, "gtk_main_iteration");
}

// GTK cannot be unloaded once started, so it stays for the rest of the run.
const Functions* load() {
    // Static, so the pointer handed back outlives this call; it is filled in place rather than
    // copied out.
    static Functions loaded;
    if (!library.open()) return nullptr;
    if (resolveAll(loaded)) return &loaded;
    // After a partial resolve nothing is kept. Because functions() caches the null, GTK is not
    // tried again in this run.
    library.close();
    return nullptr;
}

}  // namespace

const Functions* functions() {
    // The static is initialised on the first call only, so a failed load is never repeated.
    static const Functions* loaded = load();
    return loaded;
}

}  // namespace platform::gtk
