// The answer of a single-record query: the record, or why there is none. "No such row" and
// "the query failed" are different answers, and a caller picks its fallback for each.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace store {

enum class Miss : std::uint8_t {
    NoRow,   // no row matched, or several where the query asks for exactly one
    Failed,  // the database is not open, or the statement did not prepare or step
};

template <class T>
class [[nodiscard]] Lookup {
public:
    Lookup(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    Lookup(Miss miss) : miss_(miss) {}             // NOLINT(google-explicit-constructor)

    [[nodiscard]] bool has_value() const { return value_.has_value(); }
    explicit operator bool() const { return has_value(); }
    // Precondition: has_value().
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }

    // The record, or `fallback` when there is none for either reason.
    [[nodiscard]] T value_or(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    [[nodiscard]] bool failed() const { return !value_ && miss_ == Miss::Failed; }
    [[nodiscard]] bool noRow() const { return !value_ && miss_ == Miss::NoRow; }

private:
    std::optional<T> value_;
    Miss miss_ = Miss::NoRow;
};

}  // namespace store
