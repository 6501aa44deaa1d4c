/*
 * Wraps an SQLite connection and its prepared statements so that failed calls surface as
 * exceptions. Statements pass their result codes to the connection's Check, which builds the
 * message, so the SqliteDb must outlive its statements. The destructors drop their codes, so a
 * writer that needs to know the file is complete must call Close, after its statements are
 * destroyed.
 */
#include "report/sqlite_db.h"

#include <sqlite3.h>

#include "platform/errors.h"

namespace zelko {

SqliteDb::SqliteDb(const std::string& path, std::string shown) : shown_(std::move(shown)) {
  // NOMUTEX leaves out the connection's lock: it and its statements are for one thread at a time.
  const int code = sqlite3_open_v2(path.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Check(code, "作成");
}

// Does nothing after a successful Close, which leaves db_ null.
SqliteDb::~SqliteDb() { sqlite3_close_v2(db_); }

void SqliteDb::Exec(std::string_view sql) {
  // sqlite3_exec needs a terminating zero, which a string_view does not promise.
  const std::string text(sql);
  Check(sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr), "書き込み");
}

void SqliteDb::Close() {
  // Unlike the destructor's close_v2, this refuses with SQLITE_BUSY while a statement is open; db_
  // is then kept for the message and the destructor.
  const int code = sqlite3_close(db_);
  if (code == SQLITE_OK) db_ = nullptr;
  Check(code, "書き込み");
}

void SqliteDb::Check(int code, std::string_view doing) {
  if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) return;
  // SQLite keeps the message of the latest call only, so Check must directly follow the call it
  // judges.
  const char* reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  throw IoError(shown_ + " の" + std::string(doing) + "に失敗しました（SQLite: " +
                (reason != nullptr ? reason : sqlite3_errstr(code)) + "）");
}

SqliteStatement::SqliteStatement(SqliteDb& db, std::string_view sql) : db_(db) {
  Check(sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_,
                           nullptr));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Check(int code) { db_.Check(code, "書き込み"); }

void SqliteStatement::Bind(int index, std::int64_t value) {
  Check(sqlite3_bind_int64(stmt_, index, value));
}
void SqliteStatement::Bind(int index, double value) {
  Check(sqlite3_bind_double(stmt_, index, value));
}
void SqliteStatement::BindText(int index, std::string_view utf8) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go at once.
  Check(sqlite3_bind_text64(stmt_, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8));
}
void SqliteStatement::BindBlob(int index, std::string_view bytes) {
  Check(sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
}
void SqliteStatement::BindNull(int index) { Check(sqlite3_bind_null(stmt_, index)); }

bool SqliteStatement::Step() {
  const int code = sqlite3_step(stmt_);
  Check(code);
  return code == SQLITE_ROW;
}

std::int64_t SqliteStatement::ColumnInt(int index) { return sqlite3_column_int64(stmt_, index); }

void SqliteStatement::Run() {
  int code;
  do code = sqlite3_step(stmt_);
  while (code == SQLITE_ROW);
  Check(code);
  // A reset keeps the bindings: a parameter not bound again repeats its last value in the next
  // run.
  Check(sqlite3_reset(stmt_));
}

}  // namespace zelko
