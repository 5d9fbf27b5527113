/*
 * Runs the translation catalogue against real files in a temporary program folder. A test writes
 * launch files into RKDFiles, loads them, then queries, remembers, saves or proposes files. The
 * catalogue, the current translation and the startup defaults are shared by the whole program, so
 * the fixture resets the catalogue before and after each test. Loading has to come before queries,
 * and a Program query picks the translation that the remember and save calls act on. Message boxes
 * and file dialogs are replaced by scripted ones, so that their content can be compared.
 */
#include "shell/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_dialogs.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill {
namespace {

namespace fs = std::filesystem;
using platform::FileDialogKind;

// A program folder of its own, with an RKDFiles folder, for each test.
class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest() : home_(temp_.Path()) {}
  void SetUp() override {
    ResetCatalogue();
    fs::create_directories(temp_.File("RKDFiles"));
  }
  void TearDown() override { ResetCatalogue(); }

  // Writes the bytes exactly as given, so each test decides about line ends, a missing last line
  // end and UTF-8 marks.
  void Launch(const std::string& name, const std::string& bytes) {
    test::WriteBytes(temp_.File("RKDFiles/" + name), bytes);
  }
  std::string Rkd(const std::string& name) const { return temp_.File("RKDFiles/" + name); }
  // Composes a path and creates nothing. Trn("") gives the folder with its closing slash, which is
  // what an empty fifth line is expected to yield.
  std::string Trn(const std::string& name) const { return temp_.File("TRNFiles/" + name); }

  // Declared before home_, because members are initialised in declaration order and home_ takes
  // its path from this folder. Destruction runs the other way, so home_ goes while the folder
  // still exists.
  test::TempFolder temp_;
  test::ScopedProgramFolder home_;
};

TEST_F(CatalogueTest, ReadsEveryLaunchFileWithTheFifthLineRules) {
  // configFile is compared only for cases with listed set; for the others it is a filler.
  struct Case {
    const char* name;
    const char* bytes;
    bool listed;
    std::string configFile;
  };
  // Four lines are the least a launch file needs, and the last may lack its line end. A bare fifth
  // line is joined to the TRNFiles folder, one with a path is kept as it stands, an empty one
  // yields the folder and a missing one yields an empty string. Lines after the fifth are ignored.
  // The listed cases stand in file-name order, since they are matched to the catalogue by
  // position.
  const Case cases[] = {
      {"a_bare.rkd", "CONVERT.EXE\r\nRecode\r\nIn A\r\nOut A\r\nCodes.TRN\r\n", true,
       Trn("Codes.TRN")},
      {"b_windows.rkd", "P\r\nAct\r\nIn B\r\nOut B\r\nC:\\Filters\\Codes.TRN\r\n", true,
       "C:\\Filters\\Codes.TRN"},
      {"c_slash.RKD", "P\r\nAct\r\nIn C\r\nOut C\r\n/srv/filters/x.trn\r\n", true,
       "/srv/filters/x.trn"},
      {"d_empty5.rkd", "P\r\nAct\r\nIn D\r\nOut D\r\n\r\n", true, Trn("")},
      {"e_four.rkd", "P\r\nAct\r\nIn E\r\nOut E\r\n", true, ""},
      {"f_four_no_end.rkd", "P\r\nAct\r\nIn F\r\nOut F", true, ""},
      {"g_six.rkd", "P\nAct\nIn G\nOut G\nG.TRN\nignored\n", true, Trn("G.TRN")},
      {"h_three.rkd", "P\r\nAct\r\nIn H\r\n", false, ""},
      {"i_empty.rkd", "", false, ""},
      {"j_other.txt", "P\r\nAct\r\nIn J\r\nOut J\r\n", false, ""},
      {".k_hidden.rkd", "P\r\nAct\r\nIn K\r\nOut K\r\n", false, ""},
      {"m_utf8_mark.rkd",
       "\xEF\xBB\xBF"
       "CONVERT.EXE\r\nAct\r\nIn M\r\nOut M\r\n",
       true, ""},
      // Saved again, a mark left in the name would be lost on the next reading.
      {"n_two_marks.rkd",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "CONVERT.EXE\r\nAct\r\nIn N\r\nOut N\r\n",
       true, ""},
  };
  for (const Case& c : cases) Launch(c.name, c.bytes);
  fs::create_directories(Rkd("l_folder.rkd"));  // a folder, not a launch file

  ASSERT_TRUE(Translate_LOAD_Catalogue());
  std::vector<const Case*> listed;
  for (const Case& c : cases) {
    if (c.listed) listed.push_back(&c);
  }
  // Stops the test on a mismatch, because the loop below indexes the catalogue by position. Nine
  // of the thirteen cases are listed.
  ASSERT_EQ(TranslationCatalogue.size(), listed.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const TranslationRecord& record = TranslationCatalogue[i];
    SCOPED_TRACE(listed[i]->name);
    EXPECT_EQ(record.LaunchPath, Rkd(listed[i]->name));
    EXPECT_EQ(record.ConfigFile, listed[i]->configFile);
  }
  const TranslationRecord& first = TranslationCatalogue[0];
  EXPECT_EQ(first.Program, "CONVERT.EXE");
  EXPECT_EQ(first.Action, "Recode");
  EXPECT_EQ(first.Input, "In A");
  EXPECT_EQ(first.Output, "Out A");
  // Index 3 is d_empty5.rkd, the fourth listed case.
  EXPECT_EQ(TranslationCatalogue[3].ConfigFile.back(), '/') << "the filter folder itself";
  // The last two listed cases are the ones with UTF-8 marks: with nine listed, i takes 7 and 8.
  for (std::size_t i = listed.size() - 2; i < listed.size(); ++i) {
    EXPECT_EQ(TranslationCatalogue[i].Program, "CONVERT.EXE")
        << listed[i]->name << ": the UTF-8 mark is no part of it";
  }
}

