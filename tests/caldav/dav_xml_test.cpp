// The multistatus reader: any namespace prefix reads the same, hostile documents are
// refused whole, and user text put into a request body stays text.
#include "caldav/dav_xml.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

namespace {

using caldav::parseMultistatus;

// One calendar listing written with three prefix styles: d:/c:/cs:, default namespace with
// odd prefixes, and prefixes declared on the inner elements.
const char* const kListings[] = {
    R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav" xmlns:cs="http://calendarserver.org/ns/">
 <d:response><d:href>/u/cal/</d:href>
  <d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/></d:resourcetype>
   <d:displayname>工作 &amp; 家</d:displayname><cs:getctag>"c1"</cs:getctag>
   <d:sync-token>http://x/sync/1</d:sync-token>
   <c:supported-calendar-component-set><c:comp name="VTODO"/><c:comp name="VEVENT"/></c:supported-calendar-component-set>
  </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
  <d:propstat><d:prop><d:getetag/></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>
 </d:response>
 <d:response><d:href>/u/cal/a.ics</d:href><d:propstat><d:prop><d:getetag>"e1"</d:getetag></d:prop>
  <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
</d:multistatus>)",
    R"(<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav" xmlns:X="http://calendarserver.org/ns/">
 <response><href>/u/cal/</href>
  <propstat><prop><resourcetype><collection/><C:calendar/></resourcetype>
   <displayname>工作 &amp; 家</displayname><X:getctag>"c1"</X:getctag><sync-token>http://x/sync/1</sync-token>
   <C:supported-calendar-component-set><C:comp name="VEVENT"/></C:supported-calendar-component-set>
  </prop><status>HTTP/1.1 200 OK</status></propstat></response>
 <response><href>/u/cal/a.ics</href><propstat><prop><getetag>"e1"</getetag></prop>
  <status>HTTP/1.1 200 OK</status></propstat></response>
</multistatus>)",
    R"(<ns0:multistatus xmlns:ns0="DAV:"><ns0:response><ns0:href>/u/cal/</ns0:href>
  <ns0:propstat><ns0:prop><ns0:resourcetype><ns0:collection/><cal:calendar xmlns:cal="urn:ietf:params:xml:ns:caldav"/></ns0:resourcetype>
   <ns0:displayname><![CDATA[工作 & 家]]></ns0:displayname><q:getctag xmlns:q="http://calendarserver.org/ns/">"c1"</q:getctag>
   <ns0:sync-token>http://x/sync/1</ns0:sync-token></ns0:prop><ns0:status>HTTP/1.1 200 OK</ns0:status></ns0:propstat></ns0:response>
 <ns0:response><ns0:href>/u/cal/a.ics</ns0:href><ns0:propstat><ns0:prop><ns0:getetag>"e1"</ns0:getetag></ns0:prop>
  <ns0:status>HTTP/1.1 200 OK</ns0:status></ns0:propstat></ns0:response></ns0:multistatus>)",
};

// Namespaces must be matched by their URI, not their prefix, so the three listings must give
// identical results.
TEST(DavXml, PrefixesDoNotMatter) {
    for (const char* xml : kListings) {
        SCOPED_TRACE(xml);
        const auto ms = parseMultistatus(xml);
        ASSERT_TRUE(ms);
        ASSERT_EQ(ms->responses.size(), 2u);
        const auto& cal = ms->responses[0];
        EXPECT_EQ(cal.href, "/u/cal/");
        EXPECT_TRUE(cal.isCollection);
        EXPECT_TRUE(cal.isCalendar);
        // The first listing offers VTODO and VEVENT, the second only VEVENT, and the third has no
        // component set at all. That last one must still count as supporting events.
        EXPECT_TRUE(cal.supportsEvents);
        // The &amp; entity in the first two and the CDATA section in the third must decode to the
        // same text.
        EXPECT_EQ(cal.displayName, "工作 & 家");
        // The ctag and etag keep their surrounding double quotes exactly as sent.
        EXPECT_EQ(cal.ctag, "\"c1\"");
        EXPECT_EQ(cal.syncToken, "http://x/sync/1");
        // Only props under a 200 propstat are taken. The collection's getetag sits under a 404
        // propstat, so its etag stays empty.
        EXPECT_EQ(cal.etag, "");  // its getetag came with 404
        EXPECT_EQ(ms->responses[1].etag, "\"e1\"");
        EXPECT_FALSE(ms->responses[1].isCalendar);
    }
}

// The z:getetag and z:calendar elements share local names with the DAV and CalDAV ones but live in
// urn:other, so they must be ignored.
TEST(DavXml, SameLocalNameInAnotherNamespaceIsNotTaken) {
    const auto ms = parseMultistatus(
        R"(<d:multistatus xmlns:d="DAV:" xmlns:z="urn:other"><d:response><d:href>/x/</d:href>
        <d:propstat><d:prop><z:getetag>"fake"</z:getetag><d:resourcetype><z:calendar/></d:resourcetype>
        </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>)");
    ASSERT_TRUE(ms);
    EXPECT_EQ(ms->responses.at(0).etag, "");
    EXPECT_FALSE(ms->responses.at(0).isCalendar);
}

