/*
 * Builds modal dialogs from GtkBuilder descriptions laid out in dialog units and runs them in a
 * nested main loop. The constructor walks every builder object once. Fixed containers get their
 * own and their children's positions and sizes turned into pixels and their focus chain set,
 * drop-down lists get ellipsized cells, and push buttons with numeric names are wired to commands.
 * Clicks, Escape, Enter and the close box all go through Impl::command, which runs a registered
 * handler or ends the dialog for the ok and cancel ids. runModal shows the window and blocks in
 * its own GMainLoop until end stores a result and quits that loop.
 */
#include "platform/dialog.h"

#include "platform/message_box.h"

#include <gtk/gtk.h>

#include <cmath>
#include <cstdlib>
#include <map>

namespace platform {
namespace {

// Dialog units to pixels: the 8-point dialog font's base units are 6 by 13 pixels, and a dialog
// unit is a quarter of the width and an eighth of the height.
constexpr int horizontalPixelsTimes2 = 3;   // 1.5 px
constexpr int verticalPixelsTimes8 = 13;    // 1.625 px

// Adding half the divisor before dividing rounds to the nearest pixel: 10 units give (30 + 1) / 2
// = 15 px, and 7 units give (21 + 1) / 2 = 11 px for 10.5.
int horizontalPixels(int units) { return (units * horizontalPixelsTimes2 + 1) / 2; }
// Same rounding with a divisor of 8: 8 units give (104 + 4) / 8 = 13 px, and 3 units give (39 + 4)
// / 8 = 5 px for 4.875.
int verticalPixels(int units) { return (units * verticalPixelsTimes8 + 4) / 8; }

// The dialog font (8 points) and control sizes close to the classic dialog controls, so that the
// controls fit the places the dialog units give them. Scoped to our dialogs' windows and the
// opened lists of their drop-down lists.
constexpr const char* templateStyle = R"css(
window.dialog-template { font: 8pt "Liberation Sans", Sans; }
window.dialog-template button { min-height: 0; min-width: 0; padding: 1px 4px; }
window.dialog-template combobox { -GtkComboBox-appears-as-list: 1; }
#gtk-combobox-popup-window { font: 8pt "Liberation Sans", Sans; }
window.dialog-template combobox button { padding: 1px 4px; }
window.dialog-template combobox arrow { min-height: 12px; min-width: 12px; }
window.dialog-template check { min-width: 11px; min-height: 11px; margin: 0 4px 0 0; }
window.dialog-template checkbutton { padding: 0; }
window.dialog-template scale { padding: 0 6px; }
window.dialog-template scale slider { min-width: 10px; min-height: 16px; margin: -7px 0; }
window.dialog-template scale marks.top { margin-bottom: 2px; }
window.dialog-template scale marks.bottom { margin-top: 2px; }
window.dialog-template frame > border { border-radius: 0; }
window.dialog-template frame > label { margin: 0 2px 0 5px; }
)css";

// The constructor adds this class to each dialog window, so the window.dialog-template rules reach
// only those windows.
constexpr const char* templateStyleClass = "dialog-template";

// A trackbar pages by a fifth of its range.
constexpr int sliderPagesPerRange = 5;

// Returns a new reference that the caller must unref, or null when the bytes do not decode as a
// complete PNG; the extra ref keeps the pixbuf alive after the loader is released.
GdkPixbuf* decodePng(PngImage image) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    GdkPixbuf* pixbuf = nullptr;
    bool written = gdk_pixbuf_loader_write(loader, image.bytes, image.size, nullptr);
    bool closed = gdk_pixbuf_loader_close(loader, nullptr);  // also after a failed write
    if (written && closed) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        if (pixbuf) g_object_ref(pixbuf);
    }
    g_object_unref(loader);
    return pixbuf;
}

// A drop-down list keeps the width its description gives it and cuts an item too long for it,
// instead of growing to its longest item.
void keepListWidth(GtkComboBox* list) {
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(list));
    // Ellipsizing lets each cell renderer shrink below its text's natural width; g_list_free then
    // frees only the list nodes, not the renderers.
    for (GList* cell = cells; cell; cell = cell->next) g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
    g_list_free(cells);
}

bool isPushButton(GtkWidget* widget) {
    // Check boxes derive from GtkButton through GtkToggleButton, so excluding toggle buttons keeps
    // them out of command wiring and out of Enter handling.
    return GTK_IS_BUTTON(widget) && !GTK_IS_TOGGLE_BUTTON(widget);
}

}  // namespace

