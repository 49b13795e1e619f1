// The reason Validate gives for each red line and for each finding of the
// version's tables, on crafted records.

#include <optional>
#include <string>
#include <vector>

#include "ZQGedcomNode.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSpecification.h"
#include "ZQRuleChoice.h"
#include "ZQRuleFacts.h"
#include "ZQValidationReasons.h"
#include "ZQValidationRun.h"
#include "TestSupport.h"
#include "platform/ZQLog.h"

namespace {

// "LINE KIND SEVERITY: message" for every reason of a run with the rules
// chosen, or without a choice those of the version the text declares.
std::vector<std::string> reasonsOf(const std::string& gedcom, const std::optional<ZQRuleChoice>& choice = {}) {
  // Declared first so that it is in place while the set is loaded as well as during the run.
  ZQLogCapture quiet;
  const ZQText text = u16(gedcom);
  ZQGedcomRecordSet recordSet(ZQTextView(text), nullptr);
  // Without a choice the rules follow the text's own HEAD, so a case picks its rules just by the
  // version it writes there. The set is new on each call, so no codes of an earlier case can reach
  // this one.
  const ZQValidationResult result =
      ZQValidationRun::run(&recordSet, choice ? *choice : ZQRuleChoice::declaredBy(&recordSet), false);
  // The reasons are listed in the order the run gives them, so a comparison with an expected list
  // checks order and number as well as wording.
  std::vector<std::string> lines;
  for (const ZQLineReason& reason : result.reasons)
    lines.push_back(std::to_string(reason.problem.line) + " " + reason.problem.kind + " " +
                    problemSeverityName(reason.problem.severity) + ": " + reason.problem.message);
  return lines;
}

// A header and submitter of nine lines without a fault of their own in that version.
std::string header(const std::string& version) {
  if (version == "7.0")
    return "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 SOUR F\n1 SUBM @U1@\n1 LANG en\n1 NOTE n\n0 @U1@ SUBM\n1 NAME S\n";
  return "0 HEAD\n1 SOUR F\n1 GEDC\n2 VERS " + version + "\n2 FORM LINEAGE-LINKED\n1 CHAR ASCII\n1 SUBM @U1@\n"
         "0 @U1@ SUBM\n1 NAME S\n";
}

}  // namespace

