/*
 * Checks that ZQGedcomErrors keeps its count and the log in step: each report, with or without an
 * argument, adds one to the count and writes one line. The free functions addError and addObject
 * take the list as a pointer and do nothing when it is null. The last test pins the text of the
 * error kinds, which also appears in the log lines.
 */
#include "ZQGedcomErrors.h"

#include "platform/ZQLog.h"
#include "TestSupport.h"

TEST(ZQGedcomErrors, EachReportIsOneLogLineAndOneCount) {
  ZQLogCapture log;
  ZQGedcomErrors errors;
  EXPECT_EQ(errors.count(), 0);
  errors.addError(ZQGedcomErrorLineSyntax, 7);
  errors.addError(ZQGedcomErrorMissingKey, 12, ZQOptText(u"NOTE record with no key"));
  errors.addObject(ZQOptText(u"INDI @I1@ undefined"));
  // An argument passed as nullopt is still logged, as "(null)", whereas the first call passes none
  // and its line ends after the line number.
  errors.addError(ZQGedcomErrorUndefinedKey, 3, std::nullopt);
  EXPECT_EQ(errors.count(), 4);
  EXPECT_EQ(errors.numErrors(), 4);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "just added error lineSyntax at line 7",
                             "just added error missingKey at line 12 with arg NOTE record with no key",
                             "DEPRECATED call to ZQGedcomErrors addObject with string: INDI @I1@ undefined",
                             "just added error undefinedKey at line 3 with arg (null)",
                         }));
}

TEST(ZQGedcomErrors, AbsentListReportsNothing) {
  ZQLogCapture log;
  // With a list, each of these calls would write a line, so an empty log shows that null stops the
  // report before the logging.
  addError(nullptr, ZQGedcomErrorLineSyntax, 1);
  addError(nullptr, ZQGedcomErrorLineSyntax, 1, ZQOptText(u"x"));
  addObject(nullptr, ZQOptText(u"x"));
  EXPECT_TRUE(log.lines().empty());
}

TEST(ZQGedcomErrors, KindTexts) {
  const std::pair<const char16_t*, const char*> kinds[] = {
      {ZQGedcomErrorCantReadSource, "cantReadSource"}, {ZQGedcomErrorEmptySource, "emptySource"},
      {ZQGedcomErrorLineSyntax, "lineSyntax"},         {ZQGedcomErrorIllegalLevel, "illegalLevel"},
      {ZQGedcomErrorIllegalName, "illegalName"},       {ZQGedcomErrorMultiplyDefinedKey, "multiplyDefinedKey"},
      {ZQGedcomErrorUndefinedKey, "undefinedKey"},     {ZQGedcomErrorMissingKey, "missingKey"},
      {ZQGedcomErrorWrongSex, "wrongSex"},             {ZQGedcomErrorWrongRole, "wrongRole"},
      {ZQGedcomErrorMissingLink, "missingLink"},       {ZQGedcomErrorMultipleRoles, "multipleRoles"},
  };
  for (const auto& [constant, text] : kinds) EXPECT_EQ(u8(constant), text);
}
