// Measures the page: the wasm's size (raw and compressed), the time from the page's load to the
// saver's first frame, and Chromium's own CPU (all its processes) per wall second while the
// blade cuts for 30 s. Not a test: node tests/web/measure.mjs [SCREENSHOT.png] after
// scripts/web.sh.
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync, brotliCompressSync } from 'node:zlib';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumPath, dist } from './harness.mjs';
import { serve } from '../../web/serve.mjs';

const kSeconds = 30;
const wasm = readFileSync(join(dist, 'vok.wasm'));
const js = readFileSync(join(dist, 'vok.js'));
console.log(`vok.wasm ${wasm.length} bytes, ${gzipSync(wasm, { level: 9 }).length} gzip, ` +
            `${brotliCompressSync(wasm).length} brotli; vok.js ${js.length} bytes`);

// The CPU time (s) of the processes below root (not root itself), from /proc.
function treeCpu(root) {
  const parents = new Map();
  const times = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      times.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  let ticks = 0;
  for (const [pid, t] of times) {
    for (let p = parents.get(pid) ?? 0; p > 1; p = parents.get(p) ?? 0) {
      if (p === root) {
        ticks += t;
        break;
      }
    }
  }
  return ticks / 100;  // USER_HZ
}

const { server, url } = await serve(dist);
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  await page.addInitScript(() => document.addEventListener(
    'mousedown', () => (window.__pressed = performance.now()), { capture: true, once: true }));
  await page.goto(url, { waitUntil: 'commit' });
  await page.click('#start');
  await page.waitForFunction(() => window.vokStats.firstFrame !== null, null, { polling: 10 });
  const [first, pressed] = await page.evaluate(() => [window.vokStats.firstFrame, window.__pressed]);
  console.log(`first frame ${first.toFixed(0)} ms after the page's navigation started ` +
              `(${(first - pressed).toFixed(0)} ms after Start was pressed)`);

  // Chromium runs as this process's child, its helpers below it.
  const pid = process.pid;
  const before = treeCpu(pid);
  const start = Date.now();
  await new Promise((done) => setTimeout(done, kSeconds * 1000));
  const cpu = treeCpu(pid) - before;
  const wall = (Date.now() - start) / 1000;
  console.log(`Chromium's CPU while cutting at 1280 x 720: ${(cpu / wall).toFixed(3)} s per wall ` +
              `second (${cpu.toFixed(2)} s in ${wall.toFixed(1)} s)`);
  if (process.argv[2]) await page.screenshot({ path: process.argv[2] });
  await page.keyboard.press('Escape');
} finally {
  await browser.close();
  server.close();
}
