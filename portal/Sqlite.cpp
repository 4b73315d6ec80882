/*
 * Wraps SQLite connections and prepared statements in owning objects and turns result codes into
 * booleans. A Statement is prepared by its constructor, bound, then stepped row by row or run to
 * its end; columns may be read only after a Step that returned true. An error in preparing,
 * binding or stepping sets failed_, which stays set and stops later steps, so a chain of binds
 * needs one check at the end.
 */
#include "portal/Sqlite.h"

#include <sqlite3.h>

namespace portal {

void Statement::Finalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

Statement::Statement(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK) {
        failed_ = true;
    }
    stmt_.reset(stmt);
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
    // Parameter indexes start at 1.
    if (stmt_ && sqlite3_bind_text(stmt_.get(), index, text.data(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t number) {
    if (stmt_ && sqlite3_bind_int64(stmt_.get(), index, number) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
    if (stmt_ && sqlite3_bind_blob(stmt_.get(), index, bytes.data(), static_cast<int>(bytes.size()),
                                   SQLITE_TRANSIENT) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

bool Statement::Step() {
    if (!stmt_ || failed_) {
        return false;
    }
    // After SQLITE_DONE another step would start the statement over, so callers must stop at the
    // first false.
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        failed_ = true;
    }
    return false;
}

bool Statement::Run() {
    while (Step()) {
    }
    // SQL that is empty or only a comment prepares without an error but yields no statement, so
    // failed_ alone is not enough.
    return Valid() && !failed_;
}

std::string Statement::Text(int column) const {
    // Reading as a blob keeps embedded zero bytes, and the size is asked for afterwards. NULL and
    // empty values both become an empty string.
    const auto* bytes = sqlite3_column_blob(stmt_.get(), column);
    const int size = sqlite3_column_bytes(stmt_.get(), column);
    if (bytes == nullptr || size <= 0) {
        return {};
    }
    return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt_.get(), column);
}

void SqliteDb::Closer::operator()(sqlite3* db) const {
    // The v2 form puts off the real close until the remaining statements are finalised, so a
    // Statement may outlive its SqliteDb.
    sqlite3_close_v2(db);
}

std::optional<SqliteDb> SqliteDb::Open(const std::string& path, std::string& error) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    SqliteDb db;
    // A failed open usually still yields a handle, which holds the message and must be closed, so
    // it is owned before the result is checked.
    db.db_.reset(raw);
    if (rc != SQLITE_OK) {
        error = raw != nullptr ? sqlite3_errmsg(raw) : "out of memory";
        return std::nullopt;
    }
    // Waits up to two seconds for a lock held by another connection before reporting busy.
    sqlite3_busy_timeout(raw, 2000);
    return db;
}

bool SqliteDb::Exec(std::string_view sql) {
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    return sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteDb::LastError() const {
    return sqlite3_errmsg(db_.get());
}

std::int64_t SqliteDb::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_.get());
}

int SqliteDb::Changes() const {
    return sqlite3_changes(db_.get());
}

}  // namespace portal