// Each case is a whole small file: the header for its version, its own records and a trailer. A
// case with an empty list is as strict as the others, since one unexpected reason fails it.
TEST(ZQValidationReasons, EachReasonOnACraftedLine) {
  struct Case {
    const char* what;
    const char* version;  // what HEAD.GEDC.VERS declares
    const char* records;  // from line 10 on
    std::vector<std::string> reasons;
  };
  const Case kCases[] = {
      {"a user tag is a warning", "5.5.1", "0 @I1@ INDI\n1 _UID 123\n",
       {"11 user-tag warning: user tag _UID; GEDCOM 5.5.1 does not define it"}},
      {"a tag the version does not define", "5.5", "0 @I1@ INDI\n1 BIRTH\n2 DATE 1900\n",
       {"11 unknown-tag error: BIRTH is not a GEDCOM 5.5 tag",
        "12 below-bad-line error: DATE is not checked: it stands below BIRTH (line 11), which is not allowed there"}},
      {"a known tag in the wrong place", "5.5", "0 @I1@ INDI\n1 BIRT\n2 PLAC Uppsala\n3 GIVN n\n",
       {"13 misplaced-tag error: GIVN is not allowed under BIRT.PLAC in GEDCOM 5.5"}},
      {"what 5.5.1 adds is misplaced in 5.5", "5.5", "0 @I1@ INDI\n1 BIRT\n2 PLAC Uppsala\n3 MAP\n",
       {"13 unknown-tag error: MAP is not a GEDCOM 5.5 tag"}},
      {"and allowed in 5.5.1", "5.5.1", "0 @I1@ INDI\n1 BIRT\n2 PLAC Uppsala\n3 MAP\n4 LATI N59.8\n4 LONG E17.6\n",
       {}},
      {"a record the version does not have", "7.0", "0 @N1@ NOTE text\n",
       {"10 misplaced-tag error: NOTE is not allowed as a record in GEDCOM 7.0"}},
      {"two SEX lines", "5.5", "0 @I1@ INDI\n1 SEX M\n1 SEX F\n",
       {"12 too-many error: SEX occurs more often under INDI than GEDCOM 5.5 allows (once)"}},
      // Each line below is counted once by every count fact of its tag.
      {"a required line with no most there", "5.5", "0 @O1@ OBJE\n1 FORM bmp\n1 BLOB\n2 CONT abc\n2 CONT def\n", {}},
      {"and missing", "5.5", "0 @O1@ OBJE\n1 FORM bmp\n1 BLOB\n",
       {"12 missing-substructure error: BLOB has no CONT; GEDCOM 5.5 requires one"}},
      {"three PHON lines and four", "5.5",
       "0 @I1@ INDI\n1 BIRT\n2 PHON 1\n2 PHON 2\n2 PHON 3\n1 DEAT\n2 PHON 1\n2 PHON 2\n2 PHON 3\n2 PHON 4\n",
       {"19 too-many error: PHON occurs more often under DEAT than GEDCOM 5.5 allows (at most 3 times)"}},
      {"SEX outside its values", "5.5", "0 @I1@ INDI\n1 SEX Q\n",
       {"11 bad-value error: Q is not a value of SEX in GEDCOM 5.5 (M, F, U)"}},
      {"PEDI outside its values, case aside", "5.5.1",
       "0 @I1@ INDI\n1 FAMC @F1@\n2 PEDI Birth\n1 FAMS @F2@\n2 PEDI step\n0 @F1@ FAM\n0 @F2@ FAM\n",
       {"14 misplaced-tag error: PEDI is not allowed under FAMS in GEDCOM 5.5.1"}},
      {"ROLE, RESN and MEDI", "5.5.1",
       "0 @I1@ INDI\n1 RESN secret\n1 BIRT\n2 SOUR @S1@\n3 EVEN BIRT\n4 ROLE (midwife)\n1 DEAT\n2 SOUR @S1@\n"
       "3 EVEN DEAT\n4 ROLE AUNT\n0 @S1@ SOUR\n1 REPO @R1@\n2 CALN 12\n3 MEDI scroll\n0 @R1@ REPO\n1 NAME R\n",
       {"11 bad-value error: secret is not a value of RESN in GEDCOM 5.5.1 (confidential, locked, privacy)",
        "19 bad-value error: AUNT is not a value of ROLE in GEDCOM 5.5.1 (CHIL, HUSB, WIFE, MOTH, FATH, SPOU)",
        "23 bad-value error: scroll is not a value of MEDI in GEDCOM 5.5.1 (audio, book, card, electronic, fiche, "
        "film, magazine, manuscript, map, newspaper, photo, tombstone, video)"}},
      {"7.0 values are exact and may be listed", "7.0",
       "0 @I1@ INDI\n1 SEX m\n1 RESN CONFIDENTIAL, LOCKED\n1 BIRT\n2 DATE 1 JAN 1900\n2 RESN LOCKED, SECRET\n",
       {"11 bad-value error: m is not a value of SEX in GEDCOM 7.0 (F, M, U, X)",
        "15 bad-value error: LOCKED, SECRET is not a value of RESN in GEDCOM 7.0 (CONFIDENTIAL, LOCKED, PRIVACY)"}},
      {"a date outside the grammar is a warning", "5.5",
       "0 @I1@ INDI\n1 BIRT\n2 DATE 1 JANUARY 1900\n1 DEAT\n2 DATE BET 1950 AND 1951\n1 BURI\n2 DATE INT 1951 (about)\n"
       "1 CHR\n2 DATE @#DJULIAN@ 12 MAR 1637\n1 RESI\n2 DATE 10 JAN\n1 CONF\n2 DATE 1637/38\n",
       {"12 bad-date warning: 1 JANUARY 1900 is not a GEDCOM 5.5 date",
        "20 bad-date warning: 10 JAN is not a GEDCOM 5.5 date"}},
      {"7.0 dates have no phrases", "7.0", "0 @I1@ INDI\n1 BIRT\n2 DATE (the spring)\n1 DEAT\n2 DATE JULIAN 5 MAR 1700\n",
       {"12 bad-date warning: (the spring) is not a GEDCOM 7.0 date"}},
      {"a pointer to the wrong kind of record", "5.5",
       "0 @I1@ INDI\n1 FAMC @I2@\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @F1@\n",
       {"11 wrong-pointer error: FAMC @I2@ names a INDI record; GEDCOM 5.5 wants a FAM record",
        "14 wrong-pointer error: HUSB @F1@ names a FAM record; GEDCOM 5.5 wants a INDI record"}},
      {"@VOID@ is 7.0's null pointer", "7.0", "0 @F1@ FAM\n1 HUSB @VOID@\n1 CHIL @VOID@\n", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The version serves twice: it selects the header's form and, through that header, the rules,
    // as no choice is passed.
    EXPECT_EQ(reasonsOf(header(c.version) + c.records + "0 TRLR\n"), c.reasons);
  }
}

// A missing line has no number of its own, so the reason stands on the parent that lacks it. These
// texts get explicit rules, because the first two declare no version and would otherwise be read
// by 5.5's.
TEST(ZQValidationReasons, RequiredLinesMissing) {
  // A 7.0 header must have GEDC, and GEDC its VERS; a 5.5 association its RELA.
  EXPECT_EQ(reasonsOf("0 HEAD\n1 SCHMA\n0 TRLR\n", ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom70)),
            (std::vector<std::string>{"1 missing-substructure error: HEAD has no GEDC; GEDCOM 7.0 requires one"}));
  EXPECT_EQ(reasonsOf("0 HEAD\n1 GEDC\n0 TRLR\n", ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom70)),
            (std::vector<std::string>{"2 missing-substructure error: GEDC has no VERS; GEDCOM 7.0 requires one"}));
  EXPECT_EQ(reasonsOf(header("5.5") + "0 @I1@ INDI\n1 ASSO @I1@\n2 TYPE INDI\n0 TRLR\n",
                      ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom55)),
            (std::vector<std::string>{"11 missing-substructure error: ASSO has no RELA; GEDCOM 5.5 requires one"}));
}