bool initialiseDialogs() {
    // The function-local static runs the lambda once, so later calls return the first outcome, a
    // failure included, without trying again.
    static const bool started = [] {
        if (!startDialogToolkit()) return false;
        GtkCssProvider* style = gtk_css_provider_new();
        gtk_css_provider_load_from_data(style, templateStyle, -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(style),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        // The screen keeps its own reference to the provider, so this drops only the local one and
        // the style stays in force.
        g_object_unref(style);
        return true;
    }();
    return started;
}

// State behind a Dialog: the builder owns the controls, loop is non-null only while runModal runs,
// result is what runModal returns, and pushButtons maps each wired button back to its id for the
// click callback.
struct Dialog::Impl {
    GtkBuilder* builder = nullptr;
    GtkWindow* window = nullptr;
    GMainLoop* loop = nullptr;
    int result = 0;
    std::map<int, std::function<void()>> handlers;
    std::map<GtkWidget*, int> pushButtons;

    // The id's decimal text is the builder object name; an id missing from the description prints
    // a message and aborts, so callers never get a null widget.
    GtkWidget* control(int id) const {
        GObject* object = gtk_builder_get_object(builder, std::to_string(id).c_str());
        if (!object) {
            g_printerr("dialog has no control %d\n", id);
            std::abort();
        }
        return GTK_WIDGET(object);
    }

    void command(int id) {
        // Handlers are looked up first, so a handler for commandOk or commandCancel replaces the
        // default ending and has to call end itself for the dialog to close.
        auto handler = handlers.find(id);
        if (handler != handlers.end()) {
            handler->second();
        } else if (id == commandOk || id == commandCancel) {
            end(id);
        }
    }

    void end(int value) {
        // Called while no run is under way, the value is only stored; a later runModal still waits
        // for another end.
        result = value;
        if (loop) g_main_loop_quit(loop);
    }

    void scaleToPixels(GtkFixed* fixed) {
        // Scales the fixed's own size request, then each child's x and y child properties and size
        // request, from dialog units to pixels.
        scaleSizeRequest(GTK_WIDGET(fixed));
        GList* children = gtk_container_get_children(GTK_CONTAINER(fixed));
        for (GList* item = children; item; item = item->next) {
            GtkWidget* child = GTK_WIDGET(item->data);
            int x = 0, y = 0;
            gtk_container_child_get(GTK_CONTAINER(fixed), child, "x", &x, "y", &y, nullptr);
            gtk_fixed_move(fixed, child, horizontalPixels(x), verticalPixels(y));
            scaleSizeRequest(child);
        }
        // The children come in description order, which is the tab order.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_container_set_focus_chain(GTK_CONTAINER(fixed), children);
        G_GNUC_END_IGNORE_DEPRECATIONS
        g_list_free(children);
    }

    static void scaleSizeRequest(GtkWidget* widget) {
        int width = 0, height = 0;
        gtk_widget_get_size_request(widget, &width, &height);
        // Only positive values are scaled, so -1 (unset) and 0 pass through unchanged; a request
        // of 50 by 14 units becomes 75 by 23 pixels.
        gtk_widget_set_size_request(widget, width > 0 ? horizontalPixels(width) : width,
                                    height > 0 ? verticalPixels(height) : height);
    }

    void connectPushButton(GtkWidget* button, int id) {
        // The click callback looks the clicked widget up in this map, and this Impl is its user
        // data, so Impl must outlive the window's signals.
        pushButtons[button] = id;
        g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkWidget* clicked, Impl* self) {
                             self->command(self->pushButtons.at(clicked));
                         }),
                         this);
    }

    // Enter goes to the focused push button, else to the default button; GTK itself would hand it
    // to a focused list instead.
    void enter() {
        GtkWidget* focus = gtk_window_get_focus(window);
        // Only wired push buttons count here; a focused check box, list or slider falls through to
        // the default button.
        if (focus && pushButtons.count(focus)) {
            gtk_button_clicked(GTK_BUTTON(focus));
            return;
        }
        GtkWidget* defaultButton = gtk_window_get_default_widget(window);
        // An insensitive default button is not clicked, so Enter then does nothing.
        if (defaultButton && gtk_widget_is_sensitive(defaultButton)) gtk_button_clicked(GTK_BUTTON(defaultButton));
    }

    // Left and Right step through a drop-down list's items, as Up and Down do; GTK would move
    // the focus to a neighbouring control instead.
    bool stepList(GtkScrollType step) {
        GtkWidget* focus = gtk_window_get_focus(window);
        // The focus usually sits on a widget inside the combo box, hence the ancestor search;
        // false lets GTK handle the key when no list holds the focus.
        GtkWidget* list = focus ? gtk_widget_get_ancestor(focus, GTK_TYPE_COMBO_BOX) : nullptr;
        if (list) g_signal_emit_by_name(list, "move-active", step);
        return list != nullptr;
    }

    // Up and Page Up move a slider towards its minimum, Down and Page Down towards its maximum,
    // as a trackbar does; GTK would move a horizontal slider the other way.
    bool moveSlider(int direction, bool page) {
        GtkWidget* focus = gtk_window_get_focus(window);
        if (!focus || !GTK_IS_SCALE(focus)) return false;
        GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(focus));
        // With a step of 1, Up from 5 gives 4; on a 0..20 range (page 4), Page Down from 5 gives
        // 9.
        double amount = page ? gtk_adjustment_get_page_increment(adjustment)
                             : gtk_adjustment_get_step_increment(adjustment);
        // gtk_range_set_value clamps to the range, so stepping past either end stops there.
        gtk_range_set_value(GTK_RANGE(focus), gtk_adjustment_get_value(adjustment) + direction * amount);
        return true;
    }

    static gboolean keyPressed(GtkWidget*, GdkEventKey* event, Impl* self) {
        // Returning TRUE stops GTK's own handling of the key; arrow keys are taken only when a
        // slider (Up, Down, pages) or a list (Left, Right) holds the focus, else GTK moves the
        // focus as usual.
        switch (event->keyval) {
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up:
            return self->moveSlider(-1, false);
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down:
            return self->moveSlider(+1, false);
        case GDK_KEY_Page_Up:
        case GDK_KEY_KP_Page_Up:
            return self->moveSlider(-1, true);
        case GDK_KEY_Page_Down:
        case GDK_KEY_KP_Page_Down:
            return self->moveSlider(+1, true);
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left:
            return self->stepList(GTK_SCROLL_STEP_UP);
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right:
            return self->stepList(GTK_SCROLL_STEP_DOWN);
        case GDK_KEY_Escape:
            self->command(commandCancel);
            return TRUE;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            self->enter();
            return TRUE;
        default:
            return FALSE;
        }
    }

    static gboolean closeRequested(GtkWidget*, GdkEvent*, Impl* self) {
        // Returning TRUE keeps GTK from destroying the window; it closes only if the cancel
        // command ends the dialog.
        self->command(commandCancel);
        return TRUE;
    }
};

