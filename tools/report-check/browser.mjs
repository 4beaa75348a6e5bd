// Starts the system's Chromium, headless, on a profile of its own that is removed after,
// for the report checks and screenshots. Nothing here reaches the network: the browser is
// told not to, and it opens only local files.

import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// Where a machine cannot run Chromium the checks are skipped, never passed: CTest reads
// this exit status as a skip.
export const kSkipStatus = 77;

const kCandidates = ['/usr/bin/chromium', '/usr/bin/chromium-browser'];

// The system's Chromium, or the one PELLIMORE_CHROMIUM names.
export function chromiumPath() {
  if (process.env.PELLIMORE_CHROMIUM) {
    return process.env.PELLIMORE_CHROMIUM;
  }
  return kCandidates.find((candidate) => existsSync(candidate)) ?? null;
}

export function chromiumFlags(profile) {
  const flags = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--hide-scrollbars',
    `--user-data-dir=${profile}`,
  ];
  // Chromium refuses to start its sandbox as root; as any other user it keeps it.
  if (process.getuid && process.getuid() === 0) {
    flags.push('--no-sandbox');
  }
  return flags;
}

// Runs `work(browser)` in a fresh browser: { result } with what it gave, or { skipped }
// with the reason when Chromium is not there or does not start.
export async function withBrowser(work) {
  const executablePath = chromiumPath();
  if (executablePath === null) {
    return { skipped: 'Chromium is not installed (tools/install-deps.sh test installs it)' };
  }
  const profile = mkdtempSync(path.join(tmpdir(), 'pellimore-chromium-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath,
      ignoreDefaultArgs: true,
      args: chromiumFlags(profile),
      pipe: true,
      timeout: 60000,
    });
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    return { skipped: `Chromium did not start here: ${error.message.split('\n')[0]}` };
  }
  try {
    return { result: await work(browser) };
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// Writes the sample reports with the program's own report writer into a new folder.
export function writeSamples(samplesTool) {
  const folder = mkdtempSync(path.join(tmpdir(), 'pellimore-reports-'));
  execFileSync(samplesTool, [folder], { stdio: 'inherit' });
  return folder;
}
