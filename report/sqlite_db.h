// A thin hold on an SQLite database for the writers that make one: the connection and its
// statements close however a write ends, and every failure is an IoError that names the output
// and SQLite's reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zelko {

class SqliteDb;

// A prepared statement: bind its parameters (from 1), Step, Reset, bind again.
class SqliteStatement {
 public:
  SqliteStatement(SqliteDb& db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void Bind(int index, std::int64_t value);
  void Bind(int index, double value);
  void BindText(int index, std::string_view utf8);
  void BindBlob(int index, std::string_view bytes);
  void BindNull(int index);
  // Runs it to its end (a statement that gives rows is stepped past them) and resets it.
  void Run();
  // Steps to its next row: false at its end.
  bool Step();
  // A column of the row Step reached, from 0.
  std::int64_t ColumnInt(int index);

 private:
  void Check(int code);
  SqliteDb& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteDb {
 public:
  // Creates the database at `path` (UTF-8), which must not exist. `shown` names the output in
  // errors.
  SqliteDb(const std::string& path, std::string shown);
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // Runs one or more statements without parameters.
  void Exec(std::string_view sql);
  // Closes the database, its statements finished: the file is then complete.
  void Close();

  // Throws IoError for an SQLite result code that is no success.
  void Check(int code, std::string_view doing);
  sqlite3* Handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::string shown_;
};

}  // namespace zelko
