// Turns the pinned hanzi-writer-data package (stroke outlines and medians from Make Me a Hanzi, drawn from
// Arphic's PL fonts) into one text file, data/strokes.tsv, that the build (tools/lumo-strokes-gen) turns
// into the table embedded in lumo_strokes. Format (docs/strokes.md):
//
//   one line per character, sorted by code point:  character <TAB> stroke <TAB> stroke ...
//   stroke:   outline "|" median
//   outline:  M x y, then L x y / Q x1 y1 x y / C x1 y1 x2 y2 x y, then Z (one closed outline per stroke)
//   median:   x y x y ... (the points of the line through the stroke, in writing order)
//
// Coordinates are integers in a 1024-unit box with y growing downwards: the package's y grows upwards
// from a baseline 900 units below the top (hanzi-writer draws it with translate(0, 900) scale(1, -1)), so
// y here is 900 - y there. Every point (x, y) of a line, outlines and medians in order, is written as
// its difference from the point before it on that line (the first one from 0 0): the numbers stay small
// and the compressed file is about 40% smaller than with absolute coordinates. A handful of the
// package's coordinates have decimals; they are rounded to the nearest integer.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = process.argv[2] ?? path.join(here, 'strokes.tsv');
const source = path.join(here, 'node_modules', 'hanzi-writer-data');

const argumentCount = { M: 2, L: 2, Q: 4, C: 6, Z: 0 };
const baseline = 900;

function fail(character, message) {
    console.error(`extract-strokes: ${character}: ${message}`);
    process.exit(1);
}

// The outline as commands with absolute points in the y-down box.
function parseOutline(character, text) {
    const tokens = text.trim().split(/\s+/);
    const commands = [];
    for (let i = 0; i < tokens.length;) {
        const kind = tokens[i++];
        if (!(kind in argumentCount))
            fail(character, `unknown path command ${kind}`);
        const points = [];
        for (let k = 0; k < argumentCount[kind]; k += 2, i += 2) {
            const x = Number(tokens[i]);
            const y = Number(tokens[i + 1]);
            if (!Number.isFinite(x) || !Number.isFinite(y))
                fail(character, `bad coordinates after ${kind}`);
            points.push([Math.round(x), baseline - Math.round(y)]);
        }
        commands.push([kind, points]);
    }
    // The table keeps one closed outline per stroke; anything else would need a richer format.
    const kinds = commands.map(([kind]) => kind);
    if (kinds.length < 3 || kinds[0] !== 'M' || kinds.at(-1) !== 'Z' ||
        kinds.slice(1, -1).some((kind) => kind === 'M' || kind === 'Z'))
        fail(character, 'a stroke outline is not one closed path M ... Z');
    return commands;
}

const files = fs.readdirSync(source).filter((f) => f.endsWith('.json') && f !== 'package.json');
const characters = files.map((f) => f.slice(0, -'.json'.length))
    .filter((c) => [...c].length === 1)
    .sort((a, b) => a.codePointAt(0) - b.codePointAt(0));
if (characters.length !== files.length)
    throw new Error('extract-strokes: a data file is not named after one character');

const lines = [];
let strokeCount = 0;
for (const character of characters) {
    const data = JSON.parse(fs.readFileSync(path.join(source, `${character}.json`), 'utf8'));
    if (!Array.isArray(data.strokes) || data.strokes.length === 0 || data.strokes.length !== data.medians?.length)
        fail(character, 'strokes and medians do not match');
    let previous = [0, 0];
    const delta = ([x, y]) => {
        const text = `${x - previous[0]} ${y - previous[1]}`;
        previous = [x, y];
        return text;
    };
    const strokes = data.strokes.map((outline, i) => {
        const pathText = parseOutline(character, outline)
            .map(([kind, points]) => [kind, ...points.map(delta)].join(' ')).join(' ');
        const median = data.medians[i];
        if (!Array.isArray(median) || median.length === 0)
            fail(character, `stroke ${i + 1} has no median`);
        const medianText = median.map(([x, y]) => delta([Math.round(x), baseline - Math.round(y)])).join(' ');
        return `${pathText}|${medianText}`;
    });
    strokeCount += strokes.length;
    lines.push(`${character}\t${strokes.join('\t')}`);
}

fs.writeFileSync(out, lines.join('\n') + '\n');
console.log(`extract-strokes: ${characters.length} characters, ${strokeCount} strokes -> ${out}`);
