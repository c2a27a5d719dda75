#!/usr/bin/python3
"""Another CalDAV client on the same calendar, for the sync tests: python3-caldav saves,
reads and moves events, and python3-icalendar parses what the calendar holds.

    other_client.py CALENDAR_URL save FILE      -> prints the new event's URL
    other_client.py CALENDAR_URL show EVENT_URL -> the event as this client reads it
    other_client.py CALENDAR_URL move EVENT_URL YYYYMMDD
    other_client.py CALENDAR_URL parse-all      -> parses every event; fails on any error

The user and password come from CALDAV_USER and CALDAV_PASSWORD. Output is UTF-8 bytes.
"""
import datetime
import os
import sys

import caldav
import icalendar


def calendar(url):
    client = caldav.DAVClient(url, username=os.environ["CALDAV_USER"],
                              password=os.environ["CALDAV_PASSWORD"])
    return client.calendar(url=url)


def out(text):
    sys.stdout.buffer.write(text.encode("utf-8") if isinstance(text, str) else text)


def main(argv):
    cal = calendar(argv[1])
    command = argv[2]
    if command == "save":
        with open(argv[3], "rb") as f:
            event = cal.save_event(f.read().decode("utf-8"))
        out(str(event.url))
    elif command == "show":
        event = cal.event_by_url(argv[3])
        event.load()
        out(event.data)
    elif command == "move":
        event = cal.event_by_url(argv[3])
        event.load()
        day = datetime.datetime.strptime(argv[4], "%Y%m%d").date()
        ical = icalendar.Calendar.from_ical(event.data)
        for ev in ical.walk("VEVENT"):
            ev.pop("DTSTART")
            ev.add("DTSTART", day)
            if "DTEND" in ev:
                ev.pop("DTEND")
                ev.add("DTEND", day + datetime.timedelta(days=1))
            ev.pop("RRULE", None)
            ev.add("RRULE", {"FREQ": "YEARLY"})
        event.data = ical.to_ical().decode("utf-8")
        event.save()
    elif command == "parse-all":
        count = 0
        for event in cal.events():
            parsed = icalendar.Calendar.from_ical(event.data)
            for component in parsed.walk():
                # Events keep going past a bad property and list it here instead.
                if getattr(component, "errors", None):
                    raise SystemExit("%s: %s" % (component.name, component.errors))
                if component.name == "VEVENT":
                    component.decoded("DTSTART")
            count += 1
        out("parsed %d\n" % count)
    else:
        raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
