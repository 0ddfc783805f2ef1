// The display-mode dialog: a drop-down of the modes, "Go!" and "Argh.".
#include "platform/Platform.h"

#include <gtk/gtk.h>

namespace platform {
namespace {

constexpr const char* DialogTitle = "Choose!";
constexpr const char* Advice = "FullHD reccomended(!)";

// "Go!" has nothing to confirm while no line is selected.
void EnableGoForSelection(GtkComboBox* combo, gpointer dialog) {
    gtk_dialog_set_response_sensitive(GTK_DIALOG(dialog), GTK_RESPONSE_OK, gtk_combo_box_get_active(combo) >= 0);
}

}  // namespace

DialogResult RunModeDialog(const std::vector<std::string>& lines, int& selected) {
    if (!gtk_init_check(nullptr, nullptr)) return DialogResult::Failed;

    GtkWidget* dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), DialogTitle);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);

    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(content), 8);
    gtk_box_set_spacing(GTK_BOX(content), 6);
    gtk_box_pack_start(GTK_BOX(content), gtk_label_new(Advice), FALSE, FALSE, 0);
    GtkWidget* combo = gtk_combo_box_text_new();
    for (const std::string& line : lines) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), line.c_str());
    gtk_box_pack_start(GTK_BOX(content), combo, FALSE, FALSE, 0);

    GtkWidget* go = gtk_dialog_add_button(GTK_DIALOG(dialog), "Go!", GTK_RESPONSE_OK);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "Argh.", GTK_RESPONSE_CANCEL);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    g_signal_connect(combo, "changed", G_CALLBACK(EnableGoForSelection), dialog);
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), selected >= 0 && selected < static_cast<int>(lines.size()) ? selected : -1);
    EnableGoForSelection(GTK_COMBO_BOX(combo), dialog);

    gtk_widget_show_all(dialog);
    // Return confirms the preselected mode straight away, as "Go!" is the default.
    gtk_widget_grab_focus(go);

    int response;
    do {
        response = gtk_dialog_run(GTK_DIALOG(dialog));
    } while (response == GTK_RESPONSE_OK && gtk_combo_box_get_active(GTK_COMBO_BOX(combo)) < 0);
    selected = gtk_combo_box_get_active(GTK_COMBO_BOX(combo));

    // The dialog must be gone from the screen before the player's window appears.
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
    return response == GTK_RESPONSE_OK ? DialogResult::Confirmed : DialogResult::Cancelled;
}

}  // namespace platform
