// WebDAV/CalDAV request bodies, and the way to the multistatus reader. Nothing here needs
// libxml2: the desktop program reaches the reader through its network module.
#include "caldav/dav_xml.h"

namespace caldav {
namespace {

// Appends text with the five XML special characters written as entity references. The switch tests
// ch, while u is the same byte read as unsigned so the control test also holds where char is
// signed. Bytes 0x80 and above pass through, so UTF-8 sequences stay whole.
void appendEscaped(std::string& out, std::string_view text) {
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Carriage return is dropped along with the other C0 controls. Example:
                // "a\x01b\tc" becomes "ab\tc".
                if (u < 0x20 && ch != '\t' && ch != '\n') break;
                out += ch;
        }
    }
}

// Every request body starts with this declaration, so every body is sent as UTF-8 text.
constexpr std::string_view kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

}  // namespace

// Calls through the function table, so the parser is whatever davXmlLibrary() returns; this file
// itself calls no XML library.
std::optional<Multistatus> parseMultistatus(std::string_view xml) {
    return davXmlLibrary().parseMultistatus(xml);
}

std::string xmlEscape(std::string_view text) {
    std::string out;
    appendEscaped(out, text);
    return out;
}

std::string propfindDiscoveryBody() {
    return std::string(kXmlHead) +
           "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
           "xmlns:cs=\"http://calendarserver.org/ns/\"><d:prop>"
           "<d:resourcetype/><d:displayname/><d:current-user-principal/>"
           "<c:calendar-home-set/><c:supported-calendar-component-set/>"
           "<cs:getctag/><d:sync-token/></d:prop></d:propfind>";
}

// Example: propfindTagsBody(true, false) asks for getctag only, and with both flags false the prop
// element is empty. Only the DAV and CalendarServer namespaces are declared, since nothing in the
// CalDAV namespace is asked for.
std::string propfindTagsBody(bool ctag, bool syncToken) {
    return std::string(kXmlHead) +
           "<d:propfind xmlns:d=\"DAV:\" xmlns:cs=\"http://calendarserver.org/ns/\"><d:prop>" +
           (ctag ? "<cs:getctag/>" : "") + (syncToken ? "<d:sync-token/>" : "") +
           "</d:prop></d:propfind>";
}

std::string propfindEtagsBody() {
    return std::string(kXmlHead) +
           "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:getetag/></d:prop>"
           "</d:propfind>";
}

// The token is escaped as element text. An empty token gives an empty sync-token element, which
// the sync sends to ask for a full listing again.
std::string syncCollectionBody(std::string_view syncToken) {
    std::string body(kXmlHead);
    body += "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>";
    appendEscaped(body, syncToken);
    body +=
        "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
        "</d:sync-collection>";
    return body;
}

// Each href goes into its own escaped d:href element. An empty vector gives a multiget that holds
// only the prop element.
std::string multigetBody(const std::vector<std::string>& hrefs) {
    std::string body(kXmlHead);
    body +=
        "<c:calendar-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        "<d:prop><d:getetag/><c:calendar-data/></d:prop>";
    for (const std::string& h : hrefs) {
        body += "<d:href>";
        appendEscaped(body, h);
        body += "</d:href>";
    }
    body += "</c:calendar-multiget>";
    return body;
}

// The new calendar is declared for VEVENT components only, and the display name is escaped as
// element text.
std::string mkcalendarBody(std::string_view displayName) {
    std::string body(kXmlHead);
    body +=
        "<c:mkcalendar xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        "<d:set><d:prop><d:displayname>";
    appendEscaped(body, displayName);
    body +=
        "</d:displayname><c:supported-calendar-component-set><c:comp name=\"VEVENT\"/>"
        "</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>";
    return body;
}

}  // namespace caldav
