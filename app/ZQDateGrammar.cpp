/*
 * Decides whether a text has the shape of a GEDCOM date, in the older grammar or in 7.0. The value
 * is checked for ASCII and trimmed, for the older grammar also upper-cased and freed of an INT
 * phrase, then split into words. One index walks over these words: the keyword branches step over
 * FROM, BET and the like, and readDate moves it past the date it accepts. The value passes when
 * the index ends exactly behind the last word.
 */
#include "ZQDateGrammar.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Upper case, because older values are upper-cased before the comparison and 7.0 values must
// already be so.
constexpr std::array<std::string_view, 12> kGregorianMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<std::string_view, 13> kFrenchMonths = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                                            "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};
constexpr std::array<std::string_view, 13> kHebrewMonths = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                                            "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};

// Julian shares the Gregorian month names but is kept apart, since a dual year is taken under
// Gregorian alone. Other has no month list, so isMonth takes any non-empty word for it.
enum class Calendar { Gregorian, Julian, French, Hebrew, Other };

template <size_t N>
bool isOneOf(const std::string& word, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), word) != names.end();
}

// Counts digits and sets no range: with most = 2, "7" and "07" pass and "007" does not.
bool isNumber(const std::string& word, size_t most) {
  return !word.empty() && word.size() <= most &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isMonth(const std::string& word, Calendar calendar) {
  switch (calendar) {
    case Calendar::Gregorian:
    case Calendar::Julian:
      return isOneOf(word, kGregorianMonths);
    case Calendar::French:
      return isOneOf(word, kFrenchMonths);
    case Calendar::Hebrew:
      return isOneOf(word, kHebrewMonths);
    case Calendar::Other:
      return !word.empty();
  }
  return false;
}

// One date from words[at]: [calendar] [[day] month] year [epoch]; moves `at` past it.
bool readDate(const Words& words, size_t& at, bool gedcom7) {
  // Gregorian holds when no calendar is written. On false, `at` may already stand behind the
  // calendar; the callers then give up, so it is not put back.
  Calendar calendar = Calendar::Gregorian;
  if (at < words.size()) {
    const std::string& word = words[at];
    if (!gedcom7 && word.starts_with("@#D")) {
      // "@#DFRENCH R@" is two words.
      std::string escape = word;
      // Steps over the first of the two words; the ++at shared by the accepted escapes steps over
      // the second.
      if (word == "@#DFRENCH" && at + 1 < words.size() && words[at + 1] == "R@") escape = "@#DFRENCH R@", ++at;
      if (escape == "@#DGREGORIAN@") calendar = Calendar::Gregorian;
      else if (escape == "@#DJULIAN@") calendar = Calendar::Julian;
      else if (escape == "@#DHEBREW@") calendar = Calendar::Hebrew;
      else if (escape == "@#DFRENCH R@") calendar = Calendar::French;
      else if (escape == "@#DROMAN@" || escape == "@#DUNKNOWN@") calendar = Calendar::Other;
      else return false;
      ++at;
    } else if (gedcom7 && (word == "GREGORIAN" || word == "JULIAN" || word == "FRENCH_R" || word == "HEBREW" ||
                           word.starts_with("_"))) {
      calendar = word == "JULIAN"     ? Calendar::Julian
                 : word == "FRENCH_R" ? Calendar::French
                 : word == "HEBREW"   ? Calendar::Hebrew
                 : word == "GREGORIAN" ? Calendar::Gregorian
                                       : Calendar::Other;
      ++at;
    }
  }
  // Up to three words before the epoch: day month year, month year, or year.
  size_t end = at;
  while (end < words.size() && end - at < 3 && (isNumber(words[end], 4) || isMonth(words[end], calendar) ||
                                                (!gedcom7 && words[end].find('/') != std::string::npos)))
    ++end;
  const size_t count = end - at;
  if (count == 0) return false;
  auto isYear = [&](const std::string& word) {
    if (isNumber(word, 4)) return true;
    // A dual year of 5.5: 1699/00.
    const size_t slash = word.find('/');
    // In 1699/00 the slash is at 4, which leaves "1699" and "00" to be tested for digits.
    return !gedcom7 && calendar == Calendar::Gregorian && slash != std::string::npos &&
           isNumber(word.substr(0, slash), 4) && isNumber(word.substr(slash + 1), 2);
  };
  bool fits = false;
  if (count == 1) fits = isYear(words[at]);
  else if (count == 2) fits = isMonth(words[at], calendar) && isYear(words[at + 1]);
  else fits = isNumber(words[at], 2) && isMonth(words[at + 1], calendar) && isYear(words[at + 2]);
  // Under Other the loop above can also collect a keyword: in "BET @#DROMAN@ MAY 1700 AND ..." it
  // takes MAY, 1700 and AND. The first two make month and year, so `end` moves back and AND is
  // left for the caller.
  if (!fits) {
    // A day and month without a year is no date; two words may be month year.
    if (count == 3 && isMonth(words[at], calendar) && isYear(words[at + 1])) end = at + 2, fits = true;
    if (!fits) return false;
  }
  at = end;
  if (at < words.size()) {
    if (gedcom7 ? words[at] == "BCE" || words[at].starts_with("_") : words[at] == "B.C.") ++at;
  }
  return true;
}

// The length test must come first: front() and back() need a non-empty text.
bool isPhrase(std::string_view text) { return text.size() >= 2 && text.front() == '(' && text.back() == ')'; }

}  // namespace

bool ZQDateGrammar::isDateValue(ZQTextView value, bool gedcom7) {
  std::string text;
  text.reserve(value.size());
  for (char16_t c : value) {
    if (c > 0x7F) {
      if (gedcom7) return false;
      // Keeps a phrase with non-ASCII letters acceptable; '?' occurs in no keyword or listed month
      // name.
      text.push_back('?');
    } else {
      text.push_back(gedcom7 ? static_cast<char>(c) : static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
    }
  }
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return gedcom7;  // 7.0 allows an empty date with a phrase below it
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (!gedcom7 && isPhrase(text)) return true;

  if (!gedcom7 && text.starts_with("INT ")) {
    const size_t open = text.find('(');
    if (open == std::string::npos || !isPhrase(text.substr(open))) return false;
    // "INT 1900 (ABOUT)" has its parenthesis at 9, so five characters from 4 remain: "1900 " with
    // a space that the split drops. "INT (ABOUT)" leaves nothing and fails as a value without
    // words.
    text = text.substr(4, open - 4);
  }
  Words words;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    // `end` equals `at` inside a run of spaces, which must not add an empty word.
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (words.empty()) return false;
  size_t at = 0;
  const std::string& head = words[0];
  if (head == "FROM") {
    ++at;
    if (!readDate(words, at, gedcom7)) return false;
    if (at < words.size() && words[at] == "TO") {
      ++at;
      if (!readDate(words, at, gedcom7)) return false;
    }
  } else if (head == "TO" || head == "BEF" || head == "AFT" || head == "ABT" || head == "CAL" || head == "EST") {
    ++at;
    if (!readDate(words, at, gedcom7)) return false;
  } else if (head == "BET") {
    ++at;
    if (!readDate(words, at, gedcom7)) return false;
    if (at >= words.size() || words[at] != "AND") return false;
    ++at;
    if (!readDate(words, at, gedcom7)) return false;
  } else if (!readDate(words, at, gedcom7)) {
    return false;
  }
  // Words left over make the value invalid: "1900 FOO" reads 1900, stops at index 1 of 2 and
  // fails.
  return at == words.size();
}
