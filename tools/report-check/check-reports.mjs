// Checks the sample typing reports as a browser and a screen reader meet them:
//   - the Nu HTML Checker finds no error and no warning;
//   - axe-core, in headless Chromium, finds no violation, at 1280 and at 375 pixels wide;
//   - at 375 pixels nothing is wider than the screen;
//   - on screen the keyboard by time per press is folded away, and on paper it is printed;
//   - printed (to PDF, read back with pdftotext), a key table that runs onto another page
//     has its header row there too, and no page ends in a heading.
// And, so that a silent checker cannot pass them, that both checkers still find what was
// wrong with a report of the old markup (KNOWN_BAD).
// Usage: node check-reports.mjs REPORT_SAMPLES_TOOL KNOWN_BAD
// Exit status 0: all good; 1: a check failed; 77: Chromium cannot run here (skipped).

import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
for (const name of ['axe-core', 'puppeteer-core', 'vnu-jar']) {
  if (!existsSync(path.join(here, 'node_modules', name))) {
    console.error(`check-reports: ${name} is not installed; run tools/install-deps.sh test`);
    process.exit(1);
  }
}
const { kSkipStatus, withBrowser, writeSamples } = await import('./browser.mjs');
const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const vnuJar = require('vnu-jar');

const kWidths = [1280, 375];
const failures = [];
let checks = 0;

function check(ok, what) {
  checks += 1;
  if (!ok) {
    failures.push(what);
    console.log(`FAIL ${what}`);
  }
}

// The Nu HTML Checker's errors and warnings, by file.
function nuProblems(files) {
  let output;
  try {
    output = execFileSync('java', ['-jar', vnuJar, '--format', 'json', '--stdout', ...files], {
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'inherit'],
    });
  } catch (error) {
    // The checker exits 1 when it finds errors; its report is still on standard output.
    if (typeof error.stdout !== 'string' || error.stdout === '') {
      throw error;
    }
    output = error.stdout;
  }
  const { messages } = JSON.parse(output);
  // The checker names a file "file:/path"; a message about no file (a file it could not
  // read, say) is a problem of every file.
  const about = (m, file) => m.url === undefined || fileURLToPath(new URL(m.url)) === path.resolve(file);
  return files.map((file) =>
    messages.filter((m) => about(m, file) && (m.type === 'error' || m.type === 'non-document-error' || m.subType === 'warning')),
  );
}

function validate(files) {
  nuProblems(files).forEach((problems, i) => {
    const name = path.basename(files[i]);
    for (const m of problems) {
      console.log(`  ${name}:${m.lastLine ?? '?'}: ${m.type}: ${m.message}`);
    }
    check(problems.length === 0, `${name}: Nu HTML Checker: ${problems.length} errors and warnings`);
  });
}

async function axeViolations(page) {
  await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => {
    const results = await window.axe.run(document, { resultTypes: ['violations'] });
    return results.violations.map((v) => ({ id: v.id, text: `${v.id} (${v.impact}): ${v.nodes.length} elements` }));
  });
}

// The text of each printed page, as pdftotext lays it out.
async function printedPages(page, folder, name, format) {
  const pdf = path.join(folder, `${name}.${format}.pdf`);
  writeFileSync(pdf, await page.pdf({ format, printBackground: false }));
  const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
  return text.split('\f').filter((p) => p.trim() !== '');
}