Dialog::Dialog(const std::string& description, const std::string& windowId) : impl_(new Impl) {
    // Calling it here lets a Dialog be made without earlier setup; its result is not checked.
    initialiseDialogs();
    impl_->builder = gtk_builder_new_from_string(description.c_str(), static_cast<gssize>(description.size()));
    impl_->window = GTK_WINDOW(gtk_builder_get_object(impl_->builder, windowId.c_str()));
    gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(impl_->window)), templateStyleClass);

    GSList* objects = gtk_builder_get_objects(impl_->builder);
    for (GSList* item = objects; item; item = item->next) {
        if (GTK_IS_FIXED(item->data)) impl_->scaleToPixels(GTK_FIXED(item->data));
        if (GTK_IS_COMBO_BOX(item->data)) keepListWidth(GTK_COMBO_BOX(item->data));
        // Every builder object is visited, so nested fixed containers and lists are handled too;
        // only push buttons go on to the id parsing below.
        if (!GTK_IS_WIDGET(item->data) || !isPushButton(GTK_WIDGET(item->data))) continue;
        const char* name = gtk_buildable_get_name(GTK_BUILDABLE(item->data));
        char* end = nullptr;
        long id = std::strtol(name, &end, 10);
        // Only a name that is wholly a decimal number is wired: "1004" is, "ok" and "12a" are not.
        if (end != name && *end == '\0') impl_->connectPushButton(GTK_WIDGET(item->data), static_cast<int>(id));
    }
    g_slist_free(objects);

    // Impl is handed over by raw pointer; the destructor destroys the window before unique_ptr
    // frees Impl, so no handler can run on a freed Impl.
    g_signal_connect(impl_->window, "key-press-event", G_CALLBACK(Impl::keyPressed), impl_.get());
    g_signal_connect(impl_->window, "delete-event", G_CALLBACK(Impl::closeRequested), impl_.get());
}

Dialog::~Dialog() {
    gtk_widget_destroy(GTK_WIDGET(impl_->window));
    g_object_unref(impl_->builder);
}

void Dialog::onCommand(int id, std::function<void()> handler) { impl_->handlers[id] = std::move(handler); }

