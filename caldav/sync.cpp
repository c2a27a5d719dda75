// One sync pass: find the calendar (cached after the first pass), take in what changed on
// the server, send what changed here, and take in again when we wrote, so the next pass
// with nothing to do is a single PROPFIND. The map row of an item is written only after
// the server confirmed it; a new item goes to a path made from its UID, so a retry after a
// crash finds it there (412) instead of making a second copy.
#include "caldav/sync.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "caldav/dav_xml.h"
#include "caldav/decide.h"
#include "caldav/sync_state.h"
#include "ics/event_mapping.h"
#include "online/http.h"
#include "platform/environment.h"
#include "platform/instance_lock.h"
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
// One server item is bounded by the reader's whole-text cap; a long line inside it (a
// description, an inline attachment) is no reason to refuse the item.
constexpr ics::ReadLimits kItemLimits = [] {
    ics::ReadLimits l;
    l.maxLineBytes = l.maxBytes;
    return l;
}();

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

// Whether the raw href carries a dot segment (plain or percent-encoded), which a server may
// resolve differently than we do.
bool hasDotSegment(std::string href) {
    for (char& c : href) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t at = 0; (at = href.find("%2e", at)) != std::string::npos;)
        href.replace(at, 3, ".");
    href += '/';
    return href.find("/./") != std::string::npos || href.find("/../") != std::string::npos ||
           href.rfind("./", 0) == 0 || href.rfind("../", 0) == 0;
}

}  // namespace

bool massDeletion(int vanishing, int mapped) { return vanishing >= 3 && vanishing * 2 > mapped; }

std::string memberPath(const std::string& calendarUrl, const std::string& href) {
    if (href.empty() || hasDotSegment(href)) return {};
    const std::string url = online::resolveUrl(calendarUrl, href);
    if (url.empty() || !online::sameOrigin(url, calendarUrl)) return {};
    const std::string base = withSlash(online::urlPath(calendarUrl));
    std::string path = online::urlPath(url);
    // Calendar collections hold no collections (RFC 4791 4.2): members are direct children.
    if (path.size() <= base.size() || path.compare(0, base.size(), base) != 0) return {};
    if (path.find('/', base.size()) != std::string::npos) return {};
    return path;
}

namespace {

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
          afterResponse_(options.afterResponse),
          atStep_(options.atStep),
          session_(limits(options), options.cancel),
          today_(options.today.value_or(localToday())) {}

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
    // The found calendar is on the configured origin; otherwise the pass stops.
    bool sameOriginCalendar();
    bool findHome(const std::string& start, std::string& home);
    bool pickCalendar(const std::string& home);
    bool pull();
    // One calendar-multiget, split when its answer is over the cap.
    bool fetchBatch(const std::vector<std::string>& hrefs, std::vector<Remote>& fetched,
                    std::vector<std::string>& gone);
    // Whether taking in these deletions would empty most of what we share with the server.
    [[nodiscard]] bool vanishingTooMany(const std::vector<std::string>& gone) const;
    // Adds a sentence to the report's detail, once.
    void note(const std::string& sentence);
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
    // `retry`: a 412 over an unchanged server version may send once more.
    bool pushRow(MapRow row, const Snapshot& local, bool retry);
    // Like answered(), for a request about one item: only a refused login (401) or no
    // answer at all stops the pass; other refusals skip the item.
    bool itemAnswered(const HttpResponse& r);
    bool getAndMerge(const std::string& href);
    bool confirm(MapRow row, const HttpResponse& r, std::string hash);
    bool flush();
    bool loadMap();
    // Drops map rows whose href lies outside the calendar (kept under an older, looser
    // rule): nothing is ever written there, and their local items go up anew.
    bool dropRowsOutside();

