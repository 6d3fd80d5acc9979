// The order of the library list: card names compared by ICU's collator for the default locale (the root
// locale in place of the POSIX one), and entries kept in that order as their headers arrive one by one.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

#include "cardfiles/library_entry.h"

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace vorp {

class LibraryOrder {
 public:
  LibraryOrder();
  ~LibraryOrder();
  LibraryOrder(const LibraryOrder&) = delete;
  LibraryOrder& operator=(const LibraryOrder&) = delete;

  bool less(std::string_view a, std::string_view b) const;
  // Inserts after every entry whose name does not sort after it: the same as appending and sorting stably.
  void insert(std::vector<LibraryEntry>& library, LibraryEntry entry) const;

 private:
  std::unique_ptr<U_ICU_NAMESPACE::Collator> collator_;
};

}  // namespace vorp
