// The saver on the page: it cuts the desktop, and ends as the saver does on the desktop: on a
// movement of more than a few pixels, a key or a click, with exit code 0 shown on the page.
import assert from 'node:assert/strict';
import { after, before, beforeEach, test } from 'node:test';
import {
  changes, exitCode, framesPass, openPage, running, screenshot, snapshot, until,
} from './harness.mjs';

let env;
before(async () => (env = await openPage()));
after(async () => env && (await env.close()));
// Each test on the page as it loads, whatever the one before left running.
beforeEach(async () => env && (await env.page.goto(env.url)));

// Starts the saver from the page's button and waits for its first frame; the button's centre,
// where the pointer is.
async function startSaver(page) {
  const box = await page.locator('#start').boundingBox();
  const puts = await page.evaluate(() => window.vokStats.puts);
  await page.click('#start');
  await until(page, 'the first frame', (n) => window.vokStats.puts > n, puts);
  return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
}

test('the blade cuts the desktop; 2 pixels of movement keep it running, 6 end it with 0', async () => {
  const { page } = env;
  const at = await startSaver(page);
  await snapshot(page, 'start');
  let seen;
  const deadline = Date.now() + 15000;
  for (;;) {
    seen = await changes(page, 'start');
    if (seen.black >= 40 && seen.grey >= 20) break;
    assert.ok(Date.now() < deadline, `no blade and cut lines within 15 s: ${JSON.stringify(seen)}`);
    await framesPass(page, 1);
  }
  assert.equal(seen.width, 800);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor),
               'none', 'the saver hides the cursor');
  assert.ok(seen.same > seen.total * 0.8, `the desktop is gone: ${JSON.stringify(seen)}`);
  await screenshot(page, 'web-saver.png');

  await page.mouse.move(at.x + 2, at.y);
  await framesPass(page, 3);
  assert.equal(await running(page), true, 'a 2-pixel movement ended the saver');
  await page.mouse.move(at.x + 6, at.y);
  assert.equal(await exitCode(page), 0);
  assert.match(await page.textContent('#start'), /Start again/);
  assert.equal(await page.locator('#screen').isHidden(), true);
});

for (const [name, end] of [
  ['a key ends it', (page) => page.keyboard.press('a')],
  ['Escape ends it', (page) => page.keyboard.press('Escape')],
  ['a click ends it', (page, at) => page.mouse.click(at.x, at.y)],
  ['a right click ends it', (page, at) => page.mouse.click(at.x, at.y, { button: 'right' })],
]) {
  test(name, async () => {
    const { page } = env;
    const at = await startSaver(page);
    await framesPass(page, 2);
    await end(page, at);
    assert.equal(await exitCode(page), 0);
  });
}

test('a key pressed while the program loads still ends it', async () => {
  const { page } = env;
  // In the same task as the press on Start, so surely before the program's module is there.
  await page.evaluate(() => {
    document.getElementById('start').click();
    for (const type of ['keydown', 'keyup']) {
      window.dispatchEvent(new KeyboardEvent(type, { code: 'KeyA', key: 'a' }));
    }
  });
  assert.equal(await exitCode(page), 0);
});

test('at pixel size 2 the screen has half the pixels each way, shown twice as big', async () => {
  const { page } = env;
  await page.selectOption('#pixel-size', '2');
  await startSaver(page);
  const shown = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return [c.width, c.height, c.getBoundingClientRect().width, c.getBoundingClientRect().height];
  });
  assert.deepEqual(shown, [400, 300, 800, 600]);
  await page.keyboard.press('Escape');
  assert.equal(await exitCode(page), 0);
  await page.selectOption('#pixel-size', '1');
});

test('the page threw nothing', () => assert.deepEqual(env.errors, []));