    // Local record writes, inside a transaction.
    std::optional<std::int32_t> insertLocal(const ics::ResourceItem& item, bool asCopy);
    bool updateLocal(std::int32_t id, const ics::ResourceItem& item);
    std::optional<std::string> localHash(ItemKind kind, std::int32_t id, bool& gone);
    // The record's hash, or nothing when it is gone locally.
    static std::optional<std::string> snapshotHash(const MapRow& row, const Snapshot& local);
    // What goes up for the row; nothing for an item that may not be written back (another
    // client's event the program cannot represent exactly).
    std::optional<std::string> resourceText(const MapRow& row, const Snapshot& local);
    // Our lunar anniversary on the server lists the dated days of an earlier year's horizon.
    bool horizonMoved(const MapRow& row, const Snapshot& local);
    // Whether the server's version of the row is read-only here; its reason in `why`.
    bool readOnly(const MapRow& row, std::string& why);

    store::DataStore db_;
    SyncStore state_;
    SyncState known_;
    Account account_;
    const std::string& password_;
    const std::atomic<bool>* cancel_;
    std::function<void(int)> beforeRequest_;
    std::function<void(int, const std::string&, long)> afterResponse_;
    std::function<void(Step)> atStep_;
    void reached(Step s) {
        if (atStep_) atStep_(s);
    }
    online::HttpSession session_;
    cal::CalendarDay today_;
    Report report_;
    std::map<std::string, MapRow> byHref_;                            // path form → row
    std::vector<MapRow> pendingRows_;                                 // confirmed, not yet written
    std::vector<std::pair<std::int64_t, std::string>> pendingTexts_;  // and what they hold
    bool rediscovered_ = false;
    std::set<std::string> copied_;   // hrefs a conflict copy was made for in this pass
    std::set<std::string> skipped_;  // hrefs left alone in this pass, named in the report
    void skip(const std::string& href, std::string_view why);
    Action lastAction_ = Action::Nothing;  // what the last merged item came to
    bool refuseDeletes_ = false;           // this pass sends no deletions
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
    for (auto& h : headers)
        if (!h.first.empty()) rq.headers.push_back(std::move(h));
    if (!rq.body.empty() && method != "PUT")
        rq.headers.emplace_back("Content-Type", "application/xml; charset=utf-8");
    if (!online::sameOrigin(url, account_.url)) {
        // Every address the pass reaches comes from the server; none may lead the password
        // off the configured origin.
        HttpResponse refused;
        refused.error = FetchError::OtherOrigin;
        refused.effectiveUrl = url;
        return refused;
    }
    rq.user = account_.user;
    rq.password = password_;
    ++report_.requests;
    if (beforeRequest_) beforeRequest_(report_.requests);
    HttpResponse answer = session_.perform(rq);
    if (afterResponse_) afterResponse_(report_.requests, method, answer.status);
    return answer;
}

bool Pass::answered(const HttpResponse& r) {
    switch (r.error) {
        case FetchError::None:
            break;
        case FetchError::Insecure:
        case FetchError::Address:
            return fail(Outcome::Insecure);
        case FetchError::OtherOrigin:
            return fail(Outcome::OtherOrigin);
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
        if (!known_.calendarUrl.empty()) return sameOriginCalendar();
        if (!home.empty()) break;
    }
    if (home.empty()) return fail(Outcome::NoCalendar);
    return pickCalendar(withSlash(home)) && sameOriginCalendar();
}

