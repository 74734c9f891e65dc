// The configuration dialog on the page: what its keyboard flows write to localStorage's
// control.ini (byte for byte what they write to the file on the other hosts), kept over a
// reload and cleared by "Reset settings"; and the password they set, asked by the saver.
import assert from 'node:assert/strict';
import { after, before, beforeEach, test } from 'node:test';
import {
  exitCode, framesPass, openPage, screenshot, settingsFile, until, visibleWindows,
} from './harness.mjs';

let env;
before(async () => (env = await openPage()));
after(async () => env && (await env.close()));
// Each test on the page as it loads, whatever the one before left running.
beforeEach(async () => env && (await env.page.goto(env.url)));

const setFile = (page, text) => page.evaluate((t) => {
  if (t === null) localStorage.removeItem('vok/control.ini');
  else localStorage.setItem('vok/control.ini', t);
}, text);

const windowsShown = (page, count) =>
  until(page, `${count} visible windows`, ([f, c]) => eval(f)() === c, [visibleWindows.toString(), count]);

// The keys, each a press ("Alt+P", "Tab") or text to type ({type: "..."}).
async function keys(page, steps) {
  for (const step of steps) {
    if (typeof step === 'string') await page.keyboard.press(step);
    else await page.keyboard.type(step.type);
  }
}

async function configure(page, steps) {
  await page.click('#settings');
  await windowsShown(page, 1);
  await keys(page, steps);
  return exitCode(page);
}

const kNew = '[ScreenSaver.Vok]\r\nPWProtected=0\r\nSound=1\r\n';
const kStored = '[ScreenSaver.Vok]\r\nPWProtected=1\r\nSound=2\r\n';
const kOther = '; kept as it is\n[Other]\nx = 1\n\n[screensaver.vok]\nSound = 0\nPWProtected=7\n';

const kCases = [
  ['no file, OK', null, ['Enter'], kNew],
  ['protection switched on', null, ['Alt+P', 'Enter'], '[ScreenSaver.Vok]\r\nPWProtected=1\r\nSound=1\r\n'],
  ['limited sound', null, ['Tab', 'ArrowRight', 'Enter'], '[ScreenSaver.Vok]\r\nPWProtected=0\r\nSound=2\r\n'],
  ['the arrows wrap', null, ['Tab', 'ArrowLeft', 'Enter'], '[ScreenSaver.Vok]\r\nPWProtected=0\r\nSound=3\r\n'],
  ['no sound by Space on its button', null, ['Tab', 'ArrowRight', 'ArrowRight', 'Space', 'Enter'],
   '[ScreenSaver.Vok]\r\nPWProtected=0\r\nSound=3\r\n'],
  ['protection switched off', kStored, ['Alt+P', 'Enter'], '[ScreenSaver.Vok]\r\nPWProtected=0\r\nSound=2\r\n'],
  ['Escape keeps the file', kOther, ['Alt+P', 'Tab', 'ArrowRight', 'Escape'], kOther],
  ['Alt+F4 keeps the file', kStored, ['Alt+P', 'Alt+F4'], kStored],
  ['Escape writes no file', null, ['Escape'], null],
];

test('the dialog\'s keyboard flows write control.ini as on the other hosts', async () => {
  const { page } = env;
  for (const [name, before, steps, expected] of kCases) {
    await setFile(page, before);
    assert.equal(await configure(page, steps), 1, name);
    assert.equal(await settingsFile(page), expected, name);
  }
});

test('a reload keeps the settings, which the dialog reads; Reset settings clears them', async () => {
  const { page } = env;
  await setFile(page, null);
  assert.equal(await configure(page, ['Tab', 'ArrowRight', 'Alt+P', 'Enter']), 1);
  await page.reload();
  assert.equal(await settingsFile(page), kStored);
  // The dialog shows what is stored: OK alone keeps it, protection toggled off changes it.
  await page.click('#settings');
  await windowsShown(page, 1);
  await screenshot(page, 'web-settings.png');
  await keys(page, ['Enter']);
  assert.equal(await exitCode(page), 1);
  assert.equal(await settingsFile(page), kStored);
  await page.click('#reset');
  assert.equal(await settingsFile(page), null);
});

test('a password set in the dialog is asked for by the saver; a wrong one brings the notice', async () => {
  const { page } = env;
  await setFile(page, null);
  await page.click('#settings');
  await windowsShown(page, 1);
  await keys(page, ['Alt+P', 'Alt+S']);
  await windowsShown(page, 2);
  await keys(page, [{ type: 'Blade7' }, 'Tab', { type: 'Blade7' }, 'Enter']);
  await windowsShown(page, 1);
  await keys(page, ['Enter']);
  assert.equal(await exitCode(page), 1);
  const stored = await settingsFile(page);
  assert.match(stored, /PWProtected=1/);
  assert.match(stored, /\[ScreenSaver\]\r\nPassword=[^\r]+\r\n/);

  // The saver cuts for a moment before a key asks for the password.
  await page.click('#start');
  await windowsShown(page, 1);
  await framesPass(page, 5);
  await page.keyboard.press('a');
  await windowsShown(page, 2);
  await keys(page, [{ type: 'wrong' }, 'Enter']);
  await windowsShown(page, 3);
  const notice = await page.evaluate(() => window.vokStats.windows.find((w) => w.visible));
  assert.ok(notice.right - notice.left > 250 && notice.bottom - notice.top > 120, JSON.stringify(notice));
  await screenshot(page, 'web-wrong-password.png');
  // Its OK takes the notice and the prompt away; the saver runs on.
  await keys(page, ['Enter']);
  await windowsShown(page, 1);
  await framesPass(page, 5);
  await page.keyboard.press('b');
  await windowsShown(page, 2);
  await keys(page, [{ type: 'bLADE7' }, 'Enter']);
  assert.equal(await exitCode(page), 0);
});

test('the page threw nothing', () => assert.deepEqual(env.errors, []));
