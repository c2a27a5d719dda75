// The statement wrapper. A failed prepare or bind is remembered so that run() and step()
// answer Error instead of executing a statement with a missing value.
#include "store/statement.h"

#include <climits>

namespace store {

Statement::Statement(sqlite3* db, std::string_view sql) {
    // A null connection or SQL longer than an int can describe leaves stmt_ null. Every bind then
    // records a failure and every column read answers empty or 0.
    if (db == nullptr || sql.size() > static_cast<size_t>(INT_MAX)) return;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
        // On failure stmt_ is reset to null so that later null checks catch it; finalizing a null
        // statement does nothing.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, int64_t value) {
    // The bind failure is sticky: a later successful bind never sets bindOk_ back to true.
    if (stmt_ == nullptr || sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) bindOk_ = false;
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    if (stmt_ == nullptr || text.size() > static_cast<size_t>(INT_MAX)) {
        bindOk_ = false;
        return *this;
    }
    // A null pointer would bind SQL NULL; an empty text must stay ''.
    const char* data = text.data() != nullptr ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may end before step()
    // runs.
    if (sqlite3_bind_text(stmt_, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        bindOk_ = false;
    return *this;
}

Statement& Statement::bindBlob(int index, std::span<const uint8_t> bytes) {
    if (stmt_ == nullptr || bytes.size() > static_cast<size_t>(INT_MAX)) {
        bindOk_ = false;
        return *this;
    }
    // An empty span may carry a null data pointer, which would bind NULL. A zero-length zeroblob
    // stores an empty blob instead.
    const int rc = bytes.empty()
                       ? sqlite3_bind_zeroblob(stmt_, index, 0)
                       : sqlite3_bind_blob(stmt_, index, bytes.data(),
                                           static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) bindOk_ = false;
    return *this;
}

Statement::Step Statement::step() {
    if (!ok()) return Step::Error;
    // Every code other than ROW and DONE, a busy lock included, becomes Error.
    switch (sqlite3_step(stmt_)) {
        case SQLITE_ROW:
            return Step::Row;
        case SQLITE_DONE:
            return Step::Done;
        default:
            return Step::Error;
    }
}

bool Statement::run() {
    Step s = step();
    while (s == Step::Row) s = step();
    return s == Step::Done;
}

int64_t Statement::int64At(int column) const {
    return stmt_ != nullptr ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string Statement::textAt(int column) const {
    if (stmt_ == nullptr) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int bytes = sqlite3_column_bytes(stmt_, column);
    // A NULL column and an empty text both give "".
    return text != nullptr && bytes > 0 ? std::string(text, static_cast<size_t>(bytes))
                                        : std::string();
}

std::optional<std::string> Statement::optionalTextAt(int column) const {
    // Unlike textAt, this keeps NULL apart from '': nullopt for NULL, "" for an empty text.
    if (stmt_ == nullptr || sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
    return textAt(column);
}

std::vector<uint8_t> Statement::blobAt(int column) const {
    if (stmt_ == nullptr) return {};
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    const int bytes = sqlite3_column_bytes(stmt_, column);
    return data != nullptr && bytes > 0 ? std::vector<uint8_t>(data, data + bytes)
                                        : std::vector<uint8_t>();
}

bool execute(sqlite3* db, std::string_view sql) {
    Statement st(db, sql);
    // The statement is finalized when st leaves scope, whether it ran or not.
    return st.ok() && st.run();
}

}  // namespace store
