// One prepared SQLite statement: prepare, bind, step and finalize in one visible place.
// Every user value reaches SQLite through a bound parameter, never through the SQL text.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Statement {
public:
    enum class Step { Row, Done, Error };

    // Prepares `sql` on `db`; a null connection or a statement that does not prepare
    // leaves the object failed (ok() is false) and every later call harmless.
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepared, and no binding has failed.
    [[nodiscard]] bool ok() const { return stmt_ != nullptr && bindOk_; }

    // Parameters are numbered from 1, as SQLite numbers them.
    Statement& bind(int index, int64_t value);
    // Texts are bound with their length, so embedded NUL bytes survive; an empty text is
    // bound as '' (not NULL).
    Statement& bind(int index, std::string_view text);
    Statement& bindBlob(int index, std::span<const uint8_t> bytes);

    Step step();
    // Steps a statement that returns no rows to its end; true when it completed.
    bool run();

    // Columns are numbered from 0. A NULL reads as 0, as "" or as no bytes.
    [[nodiscard]] int64_t int64At(int column) const;
    [[nodiscard]] int32_t int32At(int column) const {
        return static_cast<int32_t>(int64At(column));
    }
    [[nodiscard]] int16_t int16At(int column) const {
        return static_cast<int16_t>(int64At(column));
    }
    [[nodiscard]] std::string textAt(int column) const;
    // A text column that may be NULL: nothing for NULL, so "none" and "" stay apart.
    [[nodiscard]] std::optional<std::string> optionalTextAt(int column) const;
    [[nodiscard]] std::vector<uint8_t> blobAt(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool bindOk_ = true;
};

// Runs a statement without parameters or rows (transaction control, DDL); true on success.
bool execute(sqlite3* db, std::string_view sql);

}  // namespace store
