// The host services of the GTK desktop: the machine's files, folders, paths and log, with GTK's file
// choosers and message dialogs, each modal to the window and never blocking the loop.
#pragma once

#include <gtk/gtk.h>

#include "host/services/local_services.h"

namespace vorp {

class GtkDesktopServices final : public LocalServices {
 public:
  explicit GtkDesktopServices(Executor& executor) : LocalServices(executor) {}

  // The window the dialogs belong to; none until the window exists.
  void setParent(GtkWindow* parent) { parent_ = parent; }

  Task<std::optional<std::vector<std::string>>> openFileDialog(OpenDialogOptions options) override;
  Task<std::optional<std::string>> saveFileDialog(SaveDialogOptions options) override;
  Task<void> showMessage(std::string message, MessageBoxOptions options) override;
  Task<bool> askYesNo(std::string message, MessageBoxOptions options) override;

 private:
  GtkWindow* parent_ = nullptr;
};

// The icon of a message box's kind, compared without regard to case.
GtkMessageType messageTypeOf(std::string_view kind);

}  // namespace vorp
