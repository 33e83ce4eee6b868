// Checks data/poems.tsv: every reading is well formed (one valid, correctly marked syllable per
// character) and every syllable where lumo-pinyin reads a line otherwise carries a "# why" comment.
//   node data/check-poems.mjs [path/to/lumo-pinyin] [path/to/poems.tsv]
// Prints each line that lumo-pinyin reads differently, the differing syllables marked, and a tally of
// the differences by character. Exits 1 on a malformed line or an unexplained difference.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const program = process.argv[2] ?? path.join(here, '../build/app/lumo-pinyin');
const table = process.argv[3] ?? path.join(here, 'poems.tsv');

// Every toneless syllable of standard Mandarin (ü written ü; erhua syllables are not used in verse).
const inventory = new Set(`a ai an ang ao
ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu
ca cai can cang cao ce cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chua chuai chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo
da dai dan dang dao de dei den deng di dia dian diao die ding diu dong dou du duan dui dun duo
e ei en eng er
fa fan fang fei fen feng fo fou fu
ga gai gan gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo
ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang hui hun huo
ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun
ka kai kan kang kao ke kei ken keng kong kou ku kua kuai kuan kuang kui kun kuo
la lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu lo long lou lu luan lun luo lü lüe
ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu
na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nou nu nuan nuo nü nüe
o ou
pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu
qi qia qian qiang qiao qie qin qing qiong qiu qu quan que qun
ran rang rao re ren reng ri rong rou ru rua ruan rui run ruo
sa sai san sang sao se sen seng sha shai shan shang shao she shei shen sheng shi shou shu shua shuai shuan shuang shui shun shuo si song sou su suan sui sun suo
ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo
wa wai wan wang wei wen weng wo wu
xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun
ya yan yang yao ye yi yin ying yo yong you yu yuan yue yun
za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo`.split(/\s+/));

const marked = { a: 'āáǎà', e: 'ēéěè', i: 'īíǐì', o: 'ōóǒò', u: 'ūúǔù', ü: 'ǖǘǚǜ' };
const unmark = {};
for (const [v, ms] of Object.entries(marked)) [...ms].forEach((m, i) => { unmark[m] = [v, i + 1]; });

// Splits a syllable into its toneless letters and tone (5 = neutral); null if it carries two marks.
function parse(syl) {
    let base = '', tone = 5;
    for (const ch of syl) {
        const u = unmark[ch];
        if (!u) { base += ch; continue; }
        if (tone !== 5) return null;
        base += u[0];
        tone = u[1];
    }
    return { base, tone };
}

// Where the mark belongs: on a or e; on the o of ou; otherwise on the last vowel.
function mark(base, tone) {
    if (tone === 5) return base;
    const at = /[ae]/.test(base) ? base.search(/[ae]/) : base.includes('ou') ? base.indexOf('o') : base.search(/[iouü][^iouü]*$/);
    const chars = [...base];
    chars[at] = marked[chars[at]][tone - 1];
    return chars.join('');
}

const rows = [];
const problems = [];
fs.readFileSync(table, 'utf8').split('\n').forEach((raw, i) => {
    if (!raw || raw.startsWith('#') || raw.startsWith('@')) return;
    const [text, reading, why, extra] = raw.split('\t');
    const where = `${path.basename(table)}:${i + 1}`;
    if (extra !== undefined || (why !== undefined && !why.startsWith('# '))) problems.push(`${where}: a third column must be "# why"`);
    if (!text || !reading) { problems.push(`${where}: line and reading wanted`); return; }
    const chars = [...text];
    const syllables = reading.split(' ');
    if (!/^\p{Script=Han}+$/u.test(text)) problems.push(`${where}: ${text}: only characters, no punctuation`);
    if (chars.length !== syllables.length) problems.push(`${where}: ${text}: ${chars.length} characters, ${syllables.length} syllables`);
    for (const s of syllables) {
        const p = parse(s);
        if (!p || !inventory.has(p.base)) problems.push(`${where}: ${text}: "${s}" is no Mandarin syllable`);
        else if (mark(p.base, p.tone) !== s) problems.push(`${where}: ${text}: "${s}" should be written "${mark(p.base, p.tone)}"`);
    }
    rows.push({ where, text, chars, syllables, why });
});

const out = execFileSync(program, { input: rows.map((r) => r.text).join('\n') + '\n' }).toString().split('\n');
const tally = new Map();
let differing = 0;
rows.forEach((r, k) => {
    const got = (out[k] ?? '').trim().split(' ');
    const marks = r.syllables.map((s, i) => (s === got[i] ? null : i)).filter((i) => i !== null);
    if (!marks.length) return;
    differing++;
    const shown = r.syllables.map((s, i) => (marks.includes(i) ? `[${got[i]} → ${s}]` : s)).join(' ');
    console.log(`${r.where}\t${r.text}\t${shown}${r.why ? '\t' + r.why : ''}`);
    if (!r.why) problems.push(`${r.where}: ${r.text}: differs from lumo-pinyin with no reason given`);
    for (const i of marks) {
        const key = `${r.chars[i]} ${got[i]} → ${r.syllables[i]}`;
        tally.set(key, (tally.get(key) ?? 0) + 1);
    }
});

console.log(`\n${rows.length} lines, ${differing} read otherwise by lumo-pinyin; differences by character:`);
for (const [key, n] of [...tally].sort((a, b) => b[1] - a[1] || a[0].localeCompare(b[0]))) console.log(`  ${key}  ×${n}`);
for (const p of problems) console.error(p);
if (problems.length) {
    console.error(`${problems.length} problem(s)`);
    process.exit(1);
}