TEST_F(CatalogueTest, NoLaunchFileLoadsNothing) {
  // The first load finds RKDFiles empty, the second finds no such folder; both must give the same
  // answer.
  EXPECT_FALSE(Translate_LOAD_Catalogue());
  fs::remove_all(temp_.File("RKDFiles"));
  EXPECT_FALSE(Translate_LOAD_Catalogue());
  EXPECT_TRUE(TranslationCatalogue.empty());
  EXPECT_EQ(Translate_READ_LastTranslation(), "");
  EXPECT_FALSE(Translate_WRITE_LastTranslation()) << "no translation to remember";
  EXPECT_FALSE(platform::FileExists(LastTranslationFile()));
  EXPECT_FALSE(Translate_SAVE_LaunchFile("/x.trn"));
}

TEST_F(CatalogueTest, QueriesAnswerRawListsAndTheLaterFileDecides) {
  // File-name order, letter case ignored: a, B, c, D.
  Launch("D.rkd", "ProgD\r\nSort\r\nKOVA Control Files (*.CTL)\r\nKOVA Project Files (*.PRJ)\r\n");
  // The files are written in the reverse of their expected order, so creation order cannot pass
  // for sorting. Loaded, they are a at 0, B at 1, c at 2 and D at 3.
  Launch("c.rkd",
         "ProgC\r\nTranslate\r\nKOVA Control Files (*.CTL)\r\nKOVA Project Files (*.PRJ)\r\n"
         "Late.TRN\r\n");
  Launch("B.rkd",
         "ProgB\r\nTranslate\r\nKOVA Control Files (*.CTL)\r\nKOVA Project Files (*.PRJ)\r\n"
         "Early.TRN\r\n");
  // Differs from the other three by a blank after the input label and by the letter case of the
  // output label, to show that labels are compared exactly.
  Launch("a.rkd",
         "ProgA\r\nTranslate\r\nKOVA Control Files (*.CTL) \r\nkova project files (*.prj)\r\n");
  ASSERT_TRUE(Translate_LOAD_Catalogue());

  const std::string ctl = "KOVA Control Files (*.CTL)";
  const std::string prj = "KOVA Project Files (*.PRJ)";
  // One entry per record in catalogue order, repeats kept, each closed by a bar.
  EXPECT_EQ(Translate_QUERY_Catalogue("Input", "", "", ""),
            "KOVA Control Files (*.CTL) |" + ctl + "|" + ctl + "|" + ctl + "|");
  // B, c and D match, giving three entries; a is left out because of its trailing blank.
  EXPECT_EQ(Translate_QUERY_Catalogue("Output", ctl, "", ""), prj + "|" + prj + "|" + prj + "|");
  EXPECT_EQ(Translate_QUERY_Catalogue("Output", ctl + " ", "", ""), "kova project files (*.prj)|")
      << "a trailing blank makes another label";
  EXPECT_EQ(Translate_QUERY_Catalogue("Action", ctl, prj, ""), "Translate|Translate|Sort|");
  EXPECT_EQ(Translate_QUERY_Catalogue("Action", ctl, "KOVA PROJECT FILES (*.PRJ)", ""), "");

  // Both B and c match all three values, and c comes later, so Late.TRN wins over Early.TRN.
  EXPECT_EQ(Translate_QUERY_Catalogue("ConfigFile", ctl, prj, "Translate"), Trn("Late.TRN"));
  EXPECT_EQ(CurrentTranslation, 0) << "ConfigFile does not move the current translation";
  // A Program query also makes the record it finds current, here c at index 2.
  EXPECT_EQ(Translate_QUERY_Catalogue("Program", ctl, prj, "Translate"), "ProgC");
  EXPECT_EQ(CurrentTranslation, 2);
  EXPECT_EQ(Translate_QUERY_Catalogue("Program", ctl, prj, "translate"), "");
  EXPECT_EQ(CurrentTranslation, 2) << "no match leaves it";
  // D does match, but it has no fifth line, so an empty answer does not by itself mean that no
  // record was found.
  EXPECT_EQ(Translate_QUERY_Catalogue("ConfigFile", ctl, prj, "Sort"), "");
  // The name of the queried field is case-sensitive too, and an unknown one gives an empty answer.
  EXPECT_EQ(Translate_QUERY_Catalogue("program", ctl, prj, "Translate"), "");
}

