// Table definitions, column for column as the stored files have them. Only constant
// names go into the CREATE text; no user value ever does.
#include "store/schema.h"

#include <array>

namespace store {

namespace {

// The column order matches the field order of SettingsRecord, which keeps the 17 systable columns
// in order.
constexpr std::array<ColumnDef, 17> kSystable{{
    {"ymcolour", "INTEGER"},
    {"daycolour", "INTEGER"},
    {"weekdaycolour", "INTEGER"},
    {"timecolour", "INTEGER"},
    {"nlrqcolour", "INTEGER"},
    {"sizhucolour", "INTEGER"},
    {"taisuicolour", "INTEGER"},
    {"richongcolour", "INTEGER"},
    {"jiericolour", "INTEGER"},
    {"weathercolour", "INTEGER"},
    {"bqcolour", "INTEGER"},
    {"bqbackdrop", "TEXT"},
    {"isstart", "INTEGER"},
    {"startwz", "INTEGER"},
    {"weathercity", "TEXT(30)"},
    {"opcount", "INTEGER"},
    {"deskpic", "BLOB"},
}};

// INTEGER PRIMARY KEY makes id SQLite's rowid alias, so an insert without an id gets the next one.
constexpr std::array<ColumnDef, 7> kTixingtable{{
    {"id", "INTEGER PRIMARY KEY"},
    {"txtype", "INTEGER"},
    {"txcontent", "TEXT"},
    {"txwdate", "INTEGER"},
    {"txtodate", "INTEGER"},
    {"txenddate", "INTEGER"},
    {"txstatus", "INTEGER"},
}};

constexpr std::array<ColumnDef, 3> kDesktable{{
    {"id", "INTEGER PRIMARY KEY"},
    {"deskname", "TEXT(200)"},
    {"filename", "TEXT"},
}};

constexpr std::array<ColumnDef, 5> kBianqiantable{{
    {"id", "INTEGER PRIMARY KEY"},
    {"bqtext", "TEXT"},
    {"bqtime", "INTEGER"},
    {"bqstatus", "INTEGER"},
    {"bqstatime", "INTEGER"},
}};

constexpr std::array<ColumnDef, 2> kInfotable{{
    {"id", "INTEGER PRIMARY KEY"},
    {"myzw", "TEXT(32)"},
}};

// schemaTables() walks this array, so this is the creation order. The jinianritable definition
// stays outside it and is built only through anniversaryTableSql().
constexpr std::array<TableDef, 5> kTables{{
    {"systable", kSystable},
    {"tixingtable", kTixingtable},
    {"desktable", kDesktable},
    {"bianqiantable", kBianqiantable},
    {"infotable", kInfotable},
}};

constexpr std::array<ColumnDef, 8> kJinianritable{{
    {"id", "INTEGER PRIMARY KEY"},
    {"jntype", "INTEGER"},
    {"jntitle", "TEXT"},
    {"jnlunar", "INTEGER"},
    {"jnmonth", "INTEGER"},
    {"jnday", "INTEGER"},
    {"jnleap", "INTEGER"},
    {"jnahead", "INTEGER"},
}};
constexpr TableDef kAnniversaryTable{"jinianritable", kJinianritable};

}  // namespace

const TableDef& anniversaryTable() { return kAnniversaryTable; }

std::string anniversaryTableSql() {
    std::string sql = createTableSql(kAnniversaryTable);
    // Relies on createTableSql starting with "CREATE TABLE ": the insert at that prefix's length
    // turns "CREATE TABLE jinianritable (" into "CREATE TABLE IF NOT EXISTS jinianritable (".
    sql.insert(std::string_view("CREATE TABLE ").size(), "IF NOT EXISTS ");
    return sql;
}

// The span points at a static constexpr array, so its string_views and column spans stay valid for
// the whole program.
std::span<const TableDef> schemaTables() { return kTables; }

std::string createTableSql(const TableDef& table) {
    std::string columns;
    for (const ColumnDef& c : table.columns) {
        // The separator goes before every column but the first, e.g. "CREATE TABLE infotable (id
        // INTEGER PRIMARY KEY, myzw TEXT(32))".
        if (!columns.empty()) columns += ", ";
        columns.append(c.name).append(" ").append(c.sqlType);
    }
    std::string sql = "CREATE TABLE ";
    sql.append(table.name).append(" (").append(columns).append(")");
    return sql;
}

}  // namespace store
