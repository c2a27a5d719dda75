// Stepping a query through all its rows. A query that fails part-way counts as an empty
// result, so callers never act on half a list.
#pragma once

#include "store/statement.h"

namespace store {

// Calls `onRow(st)` for each row and returns the row count; -1 when the query failed.
template <class OnRow>
int forEachRow(Statement& st, OnRow&& onRow) {
    int rows = 0;
    Statement::Step step = st.step();
    for (; step == Statement::Step::Row; step = st.step()) {
        onRow(st);
        ++rows;
    }
    return step == Statement::Step::Done ? rows : -1;
}

// Reads the record of a query only when it returned exactly one row.
template <class Record, class Read>
bool readSingleRow(Statement& st, Read&& read, Record& out) {
    Record first{};
    bool taken = false;
    const int rows = forEachRow(st, [&](const Statement& s) {
        if (!taken) first = read(s);
        taken = true;
    });
    if (rows != 1) return false;
    out = first;
    return true;
}

}  // namespace store