async function checkPrint(page, folder, file, format) {
  const name = `${path.basename(file)} on ${format}`;
  const pages = await printedPages(page, folder, path.basename(file), format);
  const { headings, header, rows } = await page.evaluate(() => ({
    headings: [...document.querySelectorAll('h1, h2, h3')].map((h) => h.textContent.trim()),
    header: [...document.querySelectorAll('.keys thead th')].map((th) => th.textContent.trim()),
    rows: [...document.querySelectorAll('.keys tbody tr')].map((tr) =>
      [...tr.children].slice(0, 4).map((cell) => cell.textContent.trim()),
    ),
  }));
  const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const rowPattern = (cells) => new RegExp(`^\\s*${cells.map(escape).join('\\s+')}(\\s|$)`, 'm');
  const pagesWithRows = new Set();
  for (const row of rows) {
    const at = pages.findIndex((p) => rowPattern(row).test(p));
    check(at >= 0, `${name} printed: the row of ${row[0]} is on paper`);
    pagesWithRows.add(at);
  }
  // The header's first words, as they start the header line: its cells wrap in print.
  const headerStart = rowPattern(header.slice(0, 3));
  for (const at of pagesWithRows) {
    check(headerStart.test(pages[at]), `${name} printed: page ${at + 1} has the key table's header row`);
  }
  pages.forEach((text, at) => {
    const lines = text.split('\n').map((l) => l.trim()).filter((l) => l !== '');
    const last = lines[lines.length - 1];
    check(at === pages.length - 1 || !headings.includes(last), `${name} printed: page ${at + 1} does not end in the heading "${last}"`);
  });
  return pages.length;
}

async function checkInBrowser(page, file, folder) {
  const name = path.basename(file);
  for (const width of kWidths) {
    await page.setViewport({ width, height: 900 });
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    const violations = await axeViolations(page);
    for (const v of violations) {
      console.log(`  ${name} at ${width} px: ${v.text}`);
    }
    check(violations.length === 0, `${name} at ${width} px: axe-core: ${violations.length} violations`);
    const scrollWidth = await page.evaluate(() => document.documentElement.scrollWidth);
    check(scrollWidth <= width, `${name} at ${width} px: the page is ${scrollWidth} px wide`);
  }

  // Keyboards drawn, on screen and on paper.
  const shown = () =>
    page.evaluate(() => [...document.querySelectorAll('svg')].filter((svg) => svg.checkVisibility()).length);
  const drawn = await page.evaluate(() => document.querySelectorAll('svg').length);
  if (drawn > 0) {
    check((await shown()) === 1, `${name}: on screen one keyboard shows and the other is folded away`);
    await page.emulateMediaType('print');
    check((await shown()) === 2, `${name}: on paper both keyboards are printed`);
    await page.emulateMediaType(null);
  }
  // Two paper sizes, so that the page breaks fall in more places.
  for (const format of ['A4', 'Letter']) {
    const pages = await checkPrint(page, folder, file, format);
    console.log(`  ${name}: ${pages} pages on ${format}`);
  }
}

// The old markup, which both checkers must still find fault with.
async function checkKnownBad(page, file) {
  const [problems] = nuProblems([file]);
  check(problems.length > 0, 'the Nu HTML Checker finds fault with the old markup');
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  const ids = (await axeViolations(page)).map((v) => v.id);
  check(ids.includes('html-has-lang'), `axe-core finds fault with the old markup (${ids.join(', ')})`);
}

async function main() {
  const [samplesTool, knownBad] = process.argv.slice(2);
  if (!samplesTool || !knownBad) {
    console.error('usage: node check-reports.mjs REPORT_SAMPLES_TOOL KNOWN_BAD');
    process.exit(2);
  }
  const folder = writeSamples(samplesTool);
  try {
    const files = readdirSync(folder)
      .filter((f) => f.endsWith('.html'))
      .sort()
      .map((f) => path.join(folder, f));
    check(files.length === 3, `three sample reports written (${files.length})`);
    validate(files);
    const run = await withBrowser(async (browser) => {
      const page = await browser.newPage();
      for (const file of files) {
        await checkInBrowser(page, file, folder);
      }
      await checkKnownBad(page, knownBad);
    });
    if (run.skipped) {
      console.log(`SKIPPED the browser checks: ${run.skipped}`);
      // What was checked without the browser still counts.
      process.exit(failures.length === 0 ? kSkipStatus : 1);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  console.log(`${checks - failures.length} passed, ${failures.length} failed`);
  process.exit(failures.length === 0 ? 0 : 1);
}

await main();