TEST_F(CatalogueTest, RemembersTheLastTranslationByItsLaunchFile) {
  // Both files share input and output, so only the action tells them apart.
  Launch("one.rkd", "P1\r\nA1\r\nIn\r\nOut\r\n");
  Launch("two.rkd", "P2\r\nA2\r\nIn\r\nOut\r\n");
  ASSERT_TRUE(Translate_LOAD_Catalogue());
  EXPECT_EQ(Translate_READ_LastTranslation(), "") << "no Marquill.cfg yet";

  // Moves the current translation to index 1, which is the one the write below stores.
  ASSERT_EQ(Translate_QUERY_Catalogue("Program", "In", "Out", "A2"), "P2");
  ASSERT_TRUE(Translate_WRITE_LastTranslation());
  EXPECT_EQ(test::ReadBytes(LastTranslationFile()), Rkd("two.rkd") + "\r\n");

  // Moved away so that the read has to bring it back to 1.
  CurrentTranslation = 0;
  // Input, output and action are joined by bars with none at the end, unlike the lists a query
  // returns.
  EXPECT_EQ(Translate_READ_LastTranslation(), "In|Out|A2");
  EXPECT_EQ(CurrentTranslation, 1);

  struct Case {
    const char* content;
  };
  // An empty file, a blank line, and a path with the right file name in another folder. The last
  // shows that the whole path has to match, and in each case the current translation stays put.
  for (const Case& c : {Case{""}, Case{"\r\n"}, Case{"/elsewhere/RKDFiles/two.rkd\r\n"}}) {
    test::WriteBytes(LastTranslationFile(), c.content);
    CurrentTranslation = 0;
    EXPECT_EQ(Translate_READ_LastTranslation(), "") << c.content;
    EXPECT_EQ(CurrentTranslation, 0);
  }
}

