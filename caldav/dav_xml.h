// WebDAV/CalDAV XML: the request bodies the sync sends, and a reader for the multistatus
// answers. The reader refuses any document with a DOCTYPE, so no entity is ever expanded
// and no external file or URL is ever loaded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caldav {

// Larger answers are refused before parsing.
inline constexpr std::size_t kMaxXmlBytes = 32u << 20;

// One <response> of a multistatus, with the properties that came with status 200.
struct DavResponse {
    std::string href;  // as the server wrote it
    int status = 0;    // the response's own <status> (404 for a removed member); 0 if none
    std::string etag;  // getetag, quotes kept
    std::string displayName;
    std::string ctag;       // CalendarServer getctag
    std::string syncToken;  // the collection's DAV:sync-token property
    std::string calendarData;
    std::string principal;  // current-user-principal href
    std::string home;       // calendar-home-set href (the first)
    bool isCollection = false;
    bool isCalendar = false;
    bool supportsEvents = true;  // false when a component set is given without VEVENT
};

struct Multistatus {
    std::vector<DavResponse> responses;
    std::string syncToken;  // the top-level sync-token of a sync-collection answer
};

// Nothing for malformed XML, a DOCTYPE, a root that is not DAV:multistatus, or a body over
// kMaxXmlBytes.
std::optional<Multistatus> parseMultistatus(std::string_view xml);

// The reader, which needs libxml2, as a table of functions. The terminal tool, the sync
// helper and the tests link it directly (caldav_xml); the desktop program loads it from its
// network module on first use, so libxml2 stays out of its start (netmodule/).
struct DavXmlLibrary {
    std::optional<Multistatus> (*parseMultistatus)(std::string_view xml);
};
// The table built on libxml2 (in caldav_xml).
const DavXmlLibrary& libxmlDavXmlLibrary();
// The table parseMultistatus goes through: libxmlDavXmlLibrary() itself where caldav_xml is
// linked in, the loaded module's copy in the desktop program.
const DavXmlLibrary& davXmlLibrary();

// Text made safe inside an XML element: & < > " ' escaped. Control characters other than
// tab and newline are dropped (XML 1.0 cannot carry them).
std::string xmlEscape(std::string_view text);

// Request bodies.
std::string propfindDiscoveryBody();  // resourcetype, principal, home, names, tags
// getctag and/or sync-token of one collection: servers compute each by walking every member,
// so a pass that knows which one the server keeps asks for that one only.
std::string propfindTagsBody(bool ctag = true, bool syncToken = true);
std::string propfindEtagsBody();  // getetag and resourcetype of the members
std::string syncCollectionBody(std::string_view syncToken);
std::string multigetBody(const std::vector<std::string>& hrefs);
std::string mkcalendarBody(std::string_view displayName);

}  // namespace caldav
