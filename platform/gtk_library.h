#pragma once

// Inside the platform layer only: the GTK functions that message boxes call, taken from the
// library when the first box is about to show. A run that shows no box never loads GTK and
// the few dozen libraries it brings.

#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

namespace platform::gtk {

struct Functions {
    decltype(&gtk_init_check) initCheck;
    decltype(&gdk_display_get_default) displayGetDefault;
    decltype(&gdk_x11_display_get_type) x11DisplayGetType;
    decltype(&gdk_x11_display_get_xdisplay) x11DisplayGetXDisplay;
    decltype(&g_type_check_instance_is_a) typeCheckInstanceIsA;
    decltype(&gtk_message_dialog_new) messageDialogNew;
    decltype(&gtk_message_dialog_get_message_area) messageDialogGetMessageArea;
    decltype(&gtk_widget_get_parent) widgetGetParent;
    decltype(&gtk_image_new_from_icon_name) imageNewFromIconName;
    decltype(&gtk_box_pack_start) boxPackStart;
    decltype(&gtk_box_reorder_child) boxReorderChild;
    decltype(&gtk_widget_set_valign) widgetSetValign;
    decltype(&gtk_widget_show) widgetShow;
    decltype(&gtk_widget_destroy) widgetDestroy;
    decltype(&gtk_window_set_icon_name) windowSetIconName;
    decltype(&gtk_window_set_title) windowSetTitle;
    decltype(&gtk_window_set_keep_above) windowSetKeepAbove;
    decltype(&gtk_window_set_position) windowSetPosition;
    decltype(&gtk_window_present) windowPresent;
    decltype(&gtk_dialog_set_default_response) dialogSetDefaultResponse;
    decltype(&gtk_dialog_run) dialogRun;
    decltype(&gtk_dialog_response) dialogResponse;
    decltype(&g_unix_fd_add) unixFdAdd;
    decltype(&g_source_remove) sourceRemove;
    decltype(&gtk_events_pending) eventsPending;
    decltype(&gtk_main_iteration) mainIteration;
};

// The functions, GTK loaded on the first call; null when it cannot be loaded.
const Functions* functions();

// GTK's checked casts call into the library; these objects' types are known.
template <typename To, typename From>
To* as(From* object) {
    return reinterpret_cast<To*>(object);
}

}  // namespace platform::gtk
