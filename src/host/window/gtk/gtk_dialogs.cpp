// GTK's file choosers and message dialogs behind the dialog services. Each is shown without a nested loop
// and answers through its "response" signal.
#include "host/window/gtk/gtk_dialogs.h"

#include <filesystem>

#include "host/window/dialog_answer.h"
#include "host/window/dialog_rules.h"

namespace vorp {
namespace {

// Follows symlinks; a status error, such as no permission, or a dangling link counts as nothing,
// and any existing non-folder counts as file.
PathKind pathKind(const std::string& path) {
  std::error_code error;
  auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return PathKind::nothing;
  return std::filesystem::is_directory(status) ? PathKind::folder : PathKind::file;
}

// Adds one GTK filter per offered filter, each extension one pattern; "*" goes in as is, others
// case-insensitive, so "wav" also matches "SONG.WAV".
void addFilters(GtkFileChooser* chooser, const std::optional<std::vector<FileFilter>>& filters) {
  for (const FileFilter& offered : offeredFilters(filters)) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, offered.name.c_str());
    for (const std::string& extension : offered.extensions) {
      std::string pattern = extension == "*" ? "*" : caseInsensitivePattern(extension);
      gtk_file_filter_add_pattern(filter, pattern.c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

// Each returned name is copied, then freed, then the list; no selection gives an empty vector.
std::vector<std::string> chosenFiles(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = names; item; item = item->next) {
    paths.emplace_back(static_cast<char*>(item->data));
    g_free(item->data);
  }
  g_slist_free(names);
  return paths;
}

// The native chooser, how its choice is read, and what its answer completes; freed when the answer comes.
template <typename T>
struct ChooserCall {
  GtkFileChooserNative* chooser;
  // Turns the accepted chooser into the answer's value; only called on accept.
  T (*read)(GtkFileChooser*);
  DialogAnswer<std::optional<T>> answer;

  // Any response but accept, such as cancel, gives none. The choice is read before the chooser is
  // released; set only posts the waiter's resumption, so it runs after this handler has freed the
  // call.
  static void onResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* call = static_cast<ChooserCall*>(data);
    std::optional<T> result;
    if (response == GTK_RESPONSE_ACCEPT) result = call->read(GTK_FILE_CHOOSER(dialog));
    call->answer.set(std::move(result));
    g_object_unref(call->chooser);
    delete call;
  }
};

// The call lives on the heap until the response handler deletes it.
template <typename T>
void showChooser(GtkFileChooserNative* chooser, DialogAnswer<std::optional<T>> answer,
                 T (*read)(GtkFileChooser*)) {
  auto* call = new ChooserCall<T>{chooser, read, std::move(answer)};
  g_signal_connect(chooser, "response", G_CALLBACK(&ChooserCall<T>::onResponse), call);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

// A chooser with no file name gives the empty string, which saveFileDialog treats as no choice.
std::string chosenFile(GtkFileChooser* chooser) {
  char* name = gtk_file_chooser_get_filename(chooser);
  std::string path = name ? name : "";
  g_free(name);
  return path;
}

// A save dialog types the name in; an open dialog instead selects it, and only when that file
// exists in the start folder.
void placeChooser(GtkFileChooser* chooser, const std::optional<std::string>& defaultPath, bool fillName) {
  DialogStart start = dialogStartOf(defaultPath, pathKind);
  if (start.folder) gtk_file_chooser_set_current_folder(chooser, start.folder->c_str());
  if (start.fileName.empty()) return;
  if (fillName) {
    gtk_file_chooser_set_current_name(chooser, start.fileName.c_str());
  } else if (start.folder) {
    std::string file = *start.folder + "/" + start.fileName;
    if (pathKind(file) == PathKind::file) gtk_file_chooser_select_filename(chooser, file.c_str());
  }
}

// The text passes through "%s", so percent signs in it are shown, not read as format directives.
GtkWidget* messageDialog(GtkWindow* parent, const std::string& message, const MessageBoxOptions& options,
                         GtkButtonsType buttons) {
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             messageTypeOf(options.kind), buttons, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
  return dialog;
}

struct BoxCall {
  DialogAnswer<int> answer;
};

// The dialog is destroyed before the answer is set, and the waiter resumes on a later loop turn;
// the unary plus makes the lambda the plain function pointer G_CALLBACK needs.
Task<int> showBox(Executor& executor, GtkWidget* dialog) {
  DialogAnswer<int> answer(executor);
  auto* call = new BoxCall{answer};
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* box, gint response, gpointer data) {
                     auto* call = static_cast<BoxCall*>(data);
                     gtk_widget_destroy(GTK_WIDGET(box));
                     call->answer.set(response);
                     delete call;
                   }),
                   call);
  gtk_widget_show(dialog);
  co_return co_await answer;
}

}  // namespace