bool Pass::sameOriginCalendar() {
    if (online::sameOrigin(known_.calendarUrl, account_.url)) return true;
    known_.calendarUrl.clear();
    return fail(Outcome::OtherOrigin);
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

bool Pass::dropRowsOutside() {
    const auto rows = state_.readMap();
    if (!rows) return fail(Outcome::LocalError);
    std::vector<std::int64_t> outside;
    for (const MapRow& row : *rows)
        if (memberPath(known_.calendarUrl, row.href).empty()) outside.push_back(row.rowId);
    if (outside.empty()) return true;
    const bool ok = db_.runInTransaction([&] {
        for (const std::int64_t id : outside)
            if (!state_.deleteRow(id)) return false;
        return true;
    }) == 1;
    return ok ? true : fail(Outcome::LocalError);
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
    bool truncated = false;  // the server said its answer is not all there is
    std::set<std::string> listed;
    const auto consider = [&](const DavResponse& d) {
        if (d.status == 507) truncated = true;
        // The collection itself and anything outside it are not ours to read or write.
        const std::string key = memberPath(known_.calendarUrl, d.href);
        if (key.empty()) return;
        if (d.status == 404) {
            gone.push_back(key);
            return;
        }
        if (d.isCollection) return;
        listed.insert(key);
        auto it = byHref_.find(key);
        // Without an ETag nothing tells an unchanged member from a changed one: fetch it.
        if (it == byHref_.end() || !it->second.etag || d.etag.empty() || *it->second.etag != d.etag)
            changed.push_back(key);
    };
    const auto limited = [](const HttpResponse& h) {
        return h.body.find("number-of-matches-within-limits") != std::string::npos;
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
        truncated = limited(s);
        for (const DavResponse& d : ms->responses) consider(d);
        newToken = ms->syncToken.empty() ? top.syncToken : ms->syncToken;
    } else {
        const HttpResponse s =
            send("PROPFIND", known_.calendarUrl, propfindEtagsBody(), {{"Depth", "1"}});
        const auto ms = multistatus(s);
        if (!ms) return fail(Outcome::ServerError);
        truncated = limited(s);
        for (const DavResponse& d : ms->responses) consider(d);
    }
    if (truncated) {
        // Part of the calendar is missing from the answer: nothing may be deleted for being
        // absent, and the token stays where it was so the next pass asks again.
        gone.clear();
        newToken = known_.syncToken;
        note("服务器只列出了部分日程，本次未处理删除");
    } else if (full) {
        for (const auto& [key, row] : byHref_)
            if (row.etag && !listed.count(key)) gone.push_back(key);
    }
    if (!gone.empty() && vanishingTooMany(gone)) {
        gone.clear();
        newToken = known_.syncToken;
        note("服务器上的大部分日程突然不见了，为防误删，本次未删除本地的日程");
    }

    if (!changed.empty() && !collectUnlinked()) return false;
    std::vector<Remote> fetched;
    for (std::size_t i = 0; i < changed.size(); i += kMultigetBatch) {
        if (cancelled()) return fail(Outcome::Cancelled);
        const std::vector<std::string> batch(
            changed.begin() + static_cast<std::ptrdiff_t>(i),
            changed.begin() +
                static_cast<std::ptrdiff_t>(std::min(changed.size(), i + kMultigetBatch)));
        if (!fetchBatch(batch, fetched, gone)) return false;
    }
    return applyRemote(fetched, gone, std::make_pair(newToken, truncated ? known_.ctag : top.ctag));
}

bool Pass::fetchBatch(const std::vector<std::string>& hrefs, std::vector<Remote>& fetched,
                      std::vector<std::string>& gone) {
    const HttpResponse m =
        send("REPORT", known_.calendarUrl, multigetBody(hrefs), {{"Depth", "1"}});
    if (m.error == FetchError::TooLarge) {
        // Over the cap: ask again in halves, down to one item; one item alone over the cap
        // is left on the server and named.
        if (hrefs.size() == 1) {
            skip(hrefs.front(), "这一项太大，无法接收");
            return true;
        }
        const auto half = static_cast<std::ptrdiff_t>(hrefs.size() / 2);
        return fetchBatch({hrefs.begin(), hrefs.begin() + half}, fetched, gone) &&
               fetchBatch({hrefs.begin() + half, hrefs.end()}, fetched, gone);
    }
    const auto ms = multistatus(m);
    if (!ms) return fail(Outcome::ServerError);
    reached(Step::BatchFetched);
    for (const DavResponse& d : ms->responses) {
        const std::string key = memberPath(known_.calendarUrl, d.href);
        if (key.empty()) continue;
        if (d.status == 404) {
            gone.push_back(key);
        } else if (!d.calendarData.empty()) {
            fetched.push_back({key, d.etag, d.calendarData});
        }
    }
    return true;
}

bool Pass::vanishingTooMany(const std::vector<std::string>& gone) const {
    int mapped = 0;
    for (const auto& [key, row] : byHref_)
        mapped += row.kind != ItemKind::Other && row.etag ? 1 : 0;
    std::set<std::string> ours;
    for (const std::string& href : gone) {
        auto it = byHref_.find(href);
        if (it != byHref_.end() && it->second.kind != ItemKind::Other && it->second.etag)
            ours.insert(href);
    }
    return massDeletion(static_cast<int>(ours.size()), mapped);
}

bool Pass::applyRemote(const std::vector<Remote>& items, const std::vector<std::string>& gone,
                       const std::optional<std::pair<std::string, std::string>>& tags) {
    const Report counted = report_;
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
    if (ok && tags) reached(Step::TokenSaved);
    if (!ok) {
        loadMap();  // the rolled-back rows must not linger in memory
        // Nor the counts: nothing of this transaction happened.
        report_.received = counted.received;
        report_.deleted = counted.deleted;
        report_.conflicts = counted.conflicts;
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

std::string hashOf(const ics::ResourceItem& item) {
    return item.kind == ics::ResourceKind::Reminder ? contentHash(item.reminder)
                                                    : contentHash(item.anniversary);
}

// One changed resource from the server, merged into the local rows; inside a transaction.
bool Pass::mergeOne(const Remote& remote) {
    const ics::ResourceItem item = ics::readResource(remote.data, today_, kItemLimits);
    const ItemKind kind = item.kind;
    auto it = byHref_.find(remote.href);
    if (it != byHref_.end() && (it->second.kind != kind || it->second.kind == ItemKind::Other)) {
        // Ours turned into something else (or a foreign event changed): our local row, if
        // any, loses its link and goes up again as a new item; nothing is deleted.
        if (!state_.deleteRow(it->second.rowId)) return false;
        byHref_.erase(it);
        it = byHref_.end();
    }
    if (it == byHref_.end()) {
        lastAction_ = Action::TakeRemote;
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
        if (kind != ItemKind::Other && !state_.setServerText(row.rowId, remote.data)) return false;
        byHref_[remote.href] = row;
        return true;
    }
    MapRow& row = it->second;
    const std::string remoteHash = hashOf(item);
    bool gone = false;
    const auto local = localHash(kind, row.localId, gone);
    if (!local) return false;
    const Action action =
        decide({true, row.hash, row.sent},
               {gone ? std::nullopt : std::optional<std::string>(*local)}, {true, remoteHash});
    lastAction_ = action;
    // What both sides agree on from here: the server's version, unless ours goes up.
    const auto agree = [&](std::optional<std::string> hash) {
        row.etag = remote.etag;
        row.hash = std::move(hash);
        row.sent.reset();
        return state_.updateRow(row) && state_.setServerText(row.rowId, remote.data);
    };
    switch (action) {
        case Action::Link:
            return agree(remoteHash);
        case Action::TakeRemote:
            if (gone) {
                // Deleted here, changed there: the change wins, the item comes back.
                const auto id = insertLocal(item, false);
                if (!id) return false;
                row.localId = *id;
            } else if (!updateLocal(row.localId, item)) {
                return false;
            }
            ++report_.received;
            return agree(remoteHash);
        case Action::PushMine:
        case Action::DeleteRemote:
            // The server holds what we agreed on (or what we sent); the push carries our
            // change or deletion over it.
            return agree(remoteHash);
        case Action::Skip:
            skip(remote.href, "服务器上的版本与本地无法对应");
            return true;
        case Action::Conflict:
            break;
        case Action::Nothing:
        case Action::DeleteLocal:
        case Action::Forget:
            return true;  // not reached with the server's version in hand
    }
    // Both changed: the later LAST-MODIFIED wins; a tie goes to the server, so two machines
    // decide alike. The loser stays as a marked copy, which then syncs as a new item. One
    // copy per item per pass at most, whatever the server answers.
    if (!copied_.insert(remote.href).second) {
        skip(remote.href, "服务器反复拒绝这一项的修改");
        return true;
    }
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
        ++report_.received;
        return agree(remoteHash);
    }
    if (!insertLocal(item, true)) return false;
    ++report_.received;  // the server's version, kept as a copy: the desktop must show it
    // Ours stays marked as changed against the server's version; the push sends it.
    return agree(remoteHash);
}

// A resource the server no longer has, by a complete listing or a sync report; inside a
// transaction.
bool Pass::removeOne(const std::string& href) {
    auto it = byHref_.find(href);
    if (it == byHref_.end()) return true;
    MapRow& row = it->second;
    if (row.kind == ItemKind::Other) {
        if (!state_.deleteRow(row.rowId)) return false;
        byHref_.erase(it);
        return true;
    }
    bool gone = false;
    const auto local = localHash(row.kind, row.localId, gone);
    if (!local) return false;
    const Action action =
        decide({true, row.hash, row.sent},
               {gone ? std::nullopt : std::optional<std::string>(*local)}, {true, std::nullopt});
    if (action == Action::PushMine) {
        if (!row.etag) return true;  // ours, not yet confirmed: the push creates it
        // Changed here, deleted there: the change wins and goes up again as new.
        row.etag.reset();
        row.hash.reset();
        row.sent.reset();
        return state_.updateRow(row);
    }
    if (action == Action::DeleteLocal) {
        const int done = row.kind == ItemKind::Reminder ? db_.deleteReminder(row.localId)
                                                        : db_.deleteAnniversary(row.localId);
        if (done != 1) return false;
        ++report_.deleted;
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

bool Pass::horizonMoved(const MapRow& row, const Snapshot& local) {
    if (row.kind != ItemKind::Anniversary) return false;
    const auto it = local.anniversaries.find(row.localId);
    if (it == local.anniversaries.end() || it->second->jnlunar == 0) return false;
    const auto server = state_.serverText(row.rowId);
    if (!server || server->empty()) return false;
    const ics::LunarForm form =
        account_.lunarRscale && !rscaleRefused_ ? ics::LunarForm::Rscale : ics::LunarForm::Dated;
    return ics::lunarHorizonMoved(*server, *it->second, today_, form);
}

std::optional<std::string> Pass::resourceText(const MapRow& row, const Snapshot& local) {
    const std::int64_t changed = state_.changeTime(row.kind, row.localId).value_or(nowSeconds());
    const std::string stamp = utcStamp(nowSeconds());
    const ics::LunarForm form =
        account_.lunarRscale && !rscaleRefused_ ? ics::LunarForm::Rscale : ics::LunarForm::Dated;
    // An item the server already holds is edited, not replaced: what another client put
    // there (attendees, time zones, alarms, its own properties) stays.
    if (const auto server = state_.serverText(row.rowId); server && !server->empty()) {
        if (row.kind == ItemKind::Reminder)
            return ics::updateReminderResource(*server, *local.reminders.at(row.localId), stamp,
                                               utcStamp(changed));
        return ics::updateAnniversaryResource(*server, *local.anniversaries.at(row.localId), stamp,
                                              utcStamp(changed), today_, form);
    }
    if (row.kind == ItemKind::Reminder)
        return ics::reminderResource(*local.reminders.at(row.localId), row.uid, stamp,
                                     utcStamp(changed));
    return ics::anniversaryResource(*local.anniversaries.at(row.localId), row.uid, stamp,
                                    utcStamp(changed), today_, form);
}

bool Pass::flush() {
    if (pendingRows_.empty()) return true;
    const bool ok = db_.runInTransaction([&] {
        for (const MapRow& row : pendingRows_)
            if (!state_.updateRow(row)) return false;
        for (const auto& [rowId, text] : pendingTexts_)
            if (!state_.setServerText(rowId, text)) return false;
        return true;
    }) == 1;
    pendingRows_.clear();
    pendingTexts_.clear();
    if (!ok) return fail(Outcome::LocalError);
    reached(Step::MapWritten);
    return true;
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
    row.sent.reset();
    byHref_[pathOf(row.href)] = row;
    pendingRows_.push_back(std::move(row));
    return static_cast<int>(pendingRows_.size()) >= kFlushEvery ? flush() : true;
}

bool Pass::readOnly(const MapRow& row, std::string& why) {
    const auto server = state_.serverText(row.rowId);
    if (!server || server->empty()) return false;
    const ics::ResourceItem item = ics::readResource(*server, today_, kItemLimits);
    why = item.readOnlyWhy;
    return item.readOnly;
}

void Pass::note(const std::string& sentence) {
    if (report_.detail.find(sentence) != std::string::npos) return;
    if (!report_.detail.empty()) report_.detail += "；";
    report_.detail += sentence;
}

void Pass::skip(const std::string& href, std::string_view why) {
    if (!skipped_.insert(href).second) return;
    // Named by its title when it is ours, else by its file name on the server.
    std::string name = href.substr(href.rfind('/') + 1);
    if (auto it = byHref_.find(href); it != byHref_.end()) {
        if (it->second.kind == ItemKind::Reminder) {
            if (const auto r = db_.getReminderById(it->second.localId)) name = r->txcontent;
        } else if (it->second.kind == ItemKind::Anniversary) {
            if (const auto a = db_.getAnniversaryById(it->second.localId)) name = a->jntitle;
        }
    }
    note("「" + name + "」未同步（" + std::string(why) + "），下次再试");
}

bool Pass::itemAnswered(const HttpResponse& r) {
    // Only a refused login stops the pass; any other refusal is about this one item.
    if (r.error != FetchError::None || r.status == 401) return answered(r);
    return true;
}

bool Pass::getAndMerge(const std::string& href) {
    if (!flush()) return false;
    lastAction_ = Action::Nothing;
    const HttpResponse g = send("GET", urlOf(href), {});
    if (!itemAnswered(g)) return false;
    if (g.status == 404) {
        const bool ok = db_.runInTransaction([&] { return removeOne(pathOf(href)); }) == 1;
        return ok ? true : fail(Outcome::LocalError);
    }
    if (g.status != 200) {
        skip(pathOf(href), "服务器无法提供这一项（HTTP " + std::to_string(g.status) + "）");
        return true;
    }
    const std::vector<Remote> one = {{pathOf(href), g.header("etag"), g.body}};
    return applyRemote(one, {}, std::nullopt);
}

bool Pass::pushRow(MapRow row, const Snapshot& local, bool retry) {
    if (skipped_.count(row.href)) return true;  // refused once this pass already
    const std::string url = urlOf(row.href);
    std::optional<std::string> hash = snapshotHash(row, local);
    if (!hash) {
        if (refuseDeletes_) return true;
        if (std::string why; row.etag && readOnly(row, why)) {
            // Another client's event we may not write: deleting it here does not delete it
            // there. It stays on the server, left alone like any event we do not own.
            row.kind = ItemKind::Other;
            row.localId = 0;
            row.hash.reset();
            row.sent.reset();
            byHref_[pathOf(row.href)] = row;
            if (!flush()) return false;
            note("在本地删除的、来自其他程序的日程只从本机移除，服务器上的原件未改动");
            return db_.runInTransaction([&] { return state_.updateRow(row); }) == 1
                       ? true
                       : fail(Outcome::LocalError);
        }
        // Deleted here. An unconfirmed row's etag is unknown: learn it first.
        if (!row.etag) {
            const HttpResponse g = send("GET", url, {});
            if (!itemAnswered(g)) return false;
            if (g.status == 404) {
                const bool ok = db_.runInTransaction([&] { return state_.deleteRow(row.rowId); });
                byHref_.erase(pathOf(row.href));
                return ok ? true : fail(Outcome::LocalError);
            }
            if (g.status != 200) {
                skip(row.href, "服务器无法提供这一项（HTTP " + std::to_string(g.status) + "）");
                return true;
            }
            // What is there may be what we sent before a crash: decide with it in hand.
            if (!applyRemote({{pathOf(row.href), g.header("etag"), g.body}}, {}, std::nullopt))
                return false;
            auto it = byHref_.find(pathOf(row.href));
            if (it == byHref_.end() || !it->second.etag || lastAction_ != Action::DeleteRemote)
                return true;
            row = it->second;
        }
        const HttpResponse d = send("DELETE", url, {}, {{"If-Match", *row.etag}});
        if (!itemAnswered(d)) return false;
        reached(Step::DeleteAnswered);
        if (d.status == 412) return getAndMerge(row.href);
        if (d.status >= 300 && d.status != 404) {
            skip(row.href, "服务器拒绝删除（HTTP " + std::to_string(d.status) + "）");
            return true;
        }
        if (d.status != 404) ++report_.deleted;
        byHref_.erase(pathOf(row.href));
        if (!flush()) return false;
        return db_.runInTransaction([&] { return state_.deleteRow(row.rowId); }) == 1
                   ? true
                   : fail(Outcome::LocalError);
    }
    if (row.etag && row.hash == hash && !horizonMoved(row, local)) return true;  // unchanged
    const bool textKept = state_.serverText(row.rowId).has_value();
    if (row.etag && (row.etag->empty() || !textKept) && retry) {
        // A server without ETags cannot refuse a stale write: compare before writing. An
        // item synced before its text was kept is fetched once, so the write edits it.
        const HttpResponse g = send("GET", url, {});
        if (!itemAnswered(g)) return false;
        if (g.status == 200) {
            if (!applyRemote({{pathOf(row.href), "", g.body}}, {}, std::nullopt)) return false;
            if (lastAction_ != Action::PushMine) return true;
        }
    }
    const std::optional<std::string> edited = resourceText(row, local);
    if (!edited) {
        std::string why;
        readOnly(row, why);
        skip(row.href, why.empty() ? "服务器上的这一项无法按原样改写" : why + "，只能查看");
        return true;
    }
    const std::string& text = *edited;
    const bool create = !row.etag;
    HttpResponse p =
        send("PUT", url, text,
             {{"Content-Type", "text/calendar; charset=utf-8"},
              create              ? std::pair<std::string, std::string>{"If-None-Match", "*"}
              : row.etag->empty() ? std::pair<std::string, std::string>{}
                                  : std::pair<std::string, std::string>{"If-Match", *row.etag}});
    if (!itemAnswered(p)) return false;
    reached(Step::PutAnswered);
    // Radicale answers 400 to an RFC 7529 rule, Xandikos 500: send the dates alone.
    if ((p.status == 400 || p.status >= 500) && !rscaleRefused_ &&
        text.find("RSCALE=") != std::string::npos) {
        rscaleRefused_ = true;
        return pushRow(std::move(row), local, retry);
    }
    if (!create && p.status == 404) {
        // Gone from the server while changed here: the change wins, made anew.
        p = send("PUT", url, text,
                 {{"Content-Type", "text/calendar; charset=utf-8"}, {"If-None-Match", "*"}});
        if (!itemAnswered(p)) return false;
    }
    if (p.status == 412) {
        // Someone else wrote it first: compare before anything else. When the server still
        // holds what we agreed on, ours goes up once more, not again and again.
        if (!getAndMerge(row.href)) return false;
        if (lastAction_ != Action::PushMine || !retry) return true;
        auto it = byHref_.find(pathOf(row.href));
        if (it == byHref_.end()) return true;
        return pushRow(it->second, local, false);
    }
    if (p.status < 200 || p.status >= 300) {
        skip(row.href, "服务器拒绝了这一项（HTTP " + std::to_string(p.status) + "）");
        return true;
    }
    ++report_.sent;
    pendingTexts_.emplace_back(row.rowId, text);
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
    int confirmed = 0;
    int deletions = 0;
    for (const auto& [key, row] : byHref_) {
        if (row.kind == ItemKind::Other) continue;
        rows.push_back(row);
        if (!row.etag) continue;
        ++confirmed;
        if (!snapshotHash(row, snapshot)) ++deletions;
    }
    // A local side that suddenly lost most of what it shared (a wrong data folder, a
    // cleared table) must not empty the server.
    refuseDeletes_ = massDeletion(deletions, confirmed);
    if (refuseDeletes_) note("本地的大部分日程突然不见了，为防误删，本次未删除服务器上的日程");
    // The intent of every write goes down before the first request: a pass that dies after
    // the server took one still knows what it sent.
    const bool intended = db_.runInTransaction([&] {
        for (MapRow& row : rows) {
            std::optional<std::string> hash = snapshotHash(row, snapshot);
            if (!hash || (row.etag && row.hash == hash) || row.sent == hash) continue;
            row.sent = std::move(hash);
            if (!state_.updateRow(row)) return false;
        }
        return true;
    }) == 1;
    if (!intended || !loadMap()) return fail(Outcome::LocalError);
    reached(Step::IntentWritten);
    for (MapRow& row : rows) {
        if (cancelled()) {
            flush();
            return fail(Outcome::Cancelled);
        }
        if (!pushRow(byHref_.count(row.href) ? byHref_.at(row.href) : std::move(row), snapshot,
                     true)) {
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
    // An address kept from elsewhere (an older version, an edited file) is not trusted.
    if (!known_.calendarUrl.empty() && !online::sameOrigin(known_.calendarUrl, account_.url))
        known_.calendarUrl.clear();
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
    if (ok) ok = dropRowsOutside();
    if (ok) {
        ok = pull();
        // An answer we could not use while taking in still lets our changes go up: every
        // write is conditional, so nothing newer on the server can be overwritten.
        if (!ok && report_.outcome == Outcome::ServerError) ok = true;
    }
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
    known_.lastOutcome = std::string(outcomeKey(report_.outcome));
    if (!state_.writeState(known_) && report_.outcome == Outcome::Ok)
        report_.outcome = Outcome::LocalError;
    return report_;
}

}  // namespace

Report syncOnce(const store::AppPaths& paths, const Account& account, const std::string& password,
                const Options& options) {
    // Two passes at once would both send the same changes and race on the map rows; the
    // database's own lock only turns that into errors half-way through.
    platform::InstanceLock lock;
    const auto giveUp = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(std::max(0L, options.lockWaitMs));
    for (;;) {
        platform::ensureDirectory(paths.dataDir());
        const platform::LockResult got = lock.tryAcquire(paths.dataDir() + "sync.lock");
        if (got == platform::LockResult::Acquired) break;
        Report busy;
        if (got == platform::LockResult::Unusable) {
            busy.outcome = Outcome::LocalError;
            busy.detail = "sync.lock: " + lock.error();
            return busy;
        }
        const bool stopping =
            options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
        if (stopping || std::chrono::steady_clock::now() >= giveUp) {
            busy.outcome = stopping ? Outcome::Cancelled : Outcome::Busy;
            return busy;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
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
        // A key from a newer build reads as a failure it could not name.
        status.lastOutcome = outcomeFromKey(s->lastOutcome).value_or(Outcome::ServerError);
        map = std::move(*rows);
    }
    // A database that has never seen the program's tables has nothing pending.
    auto local = state.readRecords();
    status.pending = local ? pendingChanges(*local, map) : 0;
    return status;
}

}  // namespace caldav