// A rule file of one's own has no facts: only the red lines get reasons,
// named after the file.
TEST(ZQValidationReasons, OwnRuleFileNamesItself) {
  // The last part of this path appears in the expected messages, so renaming the file means
  // changing them too.
  const std::string path = testing::TempDir() + "own-rules.spec";
  {
    // Mode "w" empties a file left by an earlier run, so the rules are just the one line written
    // below.
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("indi_record : INDI [ NAME SEX ] ;\n", file);
    // Closing writes out the buffered text; the run opens the file by its path and could otherwise
    // find it empty.
    std::fclose(file);
  }
  EXPECT_EQ(reasonsOf("0 @I1@ INDI\n1 SEX Q\n1 SEX M\n1 BIRT\n1 _X\n0 @F1@ FAM\n",
                      ZQRuleChoice::ruleFile(path)),
            (std::vector<std::string>{"4 unknown-tag error: BIRT is not a own-rules.spec tag",
                                      "5 user-tag warning: user tag _X; own-rules.spec does not define it",
                                      "6 unknown-tag error: FAM is not a own-rules.spec tag"}));
}

// The tooltip text: each line's reasons, one a line.
TEST(ZQValidationReasons, ReasonsBecomeTheLinesAttribute) {
  ZQLogCapture quiet;
  const ZQText text = u"0 @I1@ INDI\n1 SEX Q\n1 SEX F\n1 _UID 1\n";
  ZQGedcomRecordSet recordSet(ZQTextView(text), nullptr);
  // The returned reasons are dropped on purpose: the test reads what the run left for the tree.
  ZQValidationRun::run(&recordSet, ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom55), false);
  // The tree is first asked for after the run, so reasons found on the lines must still show on
  // nodes built later. The bare pointer relies on recordSet staying alive.
  const ZQGedcomNode* root = recordSet.records()->front()->root().get();
  // Gives "-" for a node without the attribute, which keeps a missing reason apart from an empty
  // one. A value that is not text would make std::get throw and fail the test.
  auto reasonOf = [](const ZQNode* node) {
    const ZQAttributeValue* value = node->attributeForKey(u"validreason");
    return value ? u8(std::get<ZQText>(*value)) : std::string("-");
  };
  // A line without a finding has no attribute at all, even when lines below it have one.
  EXPECT_EQ(reasonOf(root), "-");
  EXPECT_EQ(reasonOf((*root->children())[0].get()), "Q is not a value of SEX in GEDCOM 5.5 (M, F, U)");
  EXPECT_EQ(reasonOf((*root->children())[1].get()), "SEX occurs more often under INDI than GEDCOM 5.5 allows (once)");
  EXPECT_EQ(reasonOf((*root->children())[2].get()), "user tag _UID; GEDCOM 5.5 does not define it");
}

