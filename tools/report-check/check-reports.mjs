// Checks the sample typing reports as a browser and a screen reader meet them:
//   - the Nu HTML Checker finds no error and no warning;
//   - axe-core, in headless Chromium, finds no violation, at 1280 and at 375 pixels wide;
//   - at 375 pixels nothing is wider than the screen;
//   - on screen the keyboard by time per press is folded away, and on paper it is printed.
// Usage: node check-reports.mjs REPORT_SAMPLES_TOOL
// Exit status 0: all good; 1: a check failed; 77: Chromium cannot run here (skipped).

import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { kSkipStatus, withBrowser, writeSamples } from './browser.mjs';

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

function validate(files) {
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
  for (const file of files) {
    const mine = messages.filter((m) => m.url === pathToFileURL(file).href);
    const problems = mine.filter((m) => m.type === 'error' || m.subType === 'warning');
    for (const m of problems) {
      console.log(`  ${path.basename(file)}:${m.lastLine ?? '?'}: ${m.type}: ${m.message}`);
    }
    check(problems.length === 0, `${path.basename(file)}: Nu HTML Checker: ${problems.length} errors and warnings`);
  }
  check(
    messages.every((m) => files.some((f) => m.url === pathToFileURL(f).href)),
    'Nu HTML Checker: every message belongs to a report',
  );
}

async function checkInBrowser(page, file) {
  const name = path.basename(file);
  for (const width of kWidths) {
    await page.setViewport({ width, height: 900 });
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    await page.addScriptTag({ content: axeSource });
    const violations = await page.evaluate(async () => {
      const results = await window.axe.run(document, { resultTypes: ['violations'] });
      return results.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.length} elements`);
    });
    for (const v of violations) {
      console.log(`  ${name} at ${width} px: ${v}`);
    }
    check(violations.length === 0, `${name} at ${width} px: axe-core: ${violations.length} violations`);
    const scrollWidth = await page.evaluate(() => document.documentElement.scrollWidth);
    check(scrollWidth <= width, `${name} at ${width} px: the page is ${scrollWidth} px wide`);
  }

  // Keyboards drawn, on screen and on paper.
  const shown = () =>
    page.evaluate(
      () => [...document.querySelectorAll("svg")].filter((svg) => svg.checkVisibility()).length,
    );
  const drawn = await page.evaluate(() => document.querySelectorAll('svg').length);
  if (drawn > 0) {
    check((await shown()) === 1, `${name}: on screen one keyboard shows and the other is folded away`);
    await page.emulateMediaType('print');
    check((await shown()) === 2, `${name}: on paper both keyboards are printed`);
    await page.emulateMediaType(null);
  }
  const repeated = await page.evaluate(
    () => [...document.querySelectorAll('thead')].every((t) => getComputedStyle(t).display === 'table-header-group'),
  );
  check(repeated, `${name}: the key table's header row repeats on every page`);
}

async function main() {
  const samplesTool = process.argv[2];
  if (!samplesTool) {
    console.error('usage: node check-reports.mjs REPORT_SAMPLES_TOOL');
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
        await checkInBrowser(page, file);
      }
    });
    if (run.skipped) {
      console.log(`SKIPPED the browser checks: ${run.skipped}`);
      process.exit(kSkipStatus);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  console.log(`${checks - failures.length} passed, ${failures.length} failed`);
  process.exit(failures.length === 0 ? 0 : 1);
}

await main();