// Compared in lower case, so "Warning" and "WARNING" both warn; any other kind, the empty one
// included, shows as information.
GtkMessageType messageTypeOf(std::string_view kind) {
  std::string lower(kind);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "error") return GTK_MESSAGE_ERROR;
  if (lower == "warning") return GTK_MESSAGE_WARNING;
  return GTK_MESSAGE_INFO;
}

Task<std::optional<std::vector<std::string>>> GtkDesktopServices::openFileDialog(OpenDialogOptions options) {
  GtkFileChooserAction action =
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  // The page gives no titles: these are the ones GTK's own programs show.
  const char* title = options.directory ? "Select Folder" : "Open File";
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(title, parent_, action, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), options.multiple);
  if (!options.directory) addFilters(GTK_FILE_CHOOSER(chooser), options.filters);
  placeChooser(GTK_FILE_CHOOSER(chooser), options.defaultPath, false);
  // The answer passed to showChooser shares its state with this one, so awaiting here receives
  // what the response handler sets.
  DialogAnswer<std::optional<std::vector<std::string>>> answer(executor());
  showChooser(chooser, answer, chosenFiles);
  co_return co_await answer;
}

Task<std::optional<std::string>> GtkDesktopServices::saveFileDialog(SaveDialogOptions options) {
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new("Save File", parent_, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
  addFilters(GTK_FILE_CHOOSER(chooser), options.filters);
  placeChooser(GTK_FILE_CHOOSER(chooser), options.defaultPath, true);
  DialogAnswer<std::optional<std::string>> answer(executor());
  showChooser(chooser, answer, chosenFile);
  std::optional<std::string> chosen = co_await answer;
  // Cancel, or an accepted chooser with no file name, gives none.
  if (!chosen || chosen->empty()) co_return std::nullopt;
  // Typed "song" with a wav filter first becomes "song.wav"; if that exists, the question below
  // comes.
  std::string path = withDefaultExtension(*chosen, options.filters);
  // The chooser asked about the name as typed; a name that got its extension here is asked about now.
  if (path != *chosen && pathKind(path) != PathKind::nothing) {
    std::string name = std::filesystem::path(path).filename().string();
    Task<bool> asking = askYesNo("A file named \"" + name + "\" already exists. Do you want to replace it?",
                                 {"Confirm Save As", "warning"});
    // Answering no cancels the save as if the chooser had been dismissed.
    if (!co_await std::move(asking)) co_return std::nullopt;
  }
  co_return path;
}

Task<void> GtkDesktopServices::showMessage(std::string message, MessageBoxOptions options) {
  // The one OK button's response id is discarded; the call completes once the dialog is closed.
  Task<int> showing = showBox(executor(), messageDialog(parent_, message, options, GTK_BUTTONS_OK));
  co_await std::move(showing);
}

Task<bool> GtkDesktopServices::askYesNo(std::string message, MessageBoxOptions options) {
  Task<int> asking = showBox(executor(), messageDialog(parent_, message, options, GTK_BUTTONS_YES_NO));
  // Only Yes counts; No or any other response id, such as closing the box, gives false.
  co_return co_await std::move(asking) == GTK_RESPONSE_YES;
}

}  // namespace vorp
