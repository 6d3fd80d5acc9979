// Build-time tool: writes the application icon as PNG files for a desktop's icon theme.
//
//   write_icons <icon theme folder> <size>...   writes <folder>/<size>x<size>/apps/vorp-card-editor.png
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "host/config/app_icon.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: write_icons <folder> <size>...\n";
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    // Each argument after the folder gives one PNG, e.g. 48 writes
    // <folder>/48x48/apps/vorp-card-editor.png.
    int size = std::stoi(argv[i]);
    std::vector<std::uint8_t> pixels = vorp::paintAppIcon(size);
    std::filesystem::path folder =
        std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::filesystem::create_directories(folder);
    // The pixbuf borrows pixels with no destroy function, so it is released before pixels goes out
    // of scope at the end of this iteration. Rows are packed with a stride of size·4 bytes.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8, size, size,
                                                 size * 4, nullptr, nullptr);
    GError* error = nullptr;
    std::string file = (folder / "vorp-card-editor.png").string();
    if (!gdk_pixbuf_save(pixbuf, file.c_str(), "png", &error, nullptr)) {
      std::cerr << "write_icons: " << (error ? error->message : "cannot write") << " (" << file << ")\n";
      g_clear_error(&error);
      g_object_unref(pixbuf);
      // Stops at the first failed save with status 1; sizes already written stay on disk.
      return 1;
    }
    g_object_unref(pixbuf);
  }
  return 0;
}
