/*
 * Compares texts and makes sort keys with one ICU collator shared by the whole process. The
 * collator is built from the environment's locale on first use and replaced by reset. Single
 * comparisons and keys use it directly, while sortKeys spreads a long list over ranges that each
 * work with a collator of their own.
 */
#include "platform/ZQCollation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/ZQParallel.h"

namespace {

// The first variable that is set and not empty wins, so LC_ALL overrides the other two.
std::string userLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "C";
}

std::unique_ptr<icu::Collator> makeCollator() {
  std::string name = userLocaleName();
  // "de_DE.UTF-8@euro" -> "de_DE"
  name = name.substr(0, name.find_first_of(".@"));
  // "C.UTF-8" has been cut to "C" by now, so it takes the root collation too.
  icu::Locale locale =
      (name.empty() || name == "C" || name == "POSIX") ? icu::Locale::getRoot() : icu::Locale(name.c_str());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status) || !collator) {
    status = U_ZERO_ERROR;
    collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  }
  // Secondary strength compares letters and accents but leaves out case, which is a tertiary
  // difference.
  if (collator) collator->setStrength(icu::Collator::SECONDARY);
  return collator;
}

// Returned by reference to the owning pointer, so that reset can put a new collator in its place.
std::unique_ptr<icu::Collator>& collator() {
  static std::unique_ptr<icu::Collator> instance = makeCollator();
  return instance;
}

}  // namespace

int ZQCollation::compareIgnoringCase(ZQTextView a, ZQTextView b) {
  if (!collator()) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult result = collator()->compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                static_cast<int32_t>(b.size()), status);
  return static_cast<int>(result);
}

namespace {

std::string sortKeyWith(const icu::Collator& collator, ZQTextView text) {
  std::string key;
  // The false argument says the text is not NUL-terminated; this constructor borrows the
  // characters without copying them, so they must stay alive until the key is made.
  icu::UnicodeString source(false, text.data(), static_cast<int32_t>(text.size()));
  // A first guess: 10 code units get 56 bytes. getSortKey returns the length it needs, so a longer
  // key is made again in a buffer of that size.
  key.resize(text.size() * 4 + 16);
  int32_t length = collator.getSortKey(source, reinterpret_cast<uint8_t*>(key.data()),
                                       static_cast<int32_t>(key.size()));
  if (length > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<size_t>(length));
    length = collator.getSortKey(source, reinterpret_cast<uint8_t*>(key.data()), length);
  }
  key.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);  // drop the final NUL
  return key;
}

// Fewer texts than this are keyed in one piece.
constexpr size_t kMinimumKeyRange = 4096;

}  // namespace

std::string ZQCollation::sortKey(ZQTextView text) {
  if (!collator()) return std::string();
  return sortKeyWith(*collator(), text);
}

std::vector<std::string> ZQCollation::sortKeys(const std::vector<ZQTextView>& texts) {
  std::vector<std::string> keys(texts.size());
  if (!collator()) return keys;
  // A collator serves one thread at a time: every range but the first
  // (the caller's) keys with a copy, made here before the ranges start.
  const size_t ranges = ZQParallel::rangeCount(texts.size(), kMinimumKeyRange);
  std::vector<std::unique_ptr<icu::Collator>> copies(ranges);
  for (size_t range = 1; range < ranges; ++range) copies[range].reset(collator()->clone());
  ZQParallel::runInRanges(texts.size(), ranges, [&](size_t range, size_t begin, size_t end) {
    // The first range has no copy and falls back to the shared collator.
    const icu::Collator& own = copies[range] ? *copies[range] : *collator();
    for (size_t i = begin; i < end; ++i) keys[i] = sortKeyWith(own, texts[i]);
  });
  return keys;
}

void ZQCollation::reset() { collator() = makeCollator(); }
