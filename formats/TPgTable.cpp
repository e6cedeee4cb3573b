#include "TPgTable.h"

#include <libpq-fe.h>

#include <memory>
#include <new>

#include "NumberText.h"
#include "RecordWalk.h"
#include "TQor2.h"
#include "TRecordBuilder.h"
#include "Utf8Text.h"

namespace {

struct ConnCloser {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using Conn = std::unique_ptr<PGconn, ConnCloser>;
struct ResultCloser {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultCloser>;

std::string Trimmed(const char* message) {
  std::string m = message ? message : "";
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  return m;
}

bool HasPassword(const std::string& uri) {
  // postgresql://user:secret@host/... or ...?password=...
  const size_t scheme = uri.find("://");
  if (scheme != std::string::npos) {
    const size_t start = scheme + 3;
    const size_t end = uri.find_first_of("/?", start);
    const std::string authority = uri.substr(start, end == std::string::npos ? end : end - start);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos && authority.substr(0, at).find(':') != std::string::npos)
      return true;
  }
  return uri.find("password=") != std::string::npos;
}

TStatus Connect(const std::string& uri, int timeout, Conn& conn) {
  if (HasPassword(uri)) return TStatus(TFailure::PasswordInAddress);
  const std::string seconds = std::to_string(timeout < 1 ? 1 : timeout);
  const char* keys[] = {"dbname", "connect_timeout", "client_encoding", "application_name",
                        nullptr};
  const char* values[] = {uri.c_str(), seconds.c_str(), "UTF8", "vektool", nullptr};
  conn.reset(PQconnectdbParams(keys, values, 1));
  if (!conn) return TStatus(TFailure::OutOfMemory);
  if (PQstatus(conn.get()) != CONNECTION_OK)
    return TStatus(TFailure::ServerUnreachable, Trimmed(PQerrorMessage(conn.get())));
  return TStatus::Ok();
}

TStatus Refused(PGconn* conn, PGresult* r = nullptr) {
  return TStatus(TFailure::ServerRefused,
                 Trimmed(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)));
}

TStatus Run(PGconn* conn, const std::string& sql, ExecStatusType expected = PGRES_COMMAND_OK) {
  Result r(PQexec(conn, sql.c_str()));
  if (!r || PQresultStatus(r.get()) != expected) return Refused(conn, r.get());
  return TStatus::Ok();
}

std::string Identifier(PGconn* conn, const std::string& name) {
  char* q = PQescapeIdentifier(conn, name.data(), name.size());
  if (!q) return "\"\"";
  std::string s = q;
  PQfreemem(q);
  return s;
}

TStatus ListTables(PGconn* conn, std::vector<std::string>& names) {
  Result r(PQexec(conn,
                  "SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = "
                  "current_schema() ORDER BY tablename"));
  if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) return Refused(conn, r.get());
  names.clear();
  for (int i = 0; i < PQntuples(r.get()); ++i) names.emplace_back(PQgetvalue(r.get(), i, 0));
  return TStatus::Ok();
}

bool TableExists(PGconn* conn, const std::string& name, TStatus& status) {
  const char* params[] = {name.c_str()};
  Result r(PQexecParams(conn,
                        "SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname = current_schema() "
                        "AND tablename = $1",
                        1, nullptr, params, nullptr, nullptr, 0));
  if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
    status = Refused(conn, r.get());
    return false;
  }
  return PQntuples(r.get()) > 0;
}

// A value as COPY's text format wants it: backslash, tab and line ends escaped.
void AppendCopyText(std::string& out, std::string_view cp1252) {
  for (const char c : cp1252) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        return;  // the server's text holds none
      default:
        if (static_cast<unsigned char>(c) < 0x80)
          out.push_back(c);
        else
          AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    }
  }
}

// The OIDs of the numeric types (pg_type.h).
bool IsNumericType(Oid type) {
  return type == 20 || type == 21 || type == 23 || type == 700 || type == 701 || type == 1700 ||
         type == 26;
}

}  // namespace

bool TPgTable::IsAddress(const std::string& source) {
  return source.rfind("postgresql://", 0) == 0 || source.rfind("postgres://", 0) == 0;
}

TStatus TPgTable::Tables(const std::string& uri, std::vector<std::string>& names,
                         int connectTimeout) {
  Conn conn;
  const TStatus s = Connect(uri, connectTimeout, conn);
  return s ? ListTables(conn.get(), names) : s;
}

