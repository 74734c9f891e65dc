// What the page's tests share: the page served from web/dist on this machine, Debian's Chromium
// (the one on PATH) driven by playwright-core with a profile of its own, removed at the end, and
// helpers that read the page's canvas and state.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const dist = process.env.VOK_WEB_DIST || join(here, '../../web/dist');

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium)');
}

// A fresh browser on the served page; close() ends both and removes the profile.
export async function openPage({ width = 800, height = 600 } = {}) {
  const { server, url } = await serve(dist);
  const profile = mkdtempSync(join(tmpdir(), 'vok-chromium-'));
  // Also when the test's process ends without closing (a failed hook, a deadline).
  process.once('exit', () => rmSync(profile, { recursive: true, force: true }));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(),
      headless: true,
      viewport: { width, height },
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync'],
      timeout: 60000,
    });
  } catch (e) {
    server.close();
    rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  return {
    page,
    url,
    errors,
    async close() {
      await context.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Waits until fn (run in the page with arg) gives a truthy value; its value, or a failure after
// the deadline naming what was waited for.
export async function until(page, what, fn, arg, timeout = 15000) {
  try {
    const handle = await page.waitForFunction(fn, arg, { timeout, polling: 50 });
    return await handle.jsonValue();
  } catch (e) {
    throw new Error(`waited ${timeout} ms for ${what}: ${e.message.split('\n')[0]}`);
  }
}

export const visibleWindows = () => window.vokStats.windows.filter((w) => w.visible).length;

// The run's end, and its exit code as the page shows it.
export async function exitCode(page, timeout = 15000) {
  await until(page, 'the run to end', () => /exit code/.test(document.getElementById('status').textContent), null, timeout);
  const text = await page.textContent('#status');
  return Number(/exit code (-?\d+)/.exec(text)[1]);
}

// Frames the program shows after what it was given: input is taken before the timers' frames.
export async function framesPass(page, count) {
  const puts = await page.evaluate(() => window.vokStats.puts);
  await until(page, `${count} more frames`, ([n, c]) => window.vokStats.puts >= n + c, [puts, count]);
}

export async function running(page) {
  return page.evaluate(() => document.getElementById('start').disabled);
}

// Keeps the canvas's pixels under a name, to compare with later.
export function snapshot(page, name) {
  return page.evaluate((n) => {
    const c = document.getElementById('screen');
    window.__snaps = window.__snaps || {};
    window.__snaps[n] = c.getContext('2d').getImageData(0, 0, c.width, c.height);
  }, name);
}

// How the canvas changed since a snapshot: pixels turned black, turned to the blade's greys, and
// left as they were.
export function changes(page, name) {
  return page.evaluate((n) => {
    const before = window.__snaps[n].data;
    const c = document.getElementById('screen');
    const now = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const out = { black: 0, grey: 0, same: 0, total: now.length / 4, width: c.width, height: c.height };
    for (let i = 0; i < now.length; i += 4) {
      const [r, g, b] = [now[i], now[i + 1], now[i + 2]];
      if (r === before[i] && g === before[i + 1] && b === before[i + 2]) {
        ++out.same;
      } else if (r === 0 && g === 0 && b === 0) {
        ++out.black;
      } else if (r === g && g === b && r >= 0x60 && r <= 0xe0) {
        ++out.grey;
      }
    }
    return out;
  }, name);
}

// The box around the pixels that differ from a snapshot.
export function differenceBox(page, name) {
  return page.evaluate((n) => {
    const before = window.__snaps[n];
    const c = document.getElementById('screen');
    const now = c.getContext('2d').getImageData(0, 0, c.width, c.height);
    if (now.width !== before.width || now.height !== before.height) return null;
    let [left, top, right, bottom] = [now.width, now.height, 0, 0];
    for (let y = 0; y < now.height; ++y) {
      for (let x = 0; x < now.width; ++x) {
        const i = (y * now.width + x) * 4;
        if (now.data[i] === before.data[i] && now.data[i + 1] === before.data[i + 1] &&
            now.data[i + 2] === before.data[i + 2]) continue;
        left = Math.min(left, x), top = Math.min(top, y);
        right = Math.max(right, x + 1), bottom = Math.max(bottom, y + 1);
      }
    }
    return { width: Math.max(0, right - left), height: Math.max(0, bottom - top) };
  }, name);
}

export async function pixel(page, x, y) {
  return page.evaluate(([px, py]) => Array.from(
    document.getElementById('screen').getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3)), [x, y]);
}

// A screenshot for the documentation, when VOK_WEB_SCREENSHOTS names a folder for them.
export async function screenshot(page, name) {
  const folder = process.env.VOK_WEB_SCREENSHOTS;
  if (!folder) return;
  mkdirSync(folder, { recursive: true });
  await page.screenshot({ path: join(folder, name) });
}

export const settingsFile = (page) => page.evaluate(() => localStorage.getItem('vok/control.ini'));
