// Scores pinyin-pro (devDependency, default options) on an accuracy list, for comparison with
// bench/pinyin_accuracy. Only its output is used; none of its code goes into Lumo.
//   node data/compare-pinyin-pro.mjs bench/pinyin-accuracy.tsv
import fs from 'node:fs';
import { pinyin } from 'pinyin-pro';

const tally = new Map();
const count = (cat, want, got) => {
    const t = tally.get(cat) ?? { items: 0, right: 0, syl: 0, sylRight: 0 };
    const w = want.split(' '), g = got.split(' ');
    t.items++; t.right += want === got ? 1 : 0; t.syl += w.length;
    w.forEach((s, i) => { if (g[i] === s) t.sylRight++; });
    tally.set(cat, t);
};
for (const line of fs.readFileSync(process.argv[2], 'utf8').split('\n')) {
    if (!line || line.startsWith('#')) continue;
    const [word, want, cat = '-'] = line.split('\t');
    const got = pinyin(word);
    count(cat, want, got); count('all', want, got);
    if (got !== want) console.log(`wrong  ${word}\texpected ${want}\tgot ${got}`);
}
const pct = (a, b) => (b ? (100 * a / b).toFixed(2) : '0.00');
for (const [cat, t] of [...tally].sort((a, b) => (a[0] === 'all') - (b[0] === 'all') || a[0].localeCompare(b[0])))
    console.log(`${cat.padEnd(12)} items ${t.right}/${t.items} = ${pct(t.right, t.items)}%   syllables ${t.sylRight}/${t.syl} = ${pct(t.sylRight, t.syl)}%`);
