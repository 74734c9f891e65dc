// Sound on the page: the page's audio pulls the program's mixer once the Start press allows it.
// What it pulled is tapped (window.vokAudioTap): the blade's clips start 400 ms apart, as on the
// other hosts, and at "No Sound" none plays.
import assert from 'node:assert/strict';
import { after, before, beforeEach, test } from 'node:test';
import { exitCode, openPage, until } from './harness.mjs';

let env;
before(async () => (env = await openPage()));
after(async () => env && (await env.close()));
// Each test on the page as it loads, whatever the one before left running.
beforeEach(async () => env && (await env.page.goto(env.url)));

// Runs the saver with the sound level until `seconds` of sound were pulled; the start times
// (ms) of the sounds in it: a sample louder than 300 after 100 ms of quiet.
async function clipStarts(page, level, seconds) {
  await page.evaluate((l) => {
    localStorage.setItem('vok/control.ini', `[ScreenSaver.Vok]\r\nSound=${l}\r\n`);
    window.vokAudioTap = [];
  }, level);
  await page.click('#start');
  await until(page, `${seconds} s of sound pulled`, (s) => {
    const frames = window.vokAudioTap.reduce((n, chunk) => n + chunk.length, 0);
    return window.vokAudioRate && frames >= s * window.vokAudioRate;
  }, seconds, (seconds + 15) * 1000);
  await page.keyboard.press('Escape');
  assert.equal(await exitCode(page), 0);
  return page.evaluate(() => {
    const rate = window.vokAudioRate;
    const starts = [];
    let quiet = rate;  // the run starts after silence
    let at = 0;
    for (const chunk of window.vokAudioTap) {
      for (const sample of chunk) {
        if (Math.abs(sample) > 300) {
          if (quiet >= rate / 10) starts.push(Math.round((at * 1000) / rate));
          quiet = 0;
        } else {
          ++quiet;
        }
        ++at;
      }
    }
    window.vokAudioTap = undefined;
    return starts;
  });
}

test('the clips start 400 ms apart while the blade cuts', async () => {
  const starts = await clipStarts(env.page, 1, 5);
  assert.ok(starts.length >= 6, `clips at ${starts}`);
  let regular = 0;
  for (let i = 1; i < starts.length; ++i) {
    const gap = starts[i] - starts[i - 1];
    // The page's audio pulls in blocks of 1024 frames (about 21 ms), on the page's clock.
    assert.ok(gap >= 360 && gap <= 840, `gap ${gap} ms in ${starts}`);
    if (gap >= 360 && gap <= 440) ++regular;
  }
  assert.ok(regular * 4 >= (starts.length - 1) * 3, `irregular: ${starts}`);
});

test('at No Sound nothing plays', async () => {
  assert.deepEqual(await clipStarts(env.page, 3, 3), []);
});

test('the page threw nothing', () => assert.deepEqual(env.errors, []));
