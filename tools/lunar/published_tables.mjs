// Extracts the facts of lunar years 1899-1929 (new year day, leap month, month lengths) from
// three published conversion tables shipped as npm packages, for the generator's cross-check.
// Only facts are taken; the packages are unpacked outside the tree:
//   node tools/lunar/published_tables.mjs DIR > tools/lunar/published_1899_1929.txt
// where DIR holds solarlunar-3.1.0/, lunar-calendar-0.1.4/ and lunar-javascript-1.7.7/ (each
// with the package/ folder npm pack unpacks).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const dir = process.argv[2];
if (!dir) {
    console.error('usage: node published_tables.mjs DIR');
    process.exit(2);
}
const first = 1899, last = 1929;
const require = createRequire(import.meta.url);

// Days since 1970-01-01 of a Gregorian date.
const dayOf = (y, m, d) => Math.round(Date.UTC(y, m - 1, d) / 86400000);
const ymd = (n) => {
    const t = new Date(n * 86400000);
    return `${t.getUTCFullYear()}-${String(t.getUTCMonth() + 1).padStart(2, '0')}-${String(t.getUTCDate()).padStart(2, '0')}`;
};

// A year's facts as one line: source year NEWYEAR leap LENGTHS (leap month after its namesake).
const line = (source, year, newYear, leap, lengths) =>
    `${source} ${year} ${ymd(newYear)} ${leap} ${lengths.join(',')}`;

// 1. The widely copied 1900-2100 table: bits 4-15 months 1-12 (bit 15 = month 1, set = 30 days),
//    bits 0-3 the leap month, bit 16 its length; lunar 1900-01-01 is 1900-01-31.
function solarlunar() {
    const text = readFileSync(path.join(dir, 'solarlunar-3.1.0/package/dist/solarlunar.esm.js'), 'utf8');
    const body = text.match(/lunarInfo\s*=\s*\[([^\]]*)\]/)[1];
    const info = body.replace(/\/\/[^\n]*/g, '').split(',').map((s) => s.trim()).filter(Boolean).map(Number);
    const out = [];
    let newYear = dayOf(1900, 1, 31);
    for (let y = 1900; y <= last; y++) {
        const v = info[y - 1900];
        const leap = v & 0xf;
        const lengths = [];
        for (let m = 1; m <= 12; m++) {
            lengths.push(v & (0x10000 >> m) ? 30 : 29);
            if (m === leap) lengths.push(v & 0x10000 ? 30 : 29);
        }
        out.push(line('solarlunar-3.1.0', y, newYear, leap, lengths));
        newYear += lengths.reduce((a, b) => a + b, 0);
    }
    return out;
}

// 2. A 1890-2100 table of [leap month, new year month, new year day, month bits] (bit 15 = the
//    first month of the year, the leap month in its place after its namesake).
function lunarCalendar() {
    const text = readFileSync(path.join(dir, 'lunar-calendar-0.1.4/package/lib/LunarCalendar.js'), 'utf8');
    const info = JSON.parse(text.match(/var lunarInfo = (\[\[.*?\]\]);/)[1]);
    const out = [];
    for (let y = first; y <= last; y++) {
        const [leap, nyMonth, nyDay, bits] = info[y - 1890];
        const lengths = [];
        for (let i = 0; i < (leap ? 13 : 12); i++) lengths.push(bits & (0x8000 >> i) ? 30 : 29);
        out.push(line('lunar-calendar-0.1.4', y, dayOf(y, nyMonth, nyDay), leap, lengths));
    }
    return out;
}

// 3. A library that reckons each month from its own new moons and a historical corrections
//    table; its months are read through its public interface.
function lunarJavascript() {
    const { LunarYear, Solar } = require(path.join(dir, 'lunar-javascript-1.7.7/package/index.js'));
    const out = [];
    for (let y = first; y <= last; y++) {
        const months = LunarYear.fromYear(y).getMonthsInYear();
        const lengths = months.map((m) => m.getDayCount());
        const leapMonth = months.find((m) => m.isLeap());
        const s = Solar.fromJulianDay(months[0].getFirstJulianDay());
        out.push(line('lunar-javascript-1.7.7', y, dayOf(s.getYear(), s.getMonth(), s.getDay()),
                      leapMonth ? Math.abs(leapMonth.getMonth()) : 0, lengths));
    }
    return out;
}

console.log('# Lunar years as published: source year new-year-day leap-month month-lengths');
console.log('# (the leap month follows its namesake). Written by tools/lunar/published_tables.mjs.');
for (const l of [...solarlunar(), ...lunarCalendar(), ...lunarJavascript()]) console.log(l);
