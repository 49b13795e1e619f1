#include "ZQCli.h"
#include "ZQGedcomIndiRecord.h"

ZQOptText cliPersonName(const ZQGedcomIndiRecord& person) {
  // As the person table's name column shows it.
  return person.nameSurnameFirst(true, false, 64);
}

ZQText cliPersonColumns(const ZQGedcomIndiRecord& person) {
  ZQText columns(person.key().value_or(ZQTextView()));
  columns += u'\t';
  columns += cliPersonName(person).value_or(ZQText());
  return columns;
}
