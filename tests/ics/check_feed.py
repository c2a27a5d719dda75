#!/usr/bin/python3
"""Reads qorvel-cal's iCalendar output with python-icalendar (Debian python3-icalendar) and
checks that it holds the events we meant, in a form other calendars accept.

usage: check_feed.py QORVEL_CAL
"""
import datetime
import subprocess
import sys

import icalendar

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


def feed(*args):
    raw = subprocess.run([sys.argv[1], "ics", *args], capture_output=True, check=True).stdout
    return raw, icalendar.Calendar.from_ical(raw)


def events(cal):
    return [c for c in cal.walk("VEVENT")]


def by_summary(cal, summary):
    return [e for e in events(cal) if str(e.get("SUMMARY")) == summary]


def day(e):
    return e.decoded("DTSTART")


def main():
    raw, cal = feed("2025", "2026", "--lunar-days")

    # Lines: CRLF only, at most 75 octets, folded lines start with one space.
    check(b"\n" not in raw.replace(b"\r\n", b""), "a bare LF or CR in the file")
    for line in raw.split(b"\r\n"):
        check(len(line) <= 75, f"line longer than 75 octets: {line[:40]!r}")
    check(raw.endswith(b"END:VCALENDAR\r\n"), "the file does not end with END:VCALENDAR")

    evs = events(cal)
    uids = [str(e["UID"]) for e in evs]
    check(len(uids) == len(set(uids)), "UIDs repeat")
    for e in evs:
        check("DTSTAMP" in e and "DTSTART" in e, f"{e.get('UID')} lacks DTSTAMP or DTSTART")

    # 24 terms a year, at their instants in UTC (立春 2025 is 2025-02-03 22:10:07 UTC+8).
    terms = [e for e in evs if str(e.get("CATEGORIES").to_ical(), "utf-8") == "节气"]
    check(len(terms) == 48, f"{len(terms)} solar terms in two years")
    lichun = [e for e in by_summary(cal, "立春") if day(e).year == 2025]
    check(len(lichun) == 1 and day(lichun[0]) ==
          datetime.datetime(2025, 2, 3, 14, 10, 7, tzinfo=datetime.timezone.utc),
          "立春 2025 is not 2025-02-03 14:10:07 UTC")

    # All-day festivals, rest days and lunar dates.
    expected = [
        ("国庆节 国际音乐日 国际老人节", datetime.date(2025, 10, 1)),
        ("国庆节 放假", datetime.date(2025, 10, 1)),
        ("中秋节 放假", datetime.date(2025, 10, 6)),
        ("国庆节 调休上班", datetime.date(2025, 9, 28)),
        ("春节 放假", datetime.date(2026, 2, 17)),
        ("中秋节", datetime.date(2025, 10, 6)),
        ("八月十五", datetime.date(2025, 10, 6)),
        ("闰六月初一", datetime.date(2025, 7, 25)),
    ]
    for summary, date in expected:
        hits = [e for e in by_summary(cal, summary) if day(e) == date]
        check(len(hits) == 1, f"no single '{summary}' on {date}")
        for e in hits:
            check(e.decoded("DTEND") == date + datetime.timedelta(days=1),
                  f"'{summary}' does not last the one day")
    lunar_days = [e for e in evs if str(e.get("CATEGORIES").to_ical(), "utf-8") == "农历"]
    check(len(lunar_days) == 365 * 2, f"{len(lunar_days)} lunar-date events in 2025-2026")

    # Without holidays and lunar days: none of those; the UIDs of the rest stay the same.
    _, plain = feed("2025", "2026", "--no-holidays")
    cats = {str(e.get("CATEGORIES").to_ical(), "utf-8") for e in events(plain)}
    check(cats == {"节日", "传统节日", "节气"}, f"categories without options: {cats}")
    plain_uids = {str(e["UID"]) for e in events(plain)}
    check(plain_uids <= set(uids), "UIDs differ between runs")

    # Escaping: a festival text with a comma or semicolon would read back unchanged; every
    # SUMMARY reads back as plain text without a backslash.
    for e in evs:
        check("\\" not in str(e["SUMMARY"]), f"escape left in {e['SUMMARY']}")

    for f in failures[:20]:
        print("FAIL:", f)
    print(f"{len(evs)} events read, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
