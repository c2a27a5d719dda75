// The multistatus reader on libxml2. It walks the tree by namespace URI and local name, so
// any prefix (or none) a server picks reads the same.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "caldav/dav_xml.h"
#include "platform/text_trim.h"

namespace caldav {
namespace {

// Elements are matched against these namespace URIs, never against the prefixes written in the
// document.
constexpr const char* kDav = "DAV:";
constexpr const char* kCal = "urn:ietf:params:xml:ns:caldav";
constexpr const char* kServer = "http://calendarserver.org/ns/";

// True only for an element node in namespace ns with local name name. A null node, a non-element
// or an element without a namespace gives false, so callers can pass child() or
// xmlDocGetRootElement results unchecked.
bool is(const xmlNode* n, const char* ns, const char* name) {
    return n != nullptr && n->type == XML_ELEMENT_NODE && n->ns != nullptr &&
           n->ns->href != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(n->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// The element's own text and CDATA, without expanding anything.
std::string textOf(const xmlNode* n) {
    // Only direct text and CDATA children are joined; text inside nested child elements is not
    // included.
    std::string out;
    for (const xmlNode* c = n->children; c != nullptr; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            out += reinterpret_cast<const char*>(c->content);
    return out;
}

std::string trimmed(const std::string& s) { return std::string(platform::trim(s)); }

// Returns the first matching direct child only, never a deeper descendant.
const xmlNode* child(const xmlNode* n, const char* ns, const char* name) {
    for (const xmlNode* c = n->children; c != nullptr; c = c->next)
        if (is(c, ns, name)) return c;
    return nullptr;
}

// "HTTP/1.1 404 Not Found" → 404.
int statusCode(const std::string& line) {
    // Reads the three characters after the first space. Example: "HTTP/1.1 404 Not Found" has its
    // space at 8, so characters 9 to 11 give 404. No space, fewer than three characters after it,
    // or any non-digit gives 0.
    const auto space = line.find(' ');
    if (space == std::string::npos || space + 4 > line.size()) return 0;
    int code = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

// Called once per 2xx propstat with the same response, so when a property appears twice the last
// one read wins.
void readProp(const xmlNode* prop, DavResponse& r) {
    for (const xmlNode* p = prop->children; p != nullptr; p = p->next) {
        if (p->type != XML_ELEMENT_NODE) continue;
        if (is(p, kDav, "getetag")) {
            r.etag = trimmed(textOf(p));
        } else if (is(p, kDav, "displayname")) {
            r.displayName = trimmed(textOf(p));
        } else if (is(p, kServer, "getctag")) {
            r.ctag = trimmed(textOf(p));
        } else if (is(p, kDav, "sync-token")) {
            r.syncToken = trimmed(textOf(p));
        } else if (is(p, kCal, "calendar-data")) {
            // Kept untrimmed, so the iCalendar text goes on as the server sent it.
            r.calendarData = textOf(p);
        } else if (is(p, kDav, "current-user-principal")) {
            if (const xmlNode* h = child(p, kDav, "href")) r.principal = trimmed(textOf(h));
        } else if (is(p, kCal, "calendar-home-set")) {
            if (const xmlNode* h = child(p, kDav, "href")) r.home = trimmed(textOf(h));
        } else if (is(p, kDav, "resourcetype")) {
            // Each resourcetype element sets both flags afresh; a calendar collection normally
            // carries both.
            r.isCollection = child(p, kDav, "collection") != nullptr;
            r.isCalendar = child(p, kCal, "calendar") != nullptr;
        } else if (is(p, kCal, "supported-calendar-component-set")) {
            // False unless some comp is named VEVENT, so a set with no comp children also gives
            // false. Without this property, supportsEvents keeps its default of true.
            bool events = false;
            for (const xmlNode* c = p->children; c != nullptr; c = c->next) {
                if (!is(c, kCal, "comp")) continue;
                xmlChar* name = xmlGetProp(c, reinterpret_cast<const xmlChar*>("name"));
                if (name != nullptr) {
                    events =
                        events || std::strcmp(reinterpret_cast<const char*>(name), "VEVENT") == 0;
                    xmlFree(name);
                }
            }
            r.supportsEvents = events;
        }
    }
}

DavResponse readResponse(const xmlNode* n) {
    DavResponse r;
    for (const xmlNode* c = n->children; c != nullptr; c = c->next) {
        // Only the first href is taken; any later href in the same response is ignored.
        if (is(c, kDav, "href") && r.href.empty()) {
            r.href = trimmed(textOf(c));
        } else if (is(c, kDav, "status")) {
            r.status = statusCode(trimmed(textOf(c)));
        } else if (is(c, kDav, "propstat")) {
            const xmlNode* status = child(c, kDav, "status");
            const xmlNode* prop = child(c, kDav, "prop");
            // A propstat without a status is read as found; 404s carry no values.
            const int code = status ? statusCode(trimmed(textOf(status))) : 200;
            // A propstat with a non-2xx status, such as the 404 for properties the server lacks,
            // is skipped, so those fields keep their defaults.
            if (prop != nullptr && code >= 200 && code < 300) readProp(prop, r);
        }
    }
    return r;
}

// Lets unique_ptr free the document on every return path below.
struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

std::optional<Multistatus> parseWithLibxml(std::string_view xml) {
    // Empty bodies and bodies over kMaxXmlBytes are refused before any parsing.
    if (xml.empty() || xml.size() > kMaxXmlBytes) return std::nullopt;
    // No DOCTYPE at all: no internal entities to expand, no external ones to fetch.
    if (xml.find("<!DOCTYPE") != std::string_view::npos ||
        xml.find("<!doctype") != std::string_view::npos)
        return std::nullopt;
    // XML 1.0 cannot carry C0 control characters other than tab and line ends, yet some
    // servers serve an event's text raw. Dropped, as common clients do, so one such event
    // does not make the whole answer unreadable.
    const auto isControl = [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // Carriage return is kept, since it is a legal line end.
        return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
    };
    std::string cleaned;
    // The copy is made only when some control byte is present. After this, xml views cleaned,
    // which lives until the function returns and so outlasts the parse.
    if (std::any_of(xml.begin(), xml.end(), isControl)) {
        cleaned.reserve(xml.size());
        for (char ch : xml)
            if (!isControl(ch)) cleaned += ch;
        xml = cleaned;
    }
    xmlInitParser();
    // NONET forbids network loads, NOERROR and NOWARNING silence libxml2's reports, and NOCDATA
    // merges CDATA into text nodes. The int cast cannot overflow, because the size is at most
    // kMaxXmlBytes.
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(
        xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA));
    // Any parsed DTD subset is refused, which also covers a DOCTYPE the text search above did not
    // match.
    if (!doc || doc->intSubset != nullptr || doc->extSubset != nullptr) return std::nullopt;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    // is() returns false for a null root, so a document without a root element is refused here
    // too.
    if (!is(root, kDav, "multistatus")) return std::nullopt;
    Multistatus ms;
    // Only direct children are read. The top-level sync-token here is the sync report's token,
    // apart from the sync-token property that readProp reads.
    for (const xmlNode* c = root->children; c != nullptr; c = c->next) {
        if (is(c, kDav, "response")) {
            ms.responses.push_back(readResponse(c));
        } else if (is(c, kDav, "sync-token")) {
            ms.syncToken = trimmed(textOf(c));
        }
    }
    return ms;
}

}  // namespace

const DavXmlLibrary& libxmlDavXmlLibrary() {
    // A static constexpr table, so the returned reference stays valid for the whole program.
    static constexpr DavXmlLibrary kLibrary{.parseMultistatus = &parseWithLibxml};
    return kLibrary;
}

// In this build the table parseMultistatus uses is the libxml2 one itself.
const DavXmlLibrary& davXmlLibrary() { return libxmlDavXmlLibrary(); }

}  // namespace caldav
