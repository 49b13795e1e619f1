// fernlow-cli search and family end to end.

#include "CliRun.h"

TEST(ZQCliSearchFamily, SearchPrintsTheHitsInNameOrder) {
  const std::string sample = fixture("cli-family.ged");
  struct Case {
    const char* typed;
    const char* out;
  };
  const Case cases[] = {
      {"J /Smth/", "@I1@\tSmith, John\n@I6@\tSmyth, Jon Henry\n"},
      {"Jn Hy /Smyth/", "@I6@\tSmyth, Jon Henry\n"},
      {"Å /Smith/", "@I4@\tSmith, Åsa Jon\n"},
      {"Nobody /Xyzzy/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const CliRun run = runCli({"search", sample, c.typed});
    EXPECT_EQ(run.status, *c.out ? 0 : 1);  // nobody found: 1, as grep
    EXPECT_EQ(run.out, c.out);
  }
}

TEST(ZQCliSearchFamily, FamilyPrintsEveryRelationship) {
  const std::string sample = fixture("cli-family.ged");
  // @F3@ has no HUSB, so there is no father line; @I9@ is no person and
  // @I5@ has no name.
  CliRun run = runCli({"family", sample, "@I1@"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "mother\t@I2@\tJones, Mary\n"
            "spouse\t@I2@\tJones, Mary\n"
            "spouse\t@I4@\tSmith, Åsa Jon\n"
            "child\t@I3@\tSmith, Ann\n"
            "child\t@I5@\t\n"
            "child\t@I6@\tSmyth, Jon Henry\n"
            "natal-family\t@F3@\n"
            "spousal-family\t@F1@\n"
            "spousal-family\t@F2@\n");

  run = runCli({"family", sample, "@I6@"});
  EXPECT_EQ(run.out, "father\t@I1@\tSmith, John\nmother\t@I4@\tSmith, Åsa Jon\nnatal-family\t@F2@\n");

  // A key without its at-signs is taken as with them, so only an unknown key fails.
  run = runCli({"family", sample, "I99"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("fernlow-cli: no person with key I99 in "), std::string::npos) << run.err;
}

TEST(ZQCliSearchFamily, QueenVictoria) {
  SKIP_WITHOUT_SHARED_DATA();
  const std::string royal = (sharedDataDir() / "royal92.ged").string();
  CliRun run = runCli({"search", royal, "Vic /Hanovr/"});
  EXPECT_EQ(run.out, "@I1@\tHanover, Victoria\n");
  run = runCli({"family", royal, "@I1@"});
  EXPECT_TRUE(run.out.starts_with("father\t@I133@\tHanover, Edward Augustus\n")) << run.out;
  EXPECT_NE(run.out.find("spouse\t@I2@\t____, Albert Augustus Charles\n"
                         "child\t@I3@\t____, Victoria Adelaide Mary\n"
                         "child\t@I4@\tWettin, Edward_VII\n"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(run.out.ends_with("child\t@I11@\t____, Beatrice Mary Victoria\nnatal-family\t@F42@\nspousal-family\t@F1@\n"))
      << run.out;
}