// In a sync-collection answer the token sits directly under multistatus, not inside a response.
TEST(DavXml, SyncCollectionAnswer) {
    const auto ms = parseMultistatus(
        R"(<multistatus xmlns="DAV:"><response><href>/c/new.ics</href><propstat><prop>
        <getetag>"2"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>
        <response><href>/c/gone.ics</href><status>HTTP/1.1 404 Not Found</status></response>
        <sync-token>tok-9</sync-token></multistatus>)");
    ASSERT_TRUE(ms);
    EXPECT_EQ(ms->syncToken, "tok-9");
    ASSERT_EQ(ms->responses.size(), 2u);
    // The status field is 0 when the response has no status of its own, with status only inside
    // propstat. It is 404 when the response itself carries one.
    EXPECT_EQ(ms->responses[0].status, 0);
    EXPECT_EQ(ms->responses[1].status, 404);
}

// Unlike a listing with no set, a set that names only VTODO marks the collection as not supporting
// events.
TEST(DavXml, ComponentSetWithoutEventsIsMarked) {
    const auto ms = parseMultistatus(
        R"(<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:response>
        <d:href>/tasks/</d:href><d:propstat><d:prop><c:supported-calendar-component-set>
        <c:comp name="VTODO"/></c:supported-calendar-component-set></d:prop>
        <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>)");
    ASSERT_TRUE(ms);
    EXPECT_FALSE(ms->responses.at(0).supportsEvents);
}

TEST(DavXml, HostileOrBrokenDocumentsAreRefused) {
    // Each entity is ten copies of the one before, so d expands to only 10,000 characters. Refusal
    // therefore has to come from the entity declarations themselves, not from the expanded size.
    const std::string laughs =
        R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
        <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>
        <multistatus xmlns="DAV:"><response><href>&d;</href></response></multistatus>)";
    std::string deep;
    // 5000 nested elements under the root, so the reader must cap nesting depth below that.
    for (int i = 0; i < 5000; ++i) deep += "<a>";
    for (int i = 0; i < 5000; ++i) deep += "</a>";
    struct Case {
        const char* name;
        std::string xml;
    };
    // The "too large" case is kMaxXmlBytes of spaces plus the tags, just past the limit, so a body
    // over kMaxXmlBytes must be refused.
    const Case cases[] = {
        {"external entity",
         R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY x SYSTEM "file:///etc/passwd">]>
         <multistatus xmlns="DAV:"><response><href>&x;</href></response></multistatus>)"},
        {"remote DTD",
         R"(<!DOCTYPE multistatus SYSTEM "http://192.0.2.1/evil.dtd"><multistatus xmlns="DAV:"/>)"},
        {"lower-case doctype", R"(<!doctype m><multistatus xmlns="DAV:"/>)"},
        {"entity expansion", laughs},
        {"not closed", R"(<multistatus xmlns="DAV:"><response><href>/a</href>)"},
        {"wrong root", R"(<propfind xmlns="DAV:"/>)"},
        {"root without namespace", "<multistatus/>"},
        {"empty", ""},
        {"not xml", "HTTP/1.1 500 oops"},
        {"too large", "<multistatus xmlns=\"DAV:\">" + std::string(caldav::kMaxXmlBytes, ' ') +
                          "</multistatus>"},
        {"too deep", "<multistatus xmlns=\"DAV:\">" + deep + "</multistatus>"},
    };
    // Every case must give an empty result rather than a partly filled multistatus.
    for (const Case& c : cases) EXPECT_FALSE(parseMultistatus(c.xml)) << c.name;
}

TEST(DavXml, UserTextInABodyStaysText) {
    // The name carries a closing tag, a foreign element, an entity-like run, both quote kinds and
    // the control byte 0x01, which XML 1.0 text cannot hold.
    const std::string name = "a</d:displayname><x:evil/>&amp; \"'\x01";
    const std::string body = caldav::mkcalendarBody(name);
    // XML_PARSE_NONET stops any network fetch. A null document means the name broke the markup of
    // the body.
    xmlDocPtr doc = xmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, nullptr,
                                  XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr) << body;
    // The only displayname holds the whole name as text (the control byte dropped).
    xmlNodePtr n = xmlDocGetRootElement(doc);
    std::string found;
    // The walk goes to the first child, or to the next sibling when there is none, for at most
    // eight nodes. It compares the local name without prefix, so displayname must lie on that
    // path.
    for (int depth = 0; n && depth < 8; ++depth) {
        if (n->type == XML_ELEMENT_NODE &&
            std::string(reinterpret_cast<const char*>(n->name)) == "displayname") {
            // xmlNodeGetContent returns a new string of all text below the node, and the caller
            // frees it with xmlFree.
            xmlChar* t = xmlNodeGetContent(n);
            found = reinterpret_cast<const char*>(t);
            xmlFree(t);
            break;
        }
        n = n->children ? n->children : n->next;
    }
    xmlFreeDoc(doc);
    // Only the control byte is gone. The literal "&amp;" surviving as text shows that the body
    // escaped the ampersand.
    EXPECT_EQ(found, "a</d:displayname><x:evil/>&amp; \"'");
}

}  // namespace
