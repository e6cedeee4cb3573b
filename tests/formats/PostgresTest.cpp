#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>

#include "FormatsTest.h"
#include "PgTestCluster.h"
#include "TPgTable.h"
#include "TestFiles.h"

namespace {

// One server for all the tests of this file.
class Postgres : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { pg = new PgTestCluster(); }
  static void TearDownTestSuite() {
    delete pg;
    pg = nullptr;
  }
  void SetUp() override {
    if (!pg->Available()) GTEST_SKIP() << pg->Why();
  }
  static PgTestCluster* pg;
  std::vector<std::string> leftOut;
  int64_t replaced = 0;
};
PgTestCluster* Postgres::pg = nullptr;

TEST_F(Postgres, PsqlReadsTheLoadedTableAndItComesBackUnchanged) {
  TQor2 t, back;
  MakeClients(t);
  ASSERT_TRUE(TPgTable::Write(t, pg->Uri(), "clients", false));
  EXPECT_EQ(pg->Psql("SELECT column_name || ' ' || data_type FROM information_schema.columns "
                     "WHERE table_name = 'clients' ORDER BY ordinal_position;\n"
                     "SELECT quote_nullable(\"Nom\"), quote_nullable(\"Code postal\"), "
                     "\"Montant\", quote_nullable(\"Notes\") FROM clients;\n"),
            "Nom text\nCode postal text\nMontant numeric\nNotes text\n"
            "'Dupont'|'06000'|12.5|'a;b \"cit\xC3\xA9\" & <c>'\n"
            "'\xC3\x89l\xC3\xA9onore'|'75001'|-3|'deux  espaces\tet une tabulation'\n"
            "'  Martin'|''|1234567|'ligne 1\r\nligne 2'\n"
            "'Prix \xE2\x82\xAC'|'00120'||'  '\n"
            "'Z\xC3\xBCrich'|'8000'|0.001|''\n"
            "'Grand'|'1'|150000000000000000000|'fin '\n");
  ASSERT_TRUE(TPgTable::Read(pg->Uri(), "clients", back, leftOut, replaced));
  EXPECT_EQ(Dump(back), Dump(t));
}

TEST_F(Postgres, ReadsWhatPsqlMakes) {
  pg->Psql(
      "CREATE TABLE ventes (ref text, qte integer, prix numeric(10,2), poids real, "
      "photo bytea, jour date, id bigint);\n"
      "INSERT INTO ventes VALUES ('A\tB', 3, 9.90, 0.5, '\\xFF', '2024-03-15', 9007199254740993),"
      " (NULL, -2, NULL, NULL, NULL, NULL, NULL), ('Cr\xC3\xA8me \xE2\x98\x83', 0, 1234.5, 1e10,"
      " NULL, NULL, 1);\n");
  std::vector<std::string> names;
  ASSERT_TRUE(TPgTable::Tables(pg->Uri(), names));
  EXPECT_NE(std::find(names.begin(), names.end(), "ventes"), names.end());
  TQor2 t;
  ASSERT_TRUE(TPgTable::Read(pg->Uri(), "ventes", t, leftOut, replaced));
  EXPECT_EQ(Dump(t),
            "ventes\nref:STRING|qte:FLOAT|prix:FLOAT|poids:FLOAT|jour:STRING|id:FLOAT|\n"
            "A\tB|3|9,9|0,5|2024-03-15|9007199254740993|\n"
            "|-2|||||\n"
            "Cr\xE8me ?|0|1234,5|10000000000||1|\n");
  EXPECT_EQ(leftOut, std::vector<std::string>{"photo"});
  EXPECT_EQ(replaced, 1);
}

TEST_F(Postgres, AnExistingTableIsReplacedOnlyWhenAsked) {
  pg->Psql("CREATE TABLE gardee (x text); INSERT INTO gardee VALUES ('ancien');\n");
  TQor2 t;
  MakeClients(t);
  const TStatus refused = TPgTable::Write(t, pg->Uri(), "gardee", false);
  EXPECT_EQ(refused.Cause(), TFailure::TableExists);
  EXPECT_EQ(pg->Psql("SELECT * FROM gardee;"), "ancien\n");
  ASSERT_TRUE(TPgTable::Write(t, pg->Uri(), "gardee", true));
  EXPECT_EQ(pg->Psql("SELECT count(*) FROM gardee;"), "6\n");
}

TEST_F(Postgres, AFailedLoadIsRolledBackAndSaysTheServersReason) {
  // A role that may connect but not create tables: the server's refusal is
  // said, and nothing is left behind.
  pg->Psql("CREATE ROLE lecteur LOGIN; CREATE TABLE avant (x text);\n");
  TQor2 t;
  MakeClients(t);
  const TStatus s = TPgTable::Write(t, pg->Uri("postgres", "lecteur"), "avant", true);
  EXPECT_EQ(s.Cause(), TFailure::ServerRefused);
  EXPECT_NE(s.Detail().find("avant"), std::string::npos) << s.Detail();  // must be owner of table
  EXPECT_EQ(pg->Psql("SELECT count(*) FROM pg_tables WHERE tablename = 'avant';"), "1\n");
  // A value the server refuses in the middle of the COPY (a zero byte cut
  // short is fine; an invalid NUMERIC is not): the table does not appear.
  TQor2 bad;
  bad.TableName = "jamais";
  bad.AddField("n");
  bad.SetFieldType(1, "FLOAT");
  bad.Append();
  bad.SetFieldValue(1, "1e999999");
  const TStatus overflow = TPgTable::Write(bad, pg->Uri(), "jamais", false);
  EXPECT_EQ(overflow.Cause(), TFailure::ServerRefused) << overflow.Detail();
  EXPECT_EQ(pg->Psql("SELECT count(*) FROM pg_tables WHERE tablename = 'jamais';"), "0\n");
}

TEST_F(Postgres, ConnectionFailuresSayWhy) {
  TQor2 t;
  MakeClients(t);
  // A password in the address is refused before anything is sent.
  EXPECT_EQ(TPgTable::Write(t, "postgresql://moi:secret@localhost/db", "c", false).Cause(),
            TFailure::PasswordInAddress);
  // No server at that socket.
  TempDir empty;
  const TStatus none =
      TPgTable::Write(t, "postgresql:///postgres?host=" + empty.Path(), "c", false);
  EXPECT_EQ(none.Cause(), TFailure::ServerUnreachable);
  EXPECT_NE(none.Detail().find(empty.Path()), std::string::npos) << none.Detail();
  // A database that does not exist: the server's own reason.
  const TStatus missing = TPgTable::Write(t, pg->Uri("inconnue"), "c", false);
  EXPECT_EQ(missing.Cause(), TFailure::ServerUnreachable);
  EXPECT_NE(missing.Detail().find("inconnue"), std::string::npos) << missing.Detail();
}

TEST_F(Postgres, AServerThatNeverAnswersTimesOut) {
  // A socket that takes connections and says nothing.
  TempDir silent;
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path = silent.File(".s.PGSQL.5432");
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  TQor2 t;
  const auto start = std::chrono::steady_clock::now();
  const TStatus s =
      TPgTable::Read("postgresql:///postgres?host=" + silent.Path(), "c", t, leftOut, replaced, 2);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(fd);
  EXPECT_EQ(s.Cause(), TFailure::ServerUnreachable) << s.Detail();
  EXPECT_LT(seconds, 10);  // gave up at the timeout, not never
}

}  // namespace