// Validating against other rules starts afresh: a line good under 5.5.1
// and not allowed under 5.5 turns red, and back.
TEST(ZQValidationReasons, OtherRulesReplaceTheCodes) {
  ZQLogCapture quiet;
  const ZQText text = u"0 @I1@ INDI\n1 BIRT\n2 PLAC P\n3 MAP\n4 LATI N1\n4 LONG E1\n";
  ZQGedcomRecordSet recordSet(ZQTextView(text), nullptr);
  // Follows the first child three times, from INDI to BIRT, PLAC and MAP. The tree is built before
  // the first run, so all three runs have to show their codes on these same nodes; map is never
  // fetched again.
  const ZQNode* map = (*(*(*recordSet.records()->front()->root()->children())[0]->children())[0]->children())[0].get();
  // Looks the attribute up anew at each call, so it sees the latest run. It needs a code to be
  // present: the dereference has no check for null.
  auto code = [&] { return u8(std::get<ZQText>(*map->attributeForKey(u"validcode"))); };
  // The last argument is false for this first run on a new set and true for the two after it,
  // which meet the codes of an earlier run.
  ZQValidationRun::run(&recordSet, ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom551), false);
  EXPECT_EQ(code(), "good");
  ZQValidationRun::run(&recordSet, ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom55), true);
  EXPECT_EQ(code(), "bad");
  ZQValidationRun::run(&recordSet, ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom551), true);
  EXPECT_EQ(code(), "good");
  // The 5.5 run gives MAP a reason as an unknown tag, so a good code alone is not enough: the old
  // reason must be gone too.
  EXPECT_EQ(map->attributeForKey(u"validreason"), nullptr);
}

// Checks only which rules are chosen and how the choice is worded; nothing is validated here.
TEST(ZQValidationReasons, DeclaredVersionChoosesTheRules) {
  ZQLogCapture quiet;
  struct Case {
    const char* header;
    const char* summary;
  };
  // A later 7.x version takes the 7.0 rules, while 5.5.5 falls back to 5.5 and not to the nearer
  // 5.5.1. Only a VERS below GEDC counts: the one directly below HEAD is treated as no version at
  // all. The empty header leaves a file of just a trailer.
  const Case kCases[] = {
      {"0 HEAD\n1 GEDC\n2 VERS 5.5\n", "Validated against GEDCOM 5.5, the version the file declares"},
      {"0 HEAD\n1 GEDC\n2 VERS 5.5.1\n", "Validated against GEDCOM 5.5.1, the version the file declares"},
      {"0 HEAD\n1 GEDC\n2 VERS 7.0\n", "Validated against GEDCOM 7.0, the version the file declares"},
      {"0 HEAD\n1 GEDC\n2 VERS 7.1\n", "Validated against GEDCOM 7.0, for the version 7.1 the file declares"},
      {"0 HEAD\n1 GEDC\n2 VERS 5.5.5\n",
       "Validated against GEDCOM 5.5: the file declares version 5.5.5, which has no rules here"},
      {"0 HEAD\n1 GEDC\n", "Validated against GEDCOM 5.5: the file declares no version"},
      {"0 HEAD\n1 VERS 5.5.1\n", "Validated against GEDCOM 5.5: the file declares no version"},
      {"", "Validated against GEDCOM 5.5: the file declares no version"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.header);
    const ZQText text = u16(std::string(c.header) + "0 TRLR\n");
    ZQGedcomRecordSet recordSet(ZQTextView(text), nullptr);
    EXPECT_EQ(ZQRuleChoice::declaredBy(&recordSet).summary(), c.summary);
  }
  EXPECT_EQ(ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom70).summary(), "Validated against GEDCOM 7.0, as chosen");
}

