#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace portal {

// One prepared statement; finalised with the object.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    bool Valid() const { return stmt_ != nullptr; }

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t number);
    Statement& BindBlob(int index, std::string_view bytes);

    // True while a row is available; false at the end or on an error (see Failed).
    bool Step();
    // Runs a statement that returns no rows; true when it completed.
    bool Run();
    bool Failed() const { return failed_; }

    std::string Text(int column) const;
    std::int64_t Int(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
    bool failed_ = false;
};

// A connection; closed with the object.
class SqliteDb {
public:
    // Nothing when the file cannot be opened or is not a database.
    static std::optional<SqliteDb> Open(const std::string& path, std::string& error);

    sqlite3* Handle() const { return db_.get(); }
    bool Exec(std::string_view sql);
    std::string LastError() const;
    std::int64_t LastInsertId() const;
    int Changes() const;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace portal
