// fernlow-cli family FILE KEY: the relationships of one person, one per line:
// "LABEL<TAB>KEY", with "<TAB>display name" for persons.

#include <cstdio>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"
#include "ZQCliDocument.h"
#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"

namespace {

// The columns may hold a TAB of their own: a person's "@I2@<TAB>name" makes a line of three
// fields, a family's bare key one of two.
void addLine(ZQText& out, ZQTextView label, ZQTextView columns) {
  out += label;
  out += u'\t';
  out += columns;
  out += u'\n';
}

void addPersonLines(ZQText& out, ZQTextView label, const std::vector<ZQGedcomIndiRecord*>& persons) {
  for (const ZQGedcomIndiRecord* person : persons) addLine(out, label, cliPersonColumns(*person));
}

void addFamilyLines(ZQText& out, ZQTextView label, const std::vector<ZQGedcomFamRecord*>& families) {
  // A family without a key still gets its line, with nothing after the TAB.
  for (const ZQGedcomFamRecord* family : families) addLine(out, label, family->key().value_or(ZQTextView()));
}

}  // namespace

int cliFamily(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  // Exactly two positional arguments are required, so the indexing below stays in range.
  if (!cliParse(args, {}, 2, parsed, message)) return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];
  const std::string& key = parsed.positional[1];

  std::unique_ptr<ZQCliDocument> document = ZQCliDocument::openOrReport(path);
  if (!document) return kCliFailed;
  // A document that openOrReport returns has a record set, so this needs no null check.
  const ZQGedcomRecordSet& set = *document->recordSet();
  const ZQGedcomIndiRecord* person = cliPersonOrFail(set, path, key);
  if (!person) return kCliFailed;

  // From here a std::bad_alloc is reported as "not enough memory to list the family of KEY".
  ZQCliActivity::set(fmt::format("list the family of {}", cliShow(key)));
  // Lines are collected before printing, so running out of memory while building them leaves no
  // partial list on standard output.
  ZQText out;
  if (const ZQGedcomIndiRecord* father = set.fatherOfIndi(person)) addLine(out, u"father", cliPersonColumns(*father));
  if (const ZQGedcomIndiRecord* mother = set.motherOfIndi(person)) addLine(out, u"mother", cliPersonColumns(*mother));
  addPersonLines(out, u"spouse", set.spousesOfIndi(person));
  addPersonLines(out, u"child", set.childrenOfIndi(person));
  addFamilyLines(out, u"natal-family", set.natalFamiliesOfIndi(person));
  addFamilyLines(out, u"spousal-family", set.spousalFamiliesOfIndi(person));
  cliPrintText(stdout, out);
  std::fflush(stdout);
  // A person without relatives or families prints nothing and still succeeds.
  return kCliOk;
}