// A pointer's target comes from the links resolved at load when the whole
// set is validated, and from the key when one record is: both must name the
// same record and its tag, whatever its kind, for a key that two records
// have, and for GEDCOM 7.0's @VOID@, which is no link but may be a key.
TEST(ZQValidationReasons, PointerTargetsFromTheLinksAndFromTheKeys) {
  struct Case {
    const char* what;
    const char* version;  // what HEAD.GEDC.VERS declares
    // Kept apart from the declared version, because the last case reads a 7.0 file by 5.5's rules.
    ZQGedcomVersion rules;
    const char* records;  // from line 10 on
    std::vector<std::string> reasons;  // the wrong-pointer ones
  };
  const Case kCases[] = {
      {"a record of another kind", "5.5", ZQGedcomVersion::Gedcom55, "0 @I1@ INDI\n1 FAMC @N1@\n0 @N1@ NOTE text\n",
       {"11 FAMC @N1@ names a NOTE record; GEDCOM 5.5 wants a FAM record"}},
      {"a source", "5.5", ZQGedcomVersion::Gedcom55, "0 @I1@ INDI\n1 FAMS @S1@\n0 @S1@ SOUR\n",
       {"11 FAMS @S1@ names a SOUR record; GEDCOM 5.5 wants a FAM record"}},
      {"a pointer below the record's own lines", "5.5", ZQGedcomVersion::Gedcom55,
       "0 @I1@ INDI\n1 BIRT\n2 FAMC @I1@\n1 ANCI @I1@\n",
       {"12 FAMC @I1@ names a INDI record; GEDCOM 5.5 wants a FAM record",
        "13 ANCI @I1@ names a INDI record; GEDCOM 5.5 wants a SUBM record"}},
      {"the first of two records with one key", "5.5", ZQGedcomVersion::Gedcom55,
       "0 @I1@ INDI\n1 FAMC @X1@\n1 FAMS @X2@\n0 @X1@ INDI\n0 @X1@ FAM\n0 @X2@ FAM\n0 @X2@ INDI\n",
       {"11 FAMC @X1@ names a INDI record; GEDCOM 5.5 wants a FAM record"}},
      {"a key no record has", "5.5", ZQGedcomVersion::Gedcom55, "0 @I1@ INDI\n1 FAMC @F9@\n", {}},
      {"@VOID@ of a 7.0 file, read by 5.5's rules", "7.0", ZQGedcomVersion::Gedcom55,
       "0 @I1@ INDI\n1 FAMC @VOID@\n1 BIRT\n2 FAMC @VOID@\n0 @VOID@ INDI\n",
       {"11 FAMC @VOID@ names a INDI record; GEDCOM 5.5 wants a FAM record",
        "13 FAMC @VOID@ names a INDI record; GEDCOM 5.5 wants a FAM record"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ZQLogCapture quiet;
    const ZQText text = u16(header(c.version) + c.records + "0 TRLR\n");
    ZQGedcomRecordSet recordSet(ZQTextView(text), nullptr);
    const ZQRuleChoice choice = ZQRuleChoice::chosen(c.rules);
    const ZQValidationResult result = ZQValidationRun::run(&recordSet, choice, false);
    // Leaves out the other kinds, so a case need not be faultless otherwise. Wrapping the kind in
    // std::string compares its text, even where it is a plain character pointer.
    auto wrongPointers = [](const std::vector<ZQLineReason>& reasons) {
      std::vector<std::string> lines;
      for (const ZQLineReason& reason : reasons)
        if (std::string(reason.problem.kind) == "wrong-pointer")
          lines.push_back(std::to_string(reason.problem.line) + " " + reason.problem.message);
      return lines;
    };
    EXPECT_EQ(wrongPointers(result.reasons), c.reasons);

    // Loaded from the paths of the same choice, so both ways judge by the same rules and facts.
    const auto rules = ZQGedcomSpecification::initFromFile(choice.rulePath());
    const auto facts = ZQRuleFacts::initFromFile(choice.factsPath());
    ASSERT_TRUE(rules && facts);
    // The records are not matched again: this pass works on the set with the codes that the run
    // above left on it.
    const ZQValidationReasons reasons(*rules, facts.get(), choice.rulesName(), choice.version(), &recordSet);
    // One list serves all records; each call adds its reasons to the end, which gives the whole
    // file in record order.
    std::vector<ZQLineReason> oneByOne;
    for (const auto& record : *recordSet.records()) reasons.reasonsForRecord(*record, oneByOne);
    EXPECT_EQ(wrongPointers(oneByOne), c.reasons);
  }
}

// A run matches each record right before its reasons, in ranges side by
// side; it must give the codes and reasons of the matching of every record
// first and the reasons after.
TEST(ZQValidationReasons, MatchedRightBeforeItsReasonsAsInTwoPasses) {
  // Going by the cases above, a second SEX, a FAMC to a person, a user tag and a bad date give one
  // reason each, and BIRTH with its DATE gives two. That is 6 reasons for every 6 records, or 6000
  // in all. The empty entry mixes in records without a finding.
  const char* extras[] = {"1 SEX F\n", "1 FAMC @I3@\n", "1 BIRTH\n2 DATE 1900\n", "1 _UID 1\n",
                          "1 BIRT\n2 DATE 1 JANUARY 1900\n", ""};
  std::string records;
  for (int i = 0; i < 6000; ++i)
    records += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME A /B/\n1 SEX M\n" + extras[i % std::size(extras)];
  const ZQText text = u16(header("5.5") + records + "0 TRLR\n");
  const ZQRuleChoice choice = ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom55);
  ZQLogCapture quiet;
  // Lives until the end of the test, so both ways of validating run while it is in force.
  ThreadLimitScope limit(8);
  // Each way gets a set of its own from the same text, because codes are kept on the records and
  // the first run's would otherwise be there for the second.
  ZQGedcomRecordSet onePass(ZQTextView(text), nullptr);
  const ZQValidationResult result = ZQValidationRun::run(&onePass, choice, false);

  ZQGedcomRecordSet twoPasses(ZQTextView(text), nullptr);
  const auto rules = ZQGedcomSpecification::initFromFile(choice.rulePath());
  const auto facts = ZQRuleFacts::initFromFile(choice.factsPath());
  ASSERT_TRUE(rules && facts);
  // Has to come before the reasons are asked for, since those depend on the codes this call puts
  // on the lines.
  rules->validateRecords(&twoPasses);
  const std::vector<ZQLineReason> reasons =
      ZQValidationReasons(*rules, facts.get(), choice.rulesName(), choice.version(), &twoPasses).reasonsForRecords();

  // Stops the test on a difference, because the loop below uses one index for both lists.
  ASSERT_EQ(result.reasons.size(), reasons.size());
  // Two empty lists would agree as well; this makes sure that there was plenty to compare.
  EXPECT_GT(reasons.size(), 4000u);
  for (size_t i = 0; i < reasons.size(); ++i) {
    EXPECT_EQ(result.reasons[i].problem.line, reasons[i].problem.line);
    EXPECT_EQ(result.reasons[i].problem.message, reasons[i].problem.message);
  }
  const ZQGedcomRecordList& left = *onePass.records();
  const ZQGedcomRecordList& right = *twoPasses.records();
  ASSERT_EQ(left.size(), right.size());
  // codeOf answers a pointer, so this compares addresses and not texts: an equal code must be the
  // same ZQText object in both sets, and a line without a code must be null in both. The assertion
  // ends the test at the first difference instead of reporting thousands.
  for (size_t r = 0; r < left.size(); ++r)
    for (uint32_t line = 0; line < static_cast<uint32_t>(left[r]->numNodes()); ++line)
      ASSERT_EQ(ZQGedcomSpecification::codeOf(*left[r], line), ZQGedcomSpecification::codeOf(*right[r], line))
          << "record " << r << ", line " << line;
}
