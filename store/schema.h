// The five tables as data: names, columns and SQL types in the order of the design, and
// the one CREATE statement built from them.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace store {

struct ColumnDef {
    std::string_view name;
    std::string_view sqlType;
};

struct TableDef {
    std::string_view name;
    std::span<const ColumnDef> columns;
};

// systable, tixingtable, desktable, bianqiantable, infotable, in the order they are created.
std::span<const TableDef> schemaTables();

// "CREATE TABLE name (col type, col type, ...)".
std::string createTableSql(const TableDef& table);

// The anniversary table, added after the five: "CREATE TABLE IF NOT EXISTS jinianritable ...".
const TableDef& anniversaryTable();
std::string anniversaryTableSql();

}  // namespace store
