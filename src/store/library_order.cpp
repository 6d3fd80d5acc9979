#include "store/library_order.h"

#include <algorithm>
#include <string_view>

#include <unicode/coll.h>
#include <unicode/locid.h>

namespace vorp {

namespace {

// Under LANG=C the default is the POSIX locale, which orders by code point ("Banana" before "apple"); the
// root order is the one people expect there. Any other locale is the user's own choice.
icu::Locale collationLocale() {
  const icu::Locale& locale = icu::Locale::getDefault();
  if (std::string_view(locale.getName()) == "en_US_POSIX") return icu::Locale::getRoot();
  return locale;
}

}  // namespace

LibraryOrder::LibraryOrder() {
  UErrorCode status = U_ZERO_ERROR;
  collator_.reset(icu::Collator::createInstance(collationLocale(), status));
  // Without collation data the names still sort, by their bytes.
  if (U_FAILURE(status)) collator_.reset();
}

LibraryOrder::~LibraryOrder() = default;

bool LibraryOrder::less(std::string_view a, std::string_view b) const {
  if (!collator_) return a < b;
  UErrorCode status = U_ZERO_ERROR;
  auto result =
      collator_->compareUTF8(icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
                             icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
  if (U_FAILURE(status)) return a < b;
  return result == UCOL_LESS;
}

void LibraryOrder::insert(std::vector<LibraryEntry>& library, LibraryEntry entry) const {
  auto place = std::upper_bound(library.begin(), library.end(), entry, [this](const auto& a, const auto& b) {
    return less(a.cardName, b.cardName);
  });
  library.insert(place, std::move(entry));
}

}  // namespace vorp
