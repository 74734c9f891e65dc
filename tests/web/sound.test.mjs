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
// (ms) of the sounds in it: a sample louder than 300 after 100 ms of quiet, on the page's clock
// (when its block was pulled), which a busy page's late pulls cannot squeeze.
async function clipStarts(page, level, seconds) {
  await page.evaluate((l) => {
    localStorage.setItem('vok/control.ini', `[ScreenSaver.Vok]\r\nSound=${l}\r\n`);
    window.vokAudioTap = [];
  }, level);
  await page.click('#start');
  await until(page, `${seconds} s of sound pulled`, (s) => {
    const frames = window.vokAudioTap.reduce((n, chunk) => n + chunk.samples.length, 0);
    return window.vokAudioRate && frames >= s * window.vokAudioRate;
  }, seconds, (seconds + 15) * 1000);
  await page.keyboard.press('Escape');
  assert.equal(await exitCode(page), 0);
  return page.evaluate(() => {
    const rate = window.vokAudioRate;
    const starts = [];
    let quiet = rate;  // the run starts after silence
    for (const chunk of window.vokAudioTap) {
      chunk.samples.forEach((sample, i) => {
        if (Math.abs(sample) > 300) {
          if (quiet >= rate / 10) starts.push(Math.round(chunk.time + (i * 1000) / rate));
          quiet = 0;
        } else {
          ++quiet;
        }
      });
    }
    window.vokAudioTap = undefined;
    return starts;
  });
}

test('the clips start 400 ms apart while the blade cuts', async () => {
  const starts = await clipStarts(env.page, 1, 5);
  assert.ok(starts.length >= 6, `clips at ${starts}`);
  // On the page's real clock a tick of the scene comes late when the page is busy, and the
  // page's audio pulls blocks of 1024 frames (about 23 ms), late too at times: single gaps stray
  // by some 50 ms, and a busy 2-core machine stretches their mean by some 5 %. A clip played
  // twice would leave a gap near 0, one dropped one near 800 ms among the regular ones.
  const regular = [];
  for (let i = 1; i < starts.length; ++i) {
    const gap = starts[i] - starts[i - 1];
    assert.ok(gap >= 250 && gap <= 860, `gap ${gap} ms in ${starts}`);
    if (gap <= 500) regular.push(gap);
  }
  assert.ok(regular.length * 4 >= (starts.length - 1) * 3, `irregular: ${starts}`);
  const mean = regular.reduce((a, b) => a + b, 0) / regular.length;
  assert.ok(mean >= 380 && mean <= 440, `clips ${mean} ms apart on average: ${starts}`);
});

test('at No Sound nothing plays', async () => {
  assert.deepEqual(await clipStarts(env.page, 3, 3), []);
});

test('the page threw nothing', () => assert.deepEqual(env.errors, []));