TStatus TPgTable::Read(const std::string& uri, const std::string& name, TQor2& table,
                       std::vector<std::string>& leftOut, int64_t& replaced, int connectTimeout) {
  Conn conn;
  TStatus s = Connect(uri, connectTimeout, conn);
  if (!s) return s;
  PGconn* c = conn.get();
  std::string chosen = name;
  if (chosen.empty()) {
    std::vector<std::string> names;
    if (!(s = ListTables(c, names))) return s;
    if (names.empty()) return TStatus(TFailure::NoTable);
    chosen = names.front();
  } else if (!TableExists(c, chosen, s)) {
    return s ? TStatus(TFailure::NoSuchSheet, name) : s;
  }
  const std::string ident = Identifier(c, chosen);
  Result shape(PQexec(c, ("SELECT * FROM " + ident + " LIMIT 0").c_str()));
  if (!shape || PQresultStatus(shape.get()) != PGRES_TUPLES_OK) return Refused(c, shape.get());
  std::vector<std::pair<std::string, std::string>> fields;
  std::vector<bool> numeric;
  std::string columns;
  leftOut.clear();
  for (int i = 0; i < PQnfields(shape.get()); ++i) {
    const std::string column = PQfname(shape.get(), i);
    const Oid type = PQftype(shape.get(), i);
    if (type == 17) {  // bytea
      leftOut.push_back(column);
      continue;
    }
    std::string field;
    AppendAsCp1252(field, column, replaced);
    fields.emplace_back(field, IsNumericType(type) ? "FLOAT" : "STRING");
    numeric.push_back(IsNumericType(type));
    columns += (columns.empty() ? "" : ", ") + Identifier(c, column);
  }
  try {
    TRecordBuilder builder(static_cast<int>(fields.size()));
    if (!fields.empty()) {
      const std::string copy = "COPY " + ident + " (" + columns + ") TO STDOUT";
      Result started(PQexec(c, copy.c_str()));
      if (!started || PQresultStatus(started.get()) != PGRES_COPY_OUT)
        return Refused(c, started.get());
      std::string value, text;
      char* line = nullptr;
      int n;
      while ((n = PQgetCopyData(c, &line, 0)) > 0) {
        // One record: values split by tabs, ended by a line feed.
        const char* p = line;
        const char* end = line + n;
        if (end > p && end[-1] == '\n') --end;
        size_t field = 0;
        while (true) {
          const char* q = p;
          value.clear();
          bool null = false;
          if (end - q >= 2 && q[0] == '\\' && q[1] == 'N' && (q + 2 == end || q[2] == '\t')) {
            null = true;
            q += 2;
          }
          while (!null && q < end && *q != '\t') {
            if (*q == '\\' && q + 1 < end) {
              ++q;
              const char e = *q;
              value.push_back(e == 't'   ? '\t'
                              : e == 'n' ? '\n'
                              : e == 'r' ? '\r'
                              : e == 'b' ? '\b'
                              : e == 'f' ? '\f'
                              : e == 'v' ? '\v'
                                         : e);
            } else {
              value.push_back(*q);
            }
            ++q;
          }
          text.clear();
          if (!null && field < numeric.size() && numeric[field] &&
              AppendDecimalAsNumberText(text, value)) {
          } else if (!null) {
            text.clear();
            AppendAsCp1252(text, value, replaced);
          }
          builder.Append(text.data(), text.size());
          builder.EndValue();
          ++field;
          if (q >= end) break;
          p = q + 1;
        }
        builder.EndRecord();
        PQfreemem(line);
      }
      if (n == -2) return Refused(c);
      Result done(PQgetResult(c));
      if (!done || PQresultStatus(done.get()) != PGRES_COMMAND_OK) return Refused(c, done.get());
    }
    std::string tableName;
    AppendAsCp1252(tableName, chosen, replaced);
    if (!table.TakeRecords(tableName, fields, builder)) return TStatus(TFailure::OutOfMemory);
  } catch (const std::bad_alloc&) {
    return TStatus(TFailure::OutOfMemory);
  }
  return TStatus::Ok();
}

TStatus TPgTable::Write(const TQor2& table, const std::string& uri, const std::string& name,
                        bool replace, int connectTimeout) {
  const int fields = table.FieldCount();
  if (fields == 0) return TStatus(TFailure::Other, "une table sans champ ne peut pas être écrite");
  Conn conn;
  TStatus s = Connect(uri, connectTimeout, conn);
  if (!s) return s;
  PGconn* c = conn.get();
  // Everything in one transaction; leaving without COMMIT rolls it back when
  // the connection closes.
  if (!(s = Run(c, "BEGIN"))) return s;
  const bool exists = TableExists(c, name, s);
  if (!s) return s;
  const std::string ident = Identifier(c, name);
  if (exists) {
    if (!replace) return TStatus(TFailure::TableExists, name);
    if (!(s = Run(c, "DROP TABLE " + ident))) return s;
  }
  std::vector<bool> numeric(static_cast<size_t>(fields));
  for (int i = 0; i < fields; ++i) numeric[i] = table.Types().Get(i) == "FLOAT";
  WalkRecords(table.RecordList().Items(), 0, [&](size_t, const TKStringList& r) {
    double v;
    for (int i = 0; i < fields; ++i)
      if (numeric[i] && !r.Get(i).empty() && !ParseTableNumber(r.Get(i), v)) numeric[i] = false;
  });
  std::string create = "CREATE TABLE " + ident + " (";
  for (int i = 0; i < fields; ++i) {
    std::string column;
    AppendAsUtf8(column, table.Names().Get(i));
    create += (i ? ", " : "") + Identifier(c, column) + (numeric[i] ? " NUMERIC" : " TEXT");
  }
  if (!(s = Run(c, create + ")"))) return s;
  if (!(s = Run(c, "COPY " + ident + " FROM STDIN", PGRES_COPY_IN))) return s;
  std::string out, decimal;
  bool sent = true;
  auto flush = [&](bool last) {
    if (!sent || (!last && out.size() < (size_t{1} << 18))) return;
    sent = PQputCopyData(c, out.data(), static_cast<int>(out.size())) == 1;
    out.clear();
  };
  WalkRecords(table.RecordList().Items(), 0, [&](size_t, const TKStringList& r) {
    for (int i = 0; i < fields; ++i) {
      if (i) out.push_back('\t');
      const TValueView v = r.Get(i);
      double number;
      if (numeric[i]) {
        if (v.empty() || !ParseTableNumber(v, number, &decimal))
          out += "\\N";
        else
          out += decimal;
      } else {
        AppendCopyText(out, v);
      }
    }
    out.push_back('\n');
    flush(false);
  });
  flush(true);
  if (!sent || PQputCopyEnd(c, nullptr) != 1) return Refused(c);
  Result copied(PQgetResult(c));
  if (!copied || PQresultStatus(copied.get()) != PGRES_COMMAND_OK) return Refused(c, copied.get());
  while (PGresult* extra = PQgetResult(c)) PQclear(extra);
  return Run(c, "COMMIT");
}
