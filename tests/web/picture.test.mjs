// A picture the visitor gives (here through the file input) is the desktop the blade cuts,
// decoded by the browser and fitted to the screen by the platform.
import assert from 'node:assert/strict';
import { after, before, beforeEach, test } from 'node:test';
import { exitCode, openPage, pixel, until } from './harness.mjs';

let env;
before(async () => (env = await openPage()));
after(async () => env && (await env.close()));
// Each test on the page as it loads, whatever the one before left running.
beforeEach(async () => env && (await env.page.goto(env.url)));

// A PNG of the page's size: magenta on the left half, yellow on the right, made by the browser.
const halves = (page) => page.evaluate(async () => {
  const c = document.createElement('canvas');
  c.width = 800;
  c.height = 600;
  const g = c.getContext('2d');
  g.fillStyle = '#ff00ff';
  g.fillRect(0, 0, 400, 600);
  g.fillStyle = '#ffff00';
  g.fillRect(400, 0, 400, 600);
  return c.toDataURL('image/png').split(',')[1];
});

test('a picture given through the file input is the one cut', async () => {
  const { page } = env;
  const png = Buffer.from(await halves(page), 'base64');
  await page.setInputFiles('#picture-file', { name: 'halves.png', mimeType: 'image/png', buffer: png });
  await until(page, 'the picture chosen', () => document.getElementById('picture-own').checked);
  assert.equal(await page.textContent('#picture-name'), 'halves.png');

  await page.click('#start');
  await until(page, 'a frame', () => window.vokStats.puts > 0);
  // Far from the first cell the blade cuts.
  assert.deepEqual(await pixel(page, 200, 500), [255, 0, 255]);
  assert.deepEqual(await pixel(page, 600, 500), [255, 255, 0]);
  await page.keyboard.press('Escape');
  assert.equal(await exitCode(page), 0);

  // The built-in desktop again when it is chosen: its teal there.
  await page.check('#picture-builtin');
  const puts = await page.evaluate(() => window.vokStats.puts);
  await page.click('#start');
  await until(page, 'a frame', (n) => window.vokStats.puts > n, puts);
  assert.deepEqual(await pixel(page, 600, 520), [0, 128, 128]);
  await page.keyboard.press('Escape');
  assert.equal(await exitCode(page), 0);
});

test('the page threw nothing', () => assert.deepEqual(env.errors, []));
