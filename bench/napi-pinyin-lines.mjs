// The second peer of lumo-pinyin for timing: reads UTF-8 lines from standard input and prints
// @napi-rs/pinyin's reading of each (tone marks, its phrase segmentation on, so that words read as words;
// syllables separated by one space), one line per line. A dev dependency of bench/peers/package.json,
// which the comparison script installs; none of its code goes into Lumo.
//   node bench/napi-pinyin-lines.mjs < words.txt
import fs from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(new URL('peers/package.json', import.meta.url));
const { pinyinString, PINYIN_STYLE } = require('@napi-rs/pinyin');

const options = { style: PINYIN_STYLE?.WithTone ?? 1, segment: true, segmenter: 'phrase', separator: ' ' };
const lines = fs.readFileSync(0, 'utf8').split('\n');
if (lines.length > 0 && lines[lines.length - 1] === '')
    lines.pop();
const out = lines.map((line) => pinyinString(line.endsWith('\r') ? line.slice(0, -1) : line, options));
process.stdout.write(out.join('\n') + (out.length ? '\n' : ''));
