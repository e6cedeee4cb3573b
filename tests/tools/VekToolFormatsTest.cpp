#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "../formats/FormatsTest.h"
#include "PgTestCluster.h"
#include "TQor2.h"
#include "TestFiles.h"
#include "VekTool.h"

namespace {

struct Result {
  int code;
  std::string out, err;
};

Result Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  VekTool tool(out, err);
  const int code = tool.Run(args);
  return {code, out.str(), err.str()};
}

// The fields and records of a file as vektool reads it, without the table's
// name (each format names it its own way).
std::string Content(const std::string& source, const std::string& table = "") {
  static int n = 0;
  const std::string copy = std::filesystem::temp_directory_path().string() + "/vekcontent-" +
                           std::to_string(getpid()) + "-" + std::to_string(++n) + ".qor";
  std::vector<std::string> args = {"convert", source, copy};
  if (!table.empty()) args.insert(args.end(), {"--table", table});
  const Result r = Tool(args);
  if (r.code != 0) return r.err;
  TQor2 t;
  t.LoadQorFile(copy);
  std::remove(copy.c_str());
  const std::string dump = Dump(t);
  return dump.substr(dump.find('\n') + 1);
}

class ToolFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    TQor2 t;
    MakeClients(t);
    ASSERT_TRUE(t.SaveQorFile(dir.File("c.qor")));
    expected = Dump(t).substr(Dump(t).find('\n') + 1);
  }
  TempDir dir;
  std::string expected;
};

TEST_F(ToolFormats, ConvertsBetweenEveryPairOfFormats) {
  const std::vector<std::string> endings = {"qor", "xlsx", "ods", "sqlite", "db"};
  for (const std::string& from : endings) {
    const std::string source = dir.File("src." + from);
    ASSERT_EQ(Tool({"convert", dir.File("c.qor"), source}).code, 0) << from;
    for (const std::string& to : endings) {
      const std::string target = dir.File(from + "-to." + to);
      const Result r = Tool({"convert", source, target});
      ASSERT_EQ(r.code, 0) << from << " -> " << to << ": " << r.err;
      EXPECT_EQ(Content(target), expected) << from << " -> " << to;
    }
  }
}

TEST_F(ToolFormats, InfoListsSheetsAndTablesAndOptionsChooseThem) {
  ASSERT_EQ(Tool({"convert", dir.File("c.qor"), dir.File("b.sqlite")}).code, 0);
  ASSERT_EQ(Tool({"convert", dir.File("c.qor"), dir.File("b.sqlite"), "--table", "copie"}).code, 0);
  const Result info = Tool({"info", dir.File("b.sqlite"), "--table", "copie"});
  EXPECT_EQ(info.code, 0);
  EXPECT_EQ(info.out.substr(0, info.out.find('\n')), "table\tcopie");
  EXPECT_NE(info.out.find("dbtable\tclients\ndbtable\tcopie\n"), std::string::npos) << info.out;

  // The same table name again: refused without --replace, replaced with it.
  const Result refused = Tool({"convert", dir.File("c.qor"), dir.File("b.sqlite")});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "vektool: impossible d'enregistrer '" + dir.File("b.sqlite") +
                             "' : une table de ce nom existe déjà (clients)\n");
  EXPECT_EQ(Tool({"convert", dir.File("c.qor"), dir.File("b.sqlite"), "--replace"}).code, 0);

  ASSERT_EQ(Tool({"convert", dir.File("c.qor"), dir.File("w.xlsx")}).code, 0);
  const Result sheets = Tool({"info", dir.File("w.xlsx")});
  EXPECT_NE(sheets.out.find("sheet\tclients\n"), std::string::npos) << sheets.out;
  const Result missing =
      Tool({"convert", dir.File("w.xlsx"), dir.File("x.qor"), "--sheet", "Autre"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "vektool: impossible d'ouvrir '" + dir.File("w.xlsx") +
                             "' : il n'y a pas de feuille ou de table de ce nom (Autre)\n");
  EXPECT_EQ(Tool({"convert", dir.File("w.xlsx"), dir.File("x.qor"), "--sheet"}).code, 2);
}

TEST_F(ToolFormats, FailuresAreSaidInFrenchAndWriteNothing) {
  WriteBytes(dir.File("faux.ods"), "pas un classeur");
  const Result r = Tool({"convert", dir.File("faux.ods"), dir.File("x.xlsx")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "vektool: impossible d'ouvrir '" + dir.File("faux.ods") +
                       "' : ce n'est pas un classeur du format que dit son nom\n");
  EXPECT_FALSE(std::ifstream(dir.File("x.xlsx")).good());
  const Result pw = Tool({"convert", dir.File("c.qor"), "postgresql://moi:secret@localhost/base"});
  EXPECT_EQ(pw.code, 1);
  EXPECT_NE(pw.err.find("PGPASSWORD"), std::string::npos) << pw.err;
}

TEST_F(ToolFormats, ATableGoesToPostgresqlAndBack) {
  PgTestCluster pg;
  if (!pg.Available()) GTEST_SKIP() << pg.Why();
  const std::string uri = pg.Uri();
  ASSERT_EQ(Tool({"convert", dir.File("c.qor"), uri, "--table", "clients"}).code, 0);
  EXPECT_EQ(Content(uri, "clients"), expected);
  const Result again = Tool({"convert", dir.File("c.qor"), uri, "--table", "clients"});
  EXPECT_EQ(again.code, 1);
  EXPECT_NE(again.err.find("une table de ce nom existe déjà"), std::string::npos) << again.err;
  EXPECT_EQ(Tool({"convert", dir.File("c.qor"), uri, "--table", "clients", "--replace"}).code, 0);
  // Between the server and a workbook, both ways.
  ASSERT_EQ(Tool({"convert", uri, dir.File("pg.ods"), "--table", "clients"}).code, 0);
  EXPECT_EQ(Content(dir.File("pg.ods")), expected);
  const Result back = Tool({"convert", dir.File("pg.ods"), uri, "--table", "depuis_ods"});
  ASSERT_EQ(back.code, 0) << back.err;
  EXPECT_EQ(Content(uri, "depuis_ods"), expected);
  const Result info = Tool({"info", uri, "--table", "clients"});
  EXPECT_NE(info.out.find("dbtable\tclients\ndbtable\tdepuis_ods\n"), std::string::npos)
      << info.out;
}

}  // namespace