int Dialog::runModal(const Dialog* owner) {
    GtkWindow* window = impl_->window;
    if (owner) gtk_window_set_transient_for(window, owner->impl_->window);
    gtk_window_set_modal(window, TRUE);
    // The first control in tab order that can take the focus starts with it.
    if (!gtk_window_get_focus(window)) gtk_widget_child_focus(GTK_WIDGET(window), GTK_DIR_TAB_FORWARD);
    // Realizing creates the GdkWindow, so the function and decoration hints can be set before the
    // window is first mapped.
    gtk_widget_realize(GTK_WIDGET(window));
    // A modal frame: moved and closed, never minimised, maximised or resized. Window managers
    // that read only the window type and size hints (openbox) still offer minimise otherwise.
    GdkWindow* frame = gtk_widget_get_window(GTK_WIDGET(window));
    gdk_window_set_functions(frame, GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
    gdk_window_set_decorations(frame, GdkWMDecoration(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
    gtk_widget_show_all(GTK_WIDGET(window));

    // loop is set only for the length of the run, which is how Impl::end decides whether there is
    // a loop to quit.
    impl_->loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(impl_->loop);
    g_main_loop_unref(impl_->loop);
    impl_->loop = nullptr;

    // The window is hidden rather than destroyed, so its controls can still be read afterwards and
    // the dialog can run again.
    gtk_widget_hide(GTK_WIDGET(window));
    return impl_->result;
}

void Dialog::end(int result) { impl_->end(result); }

void Dialog::setIcons(const std::vector<PngImage>& sizes) {
    GList* pixbufs = nullptr;
    for (const PngImage& size : sizes) {
        // Pictures that fail to decode are skipped; the window takes its own references, so the
        // list and the local references are released afterwards.
        if (GdkPixbuf* pixbuf = decodePng(size)) pixbufs = g_list_append(pixbufs, pixbuf);
    }
    gtk_window_set_icon_list(impl_->window, pixbufs);
    g_list_free_full(pixbufs, g_object_unref);
}

void Dialog::setPicture(int id, PngImage picture) {
    GdkPixbuf* pixbuf = decodePng(picture);
    // A picture that fails to decode passes null, which clears the image.
    gtk_image_set_from_pixbuf(GTK_IMAGE(impl_->control(id)), pixbuf);
    if (pixbuf) g_object_unref(pixbuf);
}

void Dialog::addListItem(int id, const std::string& text) {
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(impl_->control(id)), text.c_str());
}

void Dialog::setListSelection(int id, int index) {
    GtkComboBox* list = GTK_COMBO_BOX(impl_->control(id));
    // Counts the model's top-level rows: with 3 items, index 3 or -2 becomes -1.
    int count = gtk_tree_model_iter_n_children(gtk_combo_box_get_model(list), nullptr);
    gtk_combo_box_set_active(list, index >= 0 && index < count ? index : -1);
}

int Dialog::listSelection(int id) const { return gtk_combo_box_get_active(GTK_COMBO_BOX(impl_->control(id))); }

void Dialog::setCheck(int id, bool checked) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(impl_->control(id)), checked);
}

bool Dialog::isChecked(int id) const {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(impl_->control(id)));
}

void Dialog::setSliderRange(int id, int minimum, int maximum) {
    GtkScale* slider = GTK_SCALE(impl_->control(id));
    gtk_range_set_range(GTK_RANGE(slider), minimum, maximum);
    // The page is a fifth of the range, at least 1: 0..20 pages by 4, while 0..3 pages by 1
    // because 3 / 5 is 0.
    int page = (maximum - minimum) / sliderPagesPerRange;
    gtk_range_set_increments(GTK_RANGE(slider), 1, page > 0 ? page : 1);
    gtk_scale_clear_marks(slider);
    // One mark per integer position on each side, so the number of marks grows with the range.
    for (int position = minimum; position <= maximum; ++position) {
        gtk_scale_add_mark(slider, position, GTK_POS_TOP, nullptr);
        gtk_scale_add_mark(slider, position, GTK_POS_BOTTOM, nullptr);
    }
}

void Dialog::setSliderPosition(int id, int position) {
    gtk_range_set_value(GTK_RANGE(impl_->control(id)), position);
}

int Dialog::sliderPosition(int id) const {
    // A GTK range holds a double that dragging can leave between integers, so the value is rounded
    // to the nearest one.
    return static_cast<int>(std::lround(gtk_range_get_value(GTK_RANGE(impl_->control(id)))));
}

}  // namespace platform
