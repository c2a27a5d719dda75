// One sync pass: find the calendar (cached after the first pass), take in what changed on
// the server, send what changed here, and take in again when we wrote, so the next pass
// with nothing to do is a single PROPFIND. The map row of an item is written only after
// the server confirmed it; a new item goes to a path made from its UID, so a retry after a
// crash finds it there (412) instead of making a second copy.
#include "caldav/sync.h"

#include <ctime>
#include <map>
#include <random>
#include <set>

#include "caldav/dav_xml.h"
#include "caldav/sync_state.h"
#include "ics/event_mapping.h"
#include "online/http.h"
#include "store/data_store.h"
#include "store/stored_text.h"

namespace caldav {
namespace {

using online::FetchError;
using online::HttpResponse;

constexpr std::string_view kDefaultCalendar = "Qorvel万年历";
constexpr std::string_view kConflictPrefix = "（冲突副本）";
constexpr std::size_t kMultigetBatch = 100;
constexpr int kFlushEvery = 50;  // confirmed rows written per short transaction

std::int64_t nowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// "YYYYMMDDTHHMMSSZ" of Unix seconds.
std::string utcStamp(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[20];
    std::strftime(out, sizeof out, "%Y%m%dT%H%M%SZ", &tm);
    return out;
}

cal::CalendarDay localToday() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string randomHex(std::size_t bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device rd;
    std::string out;
    for (std::size_t i = 0; i < bytes; ++i) {
        const unsigned v = rd() & 0xffu;
        out += kDigits[v >> 4];
        out += kDigits[v & 0xfu];
    }
    return out;
}

std::string withSlash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

std::string accountKey(const Account& a) { return a.url + "\n" + a.user + "\n" + a.calendar; }

bool isTransportFailure(const HttpResponse& r) { return r.error != FetchError::None; }

struct Remote {
    std::string href;  // path form
    std::string etag;
    std::string data;
};

class Pass {
public:
    Pass(const store::AppPaths& paths, const Account& account, const std::string& password,
         const Options& options)
        : db_(paths),
          state_(db_),
          account_(account),
          password_(password),
          cancel_(options.cancel),
          beforeRequest_(options.beforeRequest),
          session_(limits(options), options.cancel),
          today_(localToday()) {}

    Report run();

private:
    static online::FetchLimits limits(const Options& o) {
        online::FetchLimits l;
        l.connectTimeoutMs = o.connectTimeoutMs;
        l.totalTimeoutMs = o.totalTimeoutMs;
        l.maxBodyBytes = kMaxXmlBytes;
        return l;
    }

    bool fail(Outcome o) {
        if (report_.outcome == Outcome::Ok) report_.outcome = o;
        return false;
    }
    [[nodiscard]] bool cancelled() const {
        return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed);
    }

    HttpResponse send(const std::string& method, const std::string& url, std::string body,
                      std::vector<std::pair<std::string, std::string>> headers = {});
    // Turns a transport failure or a refused login into the pass's outcome; true when the
    // answer came and was not a refusal.
    bool answered(const HttpResponse& r);
    std::optional<Multistatus> multistatus(const HttpResponse& r);

    [[nodiscard]] std::string urlOf(const std::string& href) const {
        return online::resolveUrl(known_.calendarUrl, href);
    }
    [[nodiscard]] std::string pathOf(const std::string& href) const {
        return online::urlPath(urlOf(href));
    }

    bool discover();
    bool findHome(const std::string& start, std::string& home);
    bool pickCalendar(const std::string& home);
    bool pull();
    bool fetchAndMerge(const std::vector<std::string>& hrefs);
    bool applyRemote(const std::vector<Remote>& items, const std::vector<std::string>& gone,
                     const std::optional<std::pair<std::string, std::string>>& tags);
    bool mergeOne(const Remote& item);
    // Local records without a map row, by content hash, so that an incoming item equal to
    // one of them is linked to it rather than copied in beside it.
    bool collectUnlinked();
    std::optional<std::int32_t> takeUnlinked(ItemKind kind, const std::string& hash);
    bool removeOne(const std::string& href);
    bool push();
    // The local records by kind and id, with their content hashes.
    struct Snapshot {
        std::map<std::int32_t, const store::ReminderRecord*> reminders;
        std::map<std::int32_t, const store::AnniversaryRecord*> anniversaries;
    };
    bool pushRow(MapRow row, const Snapshot& local);
    bool getAndMerge(const std::string& href);
    bool confirm(MapRow row, const HttpResponse& r, std::string hash);
    bool flush();
    bool loadMap();

