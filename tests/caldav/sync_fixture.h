// Two program folders and a CalDAV server between them (Radicale unless a fixture asks for
// another), with the few helpers the sync tests share: rows in, rows out, and a look at
// what the server holds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "caldav/dav_xml.h"
#include "caldav/sync.h"
#include "caldav/sync_state.h"
#include "online/http.h"
#include "store/data_store.h"
#include "store/statement.h"
#include "tests/caldav/hostile_dav.h"
#include "tests/caldav/radicale_server.h"
#include "tests/caldav/xandikos_server.h"
#include "tests/store/test_support.h"

namespace caldav {
// Failures show the outcome's words, not its bytes.
inline void PrintTo(Outcome o, std::ostream* os) { *os << outcomeText(o); }
}  // namespace caldav

namespace caldavtest {

// Scripted: the test's own server (hostile_dav.h) left alone, which stores whatever it is
// sent, as a server that accepts every rule would.
enum class ServerKind { Radicale, Xandikos, Scripted };

inline std::string serverName(ServerKind k) {
    switch (k) {
        case ServerKind::Radicale:
            return "Radicale";
        case ServerKind::Xandikos:
            return "Xandikos";
        case ServerKind::Scripted:
            return "Scripted";
    }
    return "?";
}

// The servers behind one face, so a test body runs unchanged against each.
class DavServer {
public:
    virtual ~DavServer() = default;
    virtual bool start() = 0;
    virtual void kill() = 0;
    [[nodiscard]] virtual std::string url() const = 0;
    [[nodiscard]] virtual std::string dir() const = 0;
};

template <class Server>
class DavServerOf final : public DavServer {
public:
    bool start() override { return server_.start(); }
    void kill() override { server_.kill(); }
    [[nodiscard]] std::string url() const override { return server_.url(); }
    [[nodiscard]] std::string dir() const override { return server_.dir(); }

private:
    Server server_;
};

inline void PrintTo(ServerKind k, std::ostream* os) { *os << serverName(k); }

// The scripted server runs from its construction to its destruction.
class ScriptedServer final : public DavServer {
public:
    bool start() override { return true; }
    void kill() override {}
    [[nodiscard]] std::string url() const override { return server_.url(); }
    [[nodiscard]] std::string dir() const override { return {}; }

private:
    HostileDav server_;
};

inline bool serverAvailable(ServerKind k) {
    switch (k) {
        case ServerKind::Radicale:
            return RadicaleServer::available();
        case ServerKind::Xandikos:
            return XandikosServer::available();
        case ServerKind::Scripted:
            return true;
    }
    return false;
}

inline std::unique_ptr<DavServer> makeServer(ServerKind k) {
    switch (k) {
        case ServerKind::Radicale:
            return std::make_unique<DavServerOf<RadicaleServer>>();
        case ServerKind::Xandikos:
            return std::make_unique<DavServerOf<XandikosServer>>();
        case ServerKind::Scripted:
            return std::make_unique<ScriptedServer>();
    }
    return nullptr;
}

class SyncTest : public ::testing::Test {
protected:
    // Which server the fixture starts; a parameterised fixture answers with its parameter.
    [[nodiscard]] virtual ServerKind serverKind() const { return ServerKind::Radicale; }

    void SetUp() override {
        const ServerKind kind = serverKind();
        if (!serverAvailable(kind))
            GTEST_SKIP() << serverName(kind) << " is not installed (scripts/deps.sh installs it)";
        server_ = makeServer(kind);
        ASSERT_TRUE(server_->start())
            << serverName(kind) << " did not start; see " << server_->dir() << "/log";
    }

    // Replaces the server with a new, empty one of the same kind, for a case that must not
    // find what an earlier case left there.
    void startFreshServer() {
        server_.reset();
        server_ = makeServer(serverKind());
        ASSERT_TRUE(server_->start())
            << serverName(serverKind()) << " did not start; see " << server_->dir() << "/log";
    }

    [[nodiscard]] caldav::Account account() const { return {server_->url(), kUser, ""}; }

    [[nodiscard]] caldav::Report sync(const store::AppPaths& p,
                                      const caldav::Options& o = {}) const {
        return caldav::syncOnce(p, account(), kPassword, o);
    }

    static store::DataStore open(const store::AppPaths& p) {
        store::DataStore db(p);
        EXPECT_TRUE(db.openDatabase());
        EXPECT_TRUE(db.createTables());
        return db;
    }

    static caldav::LocalRecords records(const store::AppPaths& p) {
        store::DataStore db = open(p);
        auto r = caldav::SyncStore(db).readRecords();
        EXPECT_TRUE(r.has_value());
        return r.value_or(caldav::LocalRecords{});
    }

    // The reminder texts of a folder, sorted, so two folders compare regardless of ids.
    static std::vector<std::string> reminderTexts(const store::AppPaths& p) {
        std::vector<std::string> out;
        for (const auto& r : records(p).reminders) out.push_back(r.txcontent);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> anniversaryTitles(const store::AppPaths& p) {
        std::vector<std::string> out;
        for (const auto& a : records(p).anniversaries) out.push_back(a.jntitle);
        std::sort(out.begin(), out.end());
        return out;
    }

    static store::ReminderRecord reminder(const std::string& text, int64_t when = 20260315083000) {
        return {0, 2, text, 20260101, when, 20260316, 0};
    }

    // The calendar address the first sync of `p` found.
    static std::string calendarUrl(const store::AppPaths& p) {
        store::DataStore db = open(p);
        auto s = caldav::SyncStore(db).readState();
        return s ? s->calendarUrl : std::string();
    }

    // The member resources of a calendar on the server, straight from a PROPFIND.
    [[nodiscard]] std::vector<caldav::DavResponse> serverItems(const std::string& calendar) const {
        online::HttpSession session;
        online::HttpRequest rq;
        rq.method = "PROPFIND";
        rq.url = calendar;
        rq.headers = {{"Depth", "1"}, {"Content-Type", "application/xml"}};
        rq.body = caldav::propfindEtagsBody();
        rq.user = kUser;
        rq.password = kPassword;
        const auto r = session.perform(rq);
        EXPECT_EQ(r.status, 207);
        std::vector<caldav::DavResponse> out;
        if (auto ms = caldav::parseMultistatus(r.body))
            for (auto& d : ms->responses)
                if (!d.isCollection) out.push_back(d);
        return out;
    }

    // Sets when a record was last changed locally, as the triggers would have.
    static void setChangeTime(const store::AppPaths& p, caldav::ItemKind kind, int32_t id,
                              int64_t when) {
        store::DataStore db = open(p);
        store::Statement st(
            db.connection(),
            "UPDATE caldav_changes SET changed = ? WHERE kind = ? AND local_id = ?");
        st.bind(1, when).bind(2, int64_t{kind == caldav::ItemKind::Reminder ? 0 : 1});
        st.bind(3, int64_t{id});
        ASSERT_TRUE(st.run());
        ASSERT_EQ(sqlite3_changes(db.connection()), 1);
    }

    std::unique_ptr<DavServer> server_;
    testsupport::TempDir dirA_, dirB_;
    store::AppPaths a_ = testsupport::pathsIn(dirA_.path());
    store::AppPaths b_ = testsupport::pathsIn(dirB_.path());
};

}  // namespace caldavtest
