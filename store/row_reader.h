// Stepping a query through all its rows. A query that fails part-way counts as an empty
// result, so callers never act on half a list.
#pragma once

#include "store/lookup.h"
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

// The record of a query that returned exactly one row; NoRow for none or several, Failed
// when the statement did not run to its end.
template <class Record, class Read>
Lookup<Record> readSingleRow(Statement& st, Read&& read) {
    Record first{};
    bool taken = false;
    const int rows = forEachRow(st, [&](const Statement& s) {
        if (!taken) first = read(s);
        taken = true;
    });
    if (rows < 0) return Miss::Failed;
    if (rows != 1) return Miss::NoRow;
    return first;
}

}  // namespace store