    // Local record writes, inside a transaction.
    std::optional<std::int32_t> insertLocal(const ics::ResourceItem& item, bool asCopy);
    bool updateLocal(std::int32_t id, const ics::ResourceItem& item);
    std::optional<std::string> localHash(ItemKind kind, std::int32_t id, bool& gone);
    // The record's hash, or nothing when it is gone locally.
    static std::optional<std::string> snapshotHash(const MapRow& row, const Snapshot& local);
    std::string resourceText(const MapRow& row, const Snapshot& local);

    store::DataStore db_;
    SyncStore state_;
    SyncState known_;
    Account account_;
    const std::string& password_;
    const std::atomic<bool>* cancel_;
    std::function<void(int)> beforeRequest_;
    online::HttpSession session_;
    cal::CalendarDay today_;
    Report report_;
    std::map<std::string, MapRow> byHref_;  // path form → row
    std::vector<MapRow> pendingRows_;       // confirmed, not yet written
    bool rediscovered_ = false;
    std::multimap<std::string, std::pair<ItemKind, std::int32_t>> unlinked_;
    // The server answered 400 to an RFC 7529 rule (Radicale does): lunar anniversaries go
    // up with their expanded dates only for the rest of the pass.
    bool rscaleRefused_ = false;
};

HttpResponse Pass::send(const std::string& method, const std::string& url, std::string body,
                        std::vector<std::pair<std::string, std::string>> headers) {
    online::HttpRequest rq;
    rq.method = method;
    rq.url = url;
    rq.body = std::move(body);
    rq.headers = std::move(headers);
    if (!rq.body.empty() && method != "PUT")
        rq.headers.emplace_back("Content-Type", "application/xml; charset=utf-8");
    rq.user = account_.user;
    rq.password = password_;
    ++report_.requests;
    if (beforeRequest_) beforeRequest_(report_.requests);
    return session_.perform(rq);
}

bool Pass::answered(const HttpResponse& r) {
    switch (r.error) {
        case FetchError::None:
            break;
        case FetchError::Insecure:
        case FetchError::Address:
            return fail(Outcome::Insecure);
        case FetchError::Connect:
        case FetchError::Timeout:
            return fail(Outcome::Unreachable);
        case FetchError::Cancelled:
            return fail(Outcome::Cancelled);
        case FetchError::Setup:
        case FetchError::TooLarge:
        case FetchError::Other:
            return fail(Outcome::ServerError);
    }
    if (r.status == 401 || r.status == 403) return fail(Outcome::LoginRefused);
    if (r.status >= 500) return fail(Outcome::ServerError);
    return true;
}

std::optional<Multistatus> Pass::multistatus(const HttpResponse& r) {
    if (!answered(r)) return std::nullopt;
    if (r.status != 207) return std::nullopt;
    auto ms = parseMultistatus(r.body);
    if (!ms) fail(Outcome::ServerError);
    return ms;
}

// The calendar home from a start address: its own calendar-home-set, or its principal's.
bool Pass::findHome(const std::string& start, std::string& home) {
    const HttpResponse r = send("PROPFIND", start, propfindDiscoveryBody(), {{"Depth", "0"}});
    if (isTransportFailure(r) || r.status == 401 || r.status == 403 || r.status >= 500)
        return answered(r);
    if (r.status != 207) return true;  // not here; the caller tries the next start
    const auto ms = parseMultistatus(r.body);
    if (!ms || ms->responses.empty()) return true;
    const DavResponse& d = ms->responses.front();
    const std::string base = r.effectiveUrl;
    if (d.isCalendar) {
        known_.calendarUrl = withSlash(online::resolveUrl(base, d.href.empty() ? base : d.href));
        return true;
    }
    if (!d.home.empty()) {
        home = online::resolveUrl(base, d.home);
        return true;
    }
    if (d.principal.empty()) return true;
    const std::string principal = online::resolveUrl(base, d.principal);
    const HttpResponse p = send("PROPFIND", principal, propfindDiscoveryBody(), {{"Depth", "0"}});
    if (isTransportFailure(p) || p.status == 401 || p.status == 403 || p.status >= 500)
        return answered(p);
    if (p.status != 207) return true;
    const auto pms = parseMultistatus(p.body);
    if (pms && !pms->responses.empty() && !pms->responses.front().home.empty())
        home = online::resolveUrl(p.effectiveUrl, pms->responses.front().home);
    return true;
}

bool Pass::discover() {
    const std::string& url = account_.url;
    if (!online::isWebAddress(url))
        return fail(url.find("://") != std::string::npos ? Outcome::Insecure : Outcome::NoCalendar);
    if (!online::isSecureTransport(url)) return fail(Outcome::Insecure);
    const std::string wellKnown = online::resolveUrl(url, "/.well-known/caldav");
    const std::string path = online::urlPath(url);
    // A bare server address starts at the well-known place (RFC 6764), a longer one at itself.
    std::vector<std::string> starts = {url, wellKnown};
    if (path.empty() || path == "/") std::swap(starts[0], starts[1]);
    std::string home;
    for (const std::string& start : starts) {
        if (!findHome(start, home)) return false;
        if (!known_.calendarUrl.empty()) return true;
        if (!home.empty()) break;
    }
    if (home.empty()) return fail(Outcome::NoCalendar);
    return pickCalendar(withSlash(home));
}

bool Pass::pickCalendar(const std::string& home) {
    const HttpResponse r = send("PROPFIND", home, propfindDiscoveryBody(), {{"Depth", "1"}});
    const auto ms = multistatus(r);
    if (!ms)
        return r.error == FetchError::None && r.status != 401 && r.status != 403
                   ? fail(Outcome::NoCalendar)
                   : false;
    const std::string wanted =
        account_.calendar.empty() ? std::string(kDefaultCalendar) : account_.calendar;
    const bool byPath = wanted.find('/') != std::string::npos;
    const std::string wantedPath =
        byPath ? withSlash(online::urlPath(online::resolveUrl(home, wanted))) : std::string();
    for (const DavResponse& d : ms->responses) {
        if (!d.isCalendar || !d.supportsEvents) continue;
        const std::string url = withSlash(online::resolveUrl(r.effectiveUrl, d.href));
        const bool match =
            byPath ? withSlash(online::urlPath(url)) == wantedPath : d.displayName == wanted;
        if (match) {
            known_.calendarUrl = url;
            return true;
        }
    }
    // None: make it, named as asked, at a fresh path under the home.
    std::string target = byPath ? withSlash(online::resolveUrl(home, wanted))
                                : home + "qorvel-" + randomHex(8) + "/";
    std::string name = wanted;
    if (byPath) {
        const std::string p = wantedPath.substr(0, wantedPath.size() - 1);
        name = p.substr(p.rfind('/') + 1);
    }
    const HttpResponse m = send("MKCALENDAR", target, mkcalendarBody(name));
    if (!answered(m)) return false;
    if (m.status != 201) return fail(Outcome::NoCalendar);
    known_.calendarUrl = target;
    return true;
}

bool Pass::loadMap() {
    auto rows = state_.readMap();
    if (!rows) return fail(Outcome::LocalError);
    byHref_.clear();
    // Rows keep the path form the server's hrefs were reduced to.
    for (MapRow& row : *rows) {
        std::string key = row.href;
        byHref_[std::move(key)] = std::move(row);
    }
    return true;
}

bool Pass::pull() {
    // With a token kept, only the token is asked; with only a ctag, only that.
    const bool askToken = !known_.syncToken.empty() || known_.ctag.empty();
    const bool askCtag = known_.syncToken.empty();
    const HttpResponse r =
        send("PROPFIND", known_.calendarUrl, propfindTagsBody(askCtag, askToken), {{"Depth", "0"}});
    if (r.error == FetchError::None && r.status == 404 && !rediscovered_) {
        // The calendar went away or moved: look again once.
        rediscovered_ = true;
        known_.calendarUrl.clear();
        if (!discover()) return false;
        if (!state_.clearMap()) return fail(Outcome::LocalError);
        known_.syncToken.clear();
        known_.ctag.clear();
        return pull();
    }
    const auto tags = multistatus(r);
    if (!tags)
        return r.error == FetchError::None && r.status == 404 ? fail(Outcome::NoCalendar)
                                                              : fail(Outcome::ServerError);
    const DavResponse top = tags->responses.empty() ? DavResponse{} : tags->responses.front();
    const bool same = !top.syncToken.empty() ? top.syncToken == known_.syncToken
                                             : !top.ctag.empty() && top.ctag == known_.ctag;
    if (same) return true;
    if (!loadMap()) return false;

    std::vector<std::string> changed;  // hrefs to fetch
    std::vector<std::string> gone;     // hrefs the server no longer has
    std::string newToken;
    bool full = true;
    std::set<std::string> listed;
    const auto consider = [&](const DavResponse& d) {
        const std::string key = pathOf(d.href);
        if (key.empty() || withSlash(key) == withSlash(online::urlPath(known_.calendarUrl))) return;
        if (d.status == 404) {
            gone.push_back(key);
            return;
        }
        if (d.isCollection) return;
        listed.insert(key);
        auto it = byHref_.find(key);
        if (it == byHref_.end() || !it->second.etag || *it->second.etag != d.etag)
            changed.push_back(key);
    };
    if (!top.syncToken.empty()) {
        HttpResponse s = send("REPORT", known_.calendarUrl, syncCollectionBody(known_.syncToken),
                              {{"Depth", "0"}});
        full = known_.syncToken.empty();
        if (s.error == FetchError::None && !known_.syncToken.empty() &&
            (s.status == 403 || s.status == 409 || s.status == 400) &&
            s.body.find("valid-sync-token") != std::string::npos) {
            // The server forgot our token: list everything again.
            s = send("REPORT", known_.calendarUrl, syncCollectionBody(""), {{"Depth", "0"}});
            full = true;
        }
        const auto ms = multistatus(s);
        if (!ms) return fail(Outcome::ServerError);
        for (const DavResponse& d : ms->responses) consider(d);
        newToken = ms->syncToken.empty() ? top.syncToken : ms->syncToken;
    } else {
        const HttpResponse s =
            send("PROPFIND", known_.calendarUrl, propfindEtagsBody(), {{"Depth", "1"}});
        const auto ms = multistatus(s);
        if (!ms) return fail(Outcome::ServerError);
        for (const DavResponse& d : ms->responses) consider(d);
    }
    if (full)
        for (const auto& [key, row] : byHref_)
            if (row.etag && !listed.count(key)) gone.push_back(key);

    if (!changed.empty() && !collectUnlinked()) return false;
    std::vector<Remote> fetched;
    for (std::size_t i = 0; i < changed.size(); i += kMultigetBatch) {
        if (cancelled()) return fail(Outcome::Cancelled);
        const std::vector<std::string> batch(
            changed.begin() + static_cast<std::ptrdiff_t>(i),
            changed.begin() +
                static_cast<std::ptrdiff_t>(std::min(changed.size(), i + kMultigetBatch)));
        const HttpResponse m =
            send("REPORT", known_.calendarUrl, multigetBody(batch), {{"Depth", "1"}});
        const auto ms = multistatus(m);
        if (!ms) return fail(Outcome::ServerError);
        for (const DavResponse& d : ms->responses) {
            if (d.status == 404) {
                gone.push_back(pathOf(d.href));
            } else if (!d.calendarData.empty()) {
                fetched.push_back({pathOf(d.href), d.etag, d.calendarData});
            }
        }
    }
    return applyRemote(fetched, gone, std::make_pair(newToken, top.ctag));
}

bool Pass::applyRemote(const std::vector<Remote>& items, const std::vector<std::string>& gone,
                       const std::optional<std::pair<std::string, std::string>>& tags) {
    const bool ok = db_.runInTransaction([&] {
        for (const Remote& item : items)
            if (!mergeOne(item)) return false;
        for (const std::string& href : gone)
            if (!removeOne(href)) return false;
        if (tags) {
            known_.syncToken = tags->first;
            known_.ctag = tags->second;
            if (!state_.writeState(known_)) return false;
        }
        return true;
    }) == 1;
    if (!ok) {
        loadMap();  // the rolled-back rows must not linger in memory
        return fail(Outcome::LocalError);
    }
    return true;
}

bool Pass::collectUnlinked() {
    const auto local = state_.readRecords();
    if (!local) return fail(Outcome::LocalError);
    std::set<std::pair<ItemKind, std::int32_t>> mapped;
    for (const auto& [key, row] : byHref_) mapped.insert({row.kind, row.localId});
    unlinked_.clear();
    for (const auto& r : local->reminders)
        if (!mapped.count({ItemKind::Reminder, r.id}))
            unlinked_.emplace(contentHash(r), std::pair{ItemKind::Reminder, r.id});
    for (const auto& a : local->anniversaries)
        if (!mapped.count({ItemKind::Anniversary, a.id}))
            unlinked_.emplace(contentHash(a), std::pair{ItemKind::Anniversary, a.id});
    return true;
}

std::optional<std::int32_t> Pass::takeUnlinked(ItemKind kind, const std::string& hash) {
    auto [first, last] = unlinked_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (it->second.first != kind) continue;
        const std::int32_t id = it->second.second;
        unlinked_.erase(it);
        // Read again inside the transaction: the desktop program may have changed it since.
        bool gone = false;
        const auto now = localHash(kind, id, gone);
        if (now && !gone && *now == hash) return id;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> Pass::localHash(ItemKind kind, std::int32_t id, bool& gone) {
    gone = false;
    if (kind == ItemKind::Reminder) {
        const auto r = db_.getReminderById(id);
        if (r.failed()) return std::nullopt;
        if (!r) {
            gone = true;
            return std::string();
        }
        return contentHash(*r);
    }
    const auto a = db_.getAnniversaryById(id);
    if (a.failed()) return std::nullopt;
    if (!a) {
        gone = true;
        return std::string();
    }
    return contentHash(*a);
}

std::optional<std::int32_t> Pass::insertLocal(const ics::ResourceItem& item, bool asCopy) {
    int done = 0;
    if (item.kind == ics::ResourceKind::Reminder) {
        store::ReminderRecord r = item.reminder;
        if (asCopy) r.txcontent = std::string(kConflictPrefix) + r.txcontent;
        done = db_.insertReminder(r);
    } else {
        store::AnniversaryRecord a = item.anniversary;
        if (asCopy) a.jntitle = std::string(kConflictPrefix) + a.jntitle;
        done = db_.insertAnniversary(a);
    }
    if (done != 1) return std::nullopt;
    return static_cast<std::int32_t>(sqlite3_last_insert_rowid(db_.connection()));
}

bool Pass::updateLocal(std::int32_t id, const ics::ResourceItem& item) {
    if (item.kind == ics::ResourceKind::Reminder) {
        store::ReminderRecord r = item.reminder;
        r.id = id;
        return db_.updateReminder(r) == 1;
    }
    store::AnniversaryRecord a = item.anniversary;
    a.id = id;
    return db_.updateAnniversary(a) == 1;
}

ItemKind kindOf(ics::ResourceKind k) {
    return k == ics::ResourceKind::Reminder      ? ItemKind::Reminder
           : k == ics::ResourceKind::Anniversary ? ItemKind::Anniversary
                                                 : ItemKind::Other;
}

std::string hashOf(const ics::ResourceItem& item) {
    return item.kind == ics::ResourceKind::Reminder ? contentHash(item.reminder)
                                                    : contentHash(item.anniversary);
}

// One changed resource from the server, merged into the local rows; inside a transaction.
bool Pass::mergeOne(const Remote& remote) {
    const ics::ResourceItem item = ics::readResource(remote.data, today_);
    const ItemKind kind = kindOf(item.kind);
    auto it = byHref_.find(remote.href);
    if (it != byHref_.end() && (it->second.kind != kind || it->second.kind == ItemKind::Other)) {
        // Ours turned into something else (or a foreign event changed): our local row, if
        // any, loses its link and goes up again as a new item; nothing is deleted.
        if (!state_.deleteRow(it->second.rowId)) return false;
        byHref_.erase(it);
        it = byHref_.end();
    }
    if (it == byHref_.end()) {
        MapRow row;
        row.kind = kind;
        row.uid = item.uid.empty() ? remote.href : item.uid;
        row.href = remote.href;
        row.etag = remote.etag;
        if (kind != ItemKind::Other) {
            row.hash = hashOf(item);
            if (const auto same = takeUnlinked(kind, *row.hash)) {
                // The same item already here, never synced (a copied database, say): link it.
                row.localId = *same;
            } else {
                const auto id = insertLocal(item, false);
                if (!id) return false;
                row.localId = *id;
                ++report_.received;
            }
        }
        if (!state_.insertRow(row)) return false;
        byHref_[remote.href] = row;
        return true;
    }
    MapRow& row = it->second;
    const std::string remoteHash = hashOf(item);
    bool gone = false;
    const auto local = localHash(kind, row.localId, gone);
    if (!local) return false;
    if (gone) {
        // Deleted here, changed there: the change wins, the item comes back.
        const auto id = insertLocal(item, false);
        if (!id) return false;
        row.localId = *id;
        row.etag = remote.etag;
        row.hash = remoteHash;
        ++report_.received;
        return state_.updateRow(row);
    }
    const bool localChanged = !row.hash || *row.hash != *local;
    if (*local == remoteHash) {
        // Both sides agree (our own write coming back, or the same edit on both).
        row.etag = remote.etag;
        row.hash = remoteHash;
        return state_.updateRow(row);
    }
    if (!localChanged) {
        if (!updateLocal(row.localId, item)) return false;
        row.etag = remote.etag;
        row.hash = remoteHash;
        ++report_.received;
        return state_.updateRow(row);
    }
    // Both changed: the later LAST-MODIFIED wins; a tie goes to the server, so two machines
    // decide alike. The loser stays as a marked copy, which then syncs as a new item.
    ++report_.conflicts;
    const std::int64_t localTime = state_.changeTime(kind, row.localId).value_or(0);
    const std::int64_t remoteTime = item.lastModified.value_or(0);
    if (remoteTime >= localTime) {
        ics::ResourceItem mine;
        mine.kind = item.kind;
        if (kind == ItemKind::Reminder) {
            const auto r = db_.getReminderById(row.localId);
            if (!r) return false;
            mine.reminder = *r;
        } else {
            const auto a = db_.getAnniversaryById(row.localId);
            if (!a) return false;
            mine.anniversary = *a;
        }
        if (!insertLocal(mine, true) || !updateLocal(row.localId, item)) return false;
        row.etag = remote.etag;
        row.hash = remoteHash;
        ++report_.received;
        return state_.updateRow(row);
    }
    if (!insertLocal(item, true)) return false;
    // Keep our content marked as changed; the push sends it over the server's version.
    row.etag = remote.etag;
    return state_.updateRow(row);
}

// A resource the server no longer has; inside a transaction.
bool Pass::removeOne(const std::string& href) {
    auto it = byHref_.find(href);
    if (it == byHref_.end()) return true;
    MapRow& row = it->second;
    if (row.kind == ItemKind::Other) {
        if (!state_.deleteRow(row.rowId)) return false;
        byHref_.erase(it);
        return true;
    }
    if (!row.etag) return true;  // ours, not yet confirmed: the push creates it
    bool gone = false;
    const auto local = localHash(row.kind, row.localId, gone);
    if (!local) return false;
    if (!gone && row.hash && *row.hash == *local) {
        const int done = row.kind == ItemKind::Reminder ? db_.deleteReminder(row.localId)
                                                        : db_.deleteAnniversary(row.localId);
        if (done != 1) return false;
        ++report_.deleted;
    } else if (!gone) {
        // Changed here, deleted there: the change wins and goes up again as new.
        row.etag.reset();
        row.hash.reset();
        return state_.updateRow(row);
    }
    if (!state_.deleteRow(row.rowId)) return false;
    byHref_.erase(it);
    return true;
}

std::optional<std::string> Pass::snapshotHash(const MapRow& row, const Snapshot& local) {
    if (row.kind == ItemKind::Reminder) {
        auto it = local.reminders.find(row.localId);
        if (it != local.reminders.end()) return contentHash(*it->second);
    } else if (row.kind == ItemKind::Anniversary) {
        auto it = local.anniversaries.find(row.localId);
        if (it != local.anniversaries.end()) return contentHash(*it->second);
    }
    return std::nullopt;
}

std::string Pass::resourceText(const MapRow& row, const Snapshot& local) {
    const std::int64_t changed = state_.changeTime(row.kind, row.localId).value_or(nowSeconds());
    const std::string stamp = utcStamp(nowSeconds());
    if (row.kind == ItemKind::Reminder)
        return ics::reminderResource(*local.reminders.at(row.localId), row.uid, stamp,
                                     utcStamp(changed));
    return ics::anniversaryResource(*local.anniversaries.at(row.localId), row.uid, stamp,
                                    utcStamp(changed), today_, !rscaleRefused_);
}

bool Pass::flush() {
    if (pendingRows_.empty()) return true;
    const bool ok = db_.runInTransaction([&] {
        for (const MapRow& row : pendingRows_)
            if (!state_.updateRow(row)) return false;
        return true;
    }) == 1;
    pendingRows_.clear();
    return ok ? true : fail(Outcome::LocalError);
}

bool Pass::confirm(MapRow row, const HttpResponse& r, std::string hash) {
    std::string etag = r.header("etag");
    if (etag.empty()) {
        // Some servers change what they store and send no ETag: ask for it.
        const HttpResponse p =
            send("PROPFIND", urlOf(row.href), propfindEtagsBody(), {{"Depth", "0"}});
        const auto ms = multistatus(p);
        if (!ms || ms->responses.empty()) return fail(Outcome::ServerError);
        etag = ms->responses.front().etag;
    }
    row.etag = etag;
    row.hash = std::move(hash);
    byHref_[pathOf(row.href)] = row;
    pendingRows_.push_back(std::move(row));
    return static_cast<int>(pendingRows_.size()) >= kFlushEvery ? flush() : true;
}

bool Pass::getAndMerge(const std::string& href) {
    if (!flush()) return false;
    const HttpResponse g = send("GET", urlOf(href), {});
    if (!answered(g)) return false;
    if (g.status == 404) {
        const bool ok = db_.runInTransaction([&] { return removeOne(pathOf(href)); }) == 1;
        return ok ? true : fail(Outcome::LocalError);
    }
    if (g.status != 200) return fail(Outcome::ServerError);
    const std::vector<Remote> one = {{pathOf(href), g.header("etag"), g.body}};
    return applyRemote(one, {}, std::nullopt);
}

bool Pass::pushRow(MapRow row, const Snapshot& local) {
    const std::string url = urlOf(row.href);
    std::optional<std::string> hash = snapshotHash(row, local);
    if (!hash) {
        // Deleted here. An unconfirmed row's etag is unknown: learn it first.
        if (!row.etag) {
            const HttpResponse g = send("GET", url, {});
            if (!answered(g)) return false;
            if (g.status == 404) {
                const bool ok = db_.runInTransaction([&] { return state_.deleteRow(row.rowId); });
                byHref_.erase(pathOf(row.href));
                return ok ? true : fail(Outcome::LocalError);
            }
            row.etag = g.header("etag");
        }
        const HttpResponse d = send("DELETE", url, {}, {{"If-Match", *row.etag}});
        if (!answered(d)) return false;
        if (d.status == 412) return getAndMerge(row.href);
        if (d.status >= 300 && d.status != 404) return fail(Outcome::ServerError);
        if (d.status != 404) ++report_.deleted;
        byHref_.erase(pathOf(row.href));
        if (!flush()) return false;
        return db_.runInTransaction([&] { return state_.deleteRow(row.rowId); }) == 1
                   ? true
                   : fail(Outcome::LocalError);
    }
    if (row.etag && row.hash == hash) return true;  // unchanged
    const std::string text = resourceText(row, local);
    const bool create = !row.etag;
    HttpResponse p = send("PUT", url, text,
                          {{"Content-Type", "text/calendar; charset=utf-8"},
                           create ? std::pair<std::string, std::string>{"If-None-Match", "*"}
                                  : std::pair<std::string, std::string>{"If-Match", *row.etag}});
    if (!answered(p)) return false;
    if (p.status == 400 && !rscaleRefused_ && text.find("RSCALE=") != std::string::npos) {
        rscaleRefused_ = true;
        return pushRow(std::move(row), local);
    }
    if (!create && p.status == 404) {
        // Gone from the server while changed here: the change wins, made anew.
        p = send("PUT", url, text,
                 {{"Content-Type", "text/calendar; charset=utf-8"}, {"If-None-Match", "*"}});
        if (!answered(p)) return false;
    }
    if (p.status == 412) return getAndMerge(row.href);
    if (p.status < 200 || p.status >= 300) return fail(Outcome::ServerError);
    ++report_.sent;
    return confirm(std::move(row), p, std::move(*hash));
}

bool Pass::push() {
    const auto local = state_.readRecords();
    if (!local || !loadMap()) return fail(Outcome::LocalError);
    // New records get their UID and path first, so a crash after the PUT finds them again.
    Snapshot snapshot;
    for (const auto& r : local->reminders) snapshot.reminders[r.id] = &r;
    for (const auto& a : local->anniversaries) snapshot.anniversaries[a.id] = &a;
    std::set<std::pair<ItemKind, std::int32_t>> mapped;
    for (const auto& [key, row] : byHref_) mapped.insert({row.kind, row.localId});
    std::vector<std::pair<ItemKind, std::int32_t>> fresh;
    for (const auto& r : local->reminders)
        if (!mapped.count({ItemKind::Reminder, r.id})) fresh.emplace_back(ItemKind::Reminder, r.id);
    for (const auto& a : local->anniversaries)
        if (!mapped.count({ItemKind::Anniversary, a.id}))
            fresh.emplace_back(ItemKind::Anniversary, a.id);
    if (!fresh.empty()) {
        const std::string base = withSlash(online::urlPath(known_.calendarUrl));
        const bool named = db_.runInTransaction([&] {
            for (const auto& [kind, id] : fresh) {
                MapRow row;
                row.kind = kind;
                row.localId = id;
                row.uid = "qorvel-" + randomHex(16);
                row.href = base + row.uid + ".ics";
                if (!state_.insertRow(row)) return false;
            }
            return true;
        }) == 1;
        if (!named || !loadMap()) return fail(Outcome::LocalError);
    }
    std::vector<MapRow> rows;
    for (const auto& [key, row] : byHref_)
        if (row.kind != ItemKind::Other) rows.push_back(row);
    for (MapRow& row : rows) {
        if (cancelled()) {
            flush();
            return fail(Outcome::Cancelled);
        }
        if (!pushRow(std::move(row), snapshot)) {
            flush();
            return false;
        }
    }
    return flush();
}

Report Pass::run() {
    report_.outcome = Outcome::Ok;
    if (!db_.openDatabase(store::DataStore::kWorkerBusyTimeoutMs) || !db_.createTables() ||
        !state_.createTables()) {
        report_.outcome = Outcome::LocalError;
        return report_;
    }
    const auto stored = state_.readState();
    if (!stored) {
        report_.outcome = Outcome::LocalError;
        return report_;
    }
    known_ = *stored;
    const std::string previousCalendar = known_.calendarUrl;
    bool ok = true;
    if (known_.account != accountKey(account_) || known_.calendarUrl.empty()) {
        known_.calendarUrl.clear();
        ok = discover();
        if (ok && known_.calendarUrl != previousCalendar) {
            // Another calendar: what we knew of the old one says nothing about it.
            known_.syncToken.clear();
            known_.ctag.clear();
            if (!state_.clearMap()) ok = fail(Outcome::LocalError);
        }
        known_.account = accountKey(account_);
        if (ok && !state_.writeState(known_)) ok = fail(Outcome::LocalError);
    }
    if (ok) ok = pull();
    // Conflict copies made while pushing go up in a second round rather than a pass later.
    for (int round = 0; ok && round < 2; ++round) {
        const int sentBefore = report_.sent, deletedBefore = report_.deleted,
                  conflictsBefore = report_.conflicts;
        ok = push();
        if (!ok || (report_.sent == sentBefore && report_.deleted == deletedBefore)) break;
        // Take in our own writes' new tags (and anything that slipped in meanwhile).
        ok = pull();
        if (report_.conflicts == conflictsBefore) break;
    }
    if (ok && loadMap()) {
        int others = 0;
        for (const auto& [key, row] : byHref_) others += row.kind == ItemKind::Other ? 1 : 0;
        if (others > 0)
            report_.detail =
                "日历中有 " + std::to_string(others) + " 个不是提醒或纪念日的事件，未作改动";
    }
    known_.lastSync = nowSeconds();
    known_.lastOutcome = static_cast<int>(report_.outcome);
    if (!state_.writeState(known_) && report_.outcome == Outcome::Ok)
        report_.outcome = Outcome::LocalError;
    return report_;
}

}  // namespace

Report syncOnce(const store::AppPaths& paths, const Account& account, const std::string& password,
                const Options& options) {
    Pass pass(paths, account, password, options);
    return pass.run();
}

std::optional<Status> readStatus(const store::AppPaths& paths) {
    store::DataStore db(paths);
    if (!db.openDatabase()) return std::nullopt;
    SyncStore state(db);
    Status status;
    const auto exists = state.tablesExist();
    if (!exists) return std::nullopt;
    std::vector<MapRow> map;
    if (*exists) {
        const auto s = state.readState();
        auto rows = state.readMap();
        if (!s || !rows) return std::nullopt;
        status.lastSync = s->lastSync;
        status.lastOutcome = static_cast<Outcome>(s->lastOutcome);
        map = std::move(*rows);
    }
    // A database that has never seen the program's tables has nothing pending.
    auto local = state.readRecords();
    status.pending = local ? pendingChanges(*local, map) : 0;
    return status;
}

}  // namespace caldav