TEST_F(CatalogueTest, SavingAFilterFileRewritesTheLaunchFileWithFiveLines) {
  // Four lines and no final line end, so saving has to end the fourth line before it adds the
  // fifth.
  Launch("job.rkd", "CONVERT.EXE\r\nRecode\r\nIn\r\nOut");
  ASSERT_TRUE(Translate_LOAD_Catalogue());
  ASSERT_EQ(Translate_QUERY_Catalogue("Program", "In", "Out", "Recode"), "CONVERT.EXE");
  const std::string filter = Trn("Road Codes.TRN");
  ASSERT_TRUE(Translate_SAVE_LaunchFile(filter));
  EXPECT_EQ(TranslationCatalogue[0].ConfigFile, filter);
  EXPECT_EQ(test::ReadBytes(Rkd("job.rkd")),
            "CONVERT.EXE\r\nRecode\r\nIn\r\nOut\r\n" + filter + "\r\n");

  // Drops the records in memory, so the next check can only succeed from what was written to disk.
  ResetCatalogue();
  ASSERT_TRUE(Translate_LOAD_Catalogue());
  EXPECT_EQ(TranslationCatalogue[0].ConfigFile, filter) << "read back unchanged";

  // A launch file that cannot be written is reported, naming it.
  platform::ScriptedMessages script;
  platform::ScopedMessages use(script);
  // A folder in the file's place makes writing fail even for a privileged user, whom read-only
  // permissions would not stop.
  fs::remove(Rkd("job.rkd"));
  fs::create_directories(Rkd("job.rkd"));
  EXPECT_FALSE(Translate_SAVE_LaunchFile(filter));
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Can not write the file '" + Rkd("job.rkd") + "'.");
}

TEST_F(CatalogueTest, ProposesDefaultFileNamesThatExist) {
  const std::string data = temp_.File("data") + "/";
  fs::create_directories(data);
  test::WriteBytes(data + "job.CTL", "AC:OS\r\n");
  test::WriteBytes(data + ".PRJ", "AC:PR\r\n");  // hidden: a name that is all extension
  fs::create_directories(data + "job.PAC");      // a folder, not a file
  Translate_SET_StartupDefaults(true, data, data, Trn(""), "job");

  struct Case {
    const char* label;
    std::string input;
  };
  // The proposal is the folder, the name "job" and the extension from the label, provided such a
  // file exists; otherwise it is the folder alone. job.PAC is a folder, job.PRJ is missing, and
  // the last label has no extension.
  const Case cases[] = {
      {"KOVA Control Files (*.CTL)", data + "job.CTL"},
      {"KOVA Control Files (*.ctl)", data},  // job.ctl is another file here
      {"KOVA Points and Chains Files (*.PAC)", data},
      {"KOVA Project Files (*.PRJ)", data},
      {"Coordinate Conversion Manual Entry", data},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Translate_GET_DefaultInputFile(c.label), c.input) << c.label;
    EXPECT_EQ(Translate_GET_DefaultOutputFile(c.label), c.input) << c.label;
  }
  // With an empty name the candidate becomes ".PRJ" in the data folder. It was created above, yet
  // the folder alone has to be proposed.
  Translate_SET_StartupDefaults(false, data, data, "", "");
  EXPECT_EQ(Translate_GET_DefaultInputFile("KOVA Project Files (*.PRJ)"), data);

  // The folder of a start without arguments has no trailing separator: the
  // proposal is a file beside it named like the folder.
  test::WriteBytes(temp_.File("data.CTL"), "AC:OS\r\n");
  // "data" plus ".CTL" gives data.CTL, which exists, while out.CTL does not, so the output falls
  // back to the folder as given.
  Translate_SET_StartupDefaults(false, temp_.File("data"), temp_.File("out"), "", "");
  EXPECT_EQ(Translate_GET_DefaultInputFile("KOVA Control Files (*.CTL)"), temp_.File("data.CTL"));
  EXPECT_EQ(Translate_GET_DefaultOutputFile("KOVA Control Files (*.CTL)"), temp_.File("out"));
}

