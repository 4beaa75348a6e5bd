// Takes the README's pictures of a typing report (the sample with accented errors):
//   report-1280.png          at 1280 pixels wide, the whole page
//   report-375.png           at 375 pixels wide, as on a phone, the whole page
//   report-print-page1.png   page 1 of its print (Chromium's --print-to-pdf, then pdftoppm)
// Usage: node screenshots.mjs REPORT_SAMPLES_TOOL OUTPUT_FOLDER

import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromiumFlags, chromiumPath, withBrowser, writeSamples } from './browser.mjs';

const kSample = 'accented.html';

const [samplesTool, out] = process.argv.slice(2);
if (!samplesTool || !out) {
  console.error('usage: node screenshots.mjs REPORT_SAMPLES_TOOL OUTPUT_FOLDER');
  process.exit(2);
}
const folder = writeSamples(samplesTool);
const report = pathToFileURL(path.join(folder, kSample)).href;
try {
  const run = await withBrowser(async (browser) => {
    const page = await browser.newPage();
    for (const width of [1280, 375]) {
      await page.setViewport({ width, height: 800 });
      await page.goto(report, { waitUntil: 'load' });
      const file = path.join(out, `report-${width}.png`);
      await page.screenshot({ path: file, fullPage: true });
      console.log(`wrote ${file}`);
    }
  });
  if (run.skipped) {
    console.error(`screenshots.mjs: ${run.skipped}`);
    process.exit(1);
  }

  // The print as a user gets it from the browser itself, without puppeteer in between.
  const profile = mkdtempSync(path.join(tmpdir(), 'pellimore-chromium-'));
  const pdf = path.join(folder, 'report.pdf');
  execFileSync(chromiumPath(), [...chromiumFlags(profile), '--no-pdf-header-footer', `--print-to-pdf=${pdf}`, report], {
    stdio: ['ignore', 'ignore', 'ignore'],
  });
  rmSync(profile, { recursive: true, force: true });
  execFileSync('pdftoppm', ['-f', '1', '-l', '1', '-r', '96', '-png', '-singlefile', pdf, path.join(folder, 'page')]);
  const file = path.join(out, 'report-print-page1.png');
  copyFileSync(path.join(folder, "page.png"), file);
  console.log(`wrote ${file}`);
  if (process.env.PELLIMORE_KEEP_PDF) {
    copyFileSync(pdf, process.env.PELLIMORE_KEEP_PDF);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
