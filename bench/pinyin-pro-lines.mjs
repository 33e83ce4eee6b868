// The peer of lumo-pinyin for timing: reads UTF-8 lines from standard input and prints pinyin-pro's
// reading of each (default options: tone marks, syllables separated by one space), one line per line.
// pinyin-pro is a dev dependency in data/package.json; none of its code goes into Lumo.
//   node bench/pinyin-pro-lines.mjs < words.txt
import fs from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(new URL('../data/package.json', import.meta.url));
const { pinyin } = require('pinyin-pro');

const lines = fs.readFileSync(0, 'utf8').split('\n');
if (lines.length > 0 && lines[lines.length - 1] === '')
    lines.pop();
const out = lines.map((line) => pinyin(line.endsWith('\r') ? line.slice(0, -1) : line));
process.stdout.write(out.join('\n') + (out.length ? '\n' : ''));
