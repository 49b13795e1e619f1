#include "ZQCli.h"
#include "ZQGedcomIndiRecord.h"

ZQText cliPersonColumns(const ZQGedcomIndiRecord& person) {
  ZQText columns = person.key().value_or(ZQText());
  columns += u'\t';
  // As the person table's name column shows it.
  columns += person.nameSurnameFirst(true, false, 64).value_or(ZQText());
  return columns;
}
