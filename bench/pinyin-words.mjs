// Prints 200,000 dictionary words of 2-4 characters, one a line, for timing lumo-pinyin against
// pinyin-pro on the same input. The words come from @pinyin-pro/data's complete.json (pinned in
// data/package.json; run `(cd data && npm ci --ignore-scripts)` first) and are drawn with a fixed seed
// in no particular order, so every run makes the same file.
//   node bench/pinyin-words.mjs [COUNT] > words.txt
import fs from 'node:fs';
const count = Number(process.argv[2] ?? 200000);
const file = new URL('../data/node_modules/@pinyin-pro/data/json/complete.json', import.meta.url);
const words = Object.keys(JSON.parse(fs.readFileSync(file, 'utf8'))).filter((w) => {
    const n = [...w].length;
    return n >= 2 && n <= 4;
});
if (!(count > 0 && count <= words.length)) {
    console.error(`COUNT must be 1 to ${words.length}`);
    process.exit(2);
}

// mulberry32: a small generator whose sequence is the same on every node.
let seed = 20261213;
const next = () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
};
// The first COUNT places of a Fisher-Yates shuffle: COUNT distinct words in random order.
for (let i = 0; i < count; ++i) {
    const j = i + Math.floor(next() * (words.length - i));
    [words[i], words[j]] = [words[j], words[i]];
}
process.stdout.write(words.slice(0, count).join('\n') + '\n');