TEST_F(CatalogueTest, SetsUpTheFileDialogs) {
  Translate_SET_StartupDefaults(false, "/in/", "/out/", "/prog/TRNFiles", "job");
  platform::ScriptedFileDialogs dialogs;
  platform::ScopedFileDialogs use(dialogs);
  platform::FileDialog cdl;
  // The same dialog object serves every case, so a value left from before, or the "txt" set by the
  // second case, would show up where an empty extension is expected.
  cdl.DefaultExtension = "left over";

  struct Case {
    const char* kind;
    const char* label;
    FileDialogKind dialogKind;
    const char* title;
    std::string filter;
    const char* folder;
    const char* extension;
  };
  // The filter is the label, a bar and the pattern from its parentheses. Only an output of "*.*"
  // gets "txt", as its pattern supplies no extension; the same label as input gets none.
  // ConfigFile ignores the label and uses a fixed filter and the filter folder.
  const Case cases[] = {
      {"Input", "KOVA Control Files (*.CTL)", FileDialogKind::Open,
       "Select the Input File:", "KOVA Control Files (*.CTL)|*.CTL", "/in/", ""},
      {"Output", "User-Defined ASCII Files (*.*)", FileDialogKind::Save,
       "Output to File:", "User-Defined ASCII Files (*.*)|*.*", "/out/", "txt"},
      {"Output", "KOVA Project Files (*.PRJ)", FileDialogKind::Save,
       "Output to File:", "KOVA Project Files (*.PRJ)|*.PRJ", "/out/", ""},
      {"Input", "User-Defined ASCII Files (*.*)", FileDialogKind::Open,
       "Select the Input File:", "User-Defined ASCII Files (*.*)|*.*", "/in/", ""},
      {"ConfigFile", "ignored", FileDialogKind::Open, "Select a Configuration File:",
       "Translation/Filter Files (*.TRN)|*.trn", "/prog/TRNFiles", ""},
  };
  // A single answer is queued, so the first case returns it and the later ones act as cancelled
  // dialogs.
  dialogs.QueueAnswer("/in/chosen.CTL");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.label);
    const std::size_t before = dialogs.ShownDialogs().size();
    const std::string answer = Translate_SHOW_FileDialog(c.kind, c.label, cdl);
    EXPECT_EQ(answer, before == 0 ? "/in/chosen.CTL" : "") << "then cancelled";
    ASSERT_EQ(dialogs.ShownDialogs().size(), before + 1);
    const auto& shown = dialogs.ShownDialogs().back();
    EXPECT_EQ(shown.Kind, c.dialogKind);
    EXPECT_EQ(shown.Dialog.Title, c.title);
    EXPECT_EQ(shown.Dialog.Filter, c.filter);
    EXPECT_EQ(shown.Dialog.InitialFolder, c.folder);
    EXPECT_EQ(shown.Dialog.Flags, 0x806u);
    EXPECT_EQ(shown.Dialog.DefaultExtension, c.extension);
  }
  EXPECT_EQ(Translate_SHOW_FileDialog("Filter", "x", cdl), "");
  EXPECT_EQ(dialogs.ShownDialogs().size(), std::size(cases)) << "another kind shows nothing";
}

}  // namespace
}  // namespace marquill
