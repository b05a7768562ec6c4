// The browser build in a real browser: Debian's Chromium, headless, WebGL 2
// on SwiftShader, a phone's screen and touch. Each test starts from a fresh
// browser profile and ends with a console free of errors.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';

import { errors, launch, phonePage, startServer, waitForLine } from './browser.mjs';
import { decodePng, similarShare } from './png.mjs';

const NATIVE_GAME = resolve(process.env.EG_NATIVE_GAME || new URL('../../build/edgegunner', import.meta.url).pathname);
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
// 360x780 points at 2x: the canvas is 720x1560 pixels.
const PHONE = { width: 360, height: 780, scale: 2 };
const PLAY_BUTTON = { x: 180, y: 600 };  // in points
const COMPLETE = /"result":"complete"/;
const BOT_SECONDS = 120_000;

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.close(); });

// A fresh browser and a phone page on the game (after `cameFrom`, when
// given, as an app's first screen comes after the launcher); closes both
// after `body`.
async function withGame(path, body, profile, cameFrom) {
  const chromium = await launch(profile);
  try {
    const game = await phonePage(chromium.browser, PHONE);
    if (cameFrom) await game.page.goto(cameFrom);
    await game.page.goto(server.url(path));
    await body({ ...game, chromium });
    assert.deepEqual(errors(game.consoleLines), [], 'the console holds no error');
  } finally {
    await chromium.browser.close();
    if (!profile) chromium.removeProfile();
  }
}

async function waitUntilPlayable(page) {
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', { timeout: 30_000 });
}

// Touches stay down for a few frames, as a finger does.
async function tap(page, { x, y }) {
  await page.touchscreen.touchStart(x, y);
  await sleep(120);
  await page.touchscreen.touchEnd();
}

async function picture(page) { return decodePng(await page.screenshot()); }

// Pixels of the bullets' yellow in the band ahead of the gun's barrel.
function bulletPixels(p) {
  let n = 0;
  for (let y = Math.floor(p.height * 0.45); y < p.height * 0.72; ++y)
    for (let x = Math.floor(p.width * 0.2); x < p.width * 0.8; ++x) {
      const i = (y * p.width + x) * 4, [r, g, b] = p.rgba.subarray(i, i + 3);
      if (r > 225 && g > 185 && g < 245 && b < 110) ++n;
    }
  return n;
}

// The share of pixels that are neither the sky nor the track: anything drawn on them.
function shareOf(p, [r0, g0, b0], tolerance = 24) {
  let n = 0;
  for (let i = 0; i < p.rgba.length; i += 4)
    if (Math.abs(p.rgba[i] - r0) <= tolerance && Math.abs(p.rgba[i + 1] - g0) <= tolerance &&
        Math.abs(p.rgba[i + 2] - b0) <= tolerance) ++n;
  return n / (p.width * p.height);
}

test('the title screen is drawn as the native game draws it', async (t) => {
  await withGame('?verbose=1', async ({ page }) => {
    await waitUntilPlayable(page);
    await sleep(2500);  // the native picture is taken 120 frames in
    const browser = await picture(page);
    assert.equal(browser.width, 720, 'the canvas has the phone\'s device pixels');
    if (!existsSync(NATIVE_GAME)) return t.skip(`no native game at ${NATIVE_GAME} to compare with`);
    const out = join(mkdtempSync(join(tmpdir(), 'eg-native-')), 'title.png');
    execFileSync(NATIVE_GAME, ['--screenshot', out, '--frames', '120', '--size', '720x1560',
                               '--data-dir', join(out, '..', 'data')], { stdio: 'ignore' });
    const share = similarShare(browser, decodePng(readFileSync(out)), 16);
    assert.ok(share > 0.95, `only ${(100 * share).toFixed(1)}% of the pixels match the native title screen`);
  });
});

// Screenshots until one passes `check` (frame-paced animations take longer
// on a slow machine); the last one either way.
async function pictureWhen(page, check, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const p = await picture(page);
    if (check(p) || Date.now() > deadline) return p;
    await sleep(200);
  }
}

const TRACK = [108, 156, 113];

test('a tap on PLAY starts level 1, a finger dragged on the screen fires, and Escape pauses', async () => {
  await withGame('?seed=1&verbose=1', async ({ page, consoleLines }) => {
    await waitUntilPlayable(page);
    await sleep(1500);
    await tap(page, PLAY_BUTTON);
    const before = await pictureWhen(page, (p) => shareOf(p, TRACK) > 0.2, 20_000);
    assert.ok(shareOf(before, TRACK) > 0.2, 'the track fills the view: level 1 is on');
    assert.ok(bulletPixels(before) < 100, `no bullets before the finger (${bulletPixels(before)} pixels of their colour)`);
    await page.touchscreen.touchStart(180, 500);
    await page.touchscreen.touchMove(200, 500);
    const fired = (p) => bulletPixels(p) > bulletPixels(before) + 200;
    const held = await pictureWhen(page, fired, 8_000);
    await page.touchscreen.touchEnd();
    assert.ok(fired(held), `bullets fly while the finger is held (${bulletPixels(held)} pixels)`);
    await escapeUntilPaused(page, consoleLines);
  });
});

// Escape pauses play. On a slow machine the screenshots before it take long
// enough for the gun to die meanwhile (it aims at nothing in particular):
// then Escape is pressed again once the level is back in play.
async function escapeUntilPaused(page, consoleLines) {
  for (let tries = 1; ; ++tries) {
    await page.keyboard.press('Escape');
    try {
      return await waitForLine(consoleLines, /^Game paused/, 3_000);
    } catch (e) {
      if (tries >= 5 || !consoleLines.some((l) => l.text === 'DIED EVENT')) throw e;
    }
  }
}

test('the bot completes level 1, and its coins survive a reload and a browser restart', async () => {
  const profile = mkdtempSync(join(tmpdir(), 'eg-chromium-'));
  let line;
  await withGame('?autoplay=1&level=1&seed=1&verbose=1', async ({ page, consoleLines }) => {
    line = JSON.parse(await waitForLine(consoleLines, COMPLETE, BOT_SECONDS));
    assert.equal(line.level, 1);
    assert.ok(line.coins > 0, 'level 1 pays coins');
    // Copied to IndexedDB by the game itself, after each store commit.
    await page.waitForFunction(() => Module.dataCopying === false, { timeout: 10_000 });
    consoleLines.length = 0;
    await page.goto(server.url('?verbose=1'));
    const stored = await waitForLine(consoleLines, /^Stored progress/, 30_000);
    assert.ok(Number(stored.match(/(\d+) coins/)[1]) >= line.coins, stored);
  }, profile);
  await withGame('?verbose=1', async ({ consoleLines }) => {
    const stored = await waitForLine(consoleLines, /^Stored progress/, 30_000);
    assert.ok(Number(stored.match(/(\d+) coins/)[1]) >= line.coins, `after a restart: ${stored}`);
  }, profile);
});

test('a lost WebGL context comes back drawn and play goes on', async () => {
  await withGame('?autoplay=1&level=1&seed=1&verbose=1', async ({ page, consoleLines }) => {
    const beforeLoss = shareOf(await pictureWhen(page, (p) => shareOf(p, TRACK) > 0.2, 30_000), TRACK);
    await page.evaluate(() => {
      const lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      lose.loseContext();
      setTimeout(() => lose.restoreContext(), 500);
    });
    await waitForLine(consoleLines, /WebGL context is back/, 10_000);
    await sleep(1000);
    const afterLoss = shareOf(await picture(page), TRACK);
    assert.ok(beforeLoss > 0.2 && afterLoss > beforeLoss / 2,
              `the track is drawn again (${(100 * beforeLoss).toFixed(0)}% of the view before, ${(100 * afterLoss).toFixed(0)}% after)`);
    await waitForLine(consoleLines, COMPLETE, BOT_SECONDS);
  });
});

test('the page can be installed and, once visited, plays offline', async () => {
  await withGame('?verbose=1', async ({ page }) => {
    await waitUntilPlayable(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await page.createCDPSession();
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    await page.setOfflineMode(true);
    await page.reload();
    await waitUntilPlayable(page);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'served by the service worker');
  });
});

test('the canvas follows the page in device pixels, up to 2x', async () => {
  await withGame('?verbose=1', async ({ page }) => {
    await waitUntilPlayable(page);
    const canvasSize = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(await canvasSize(), [720, 1560]);
    // A 3x phone (1080x2340 pixels) draws no more than a 2x one.
    await page.setViewport({ width: 360, height: 780, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => Module.canvas.width === 720, { timeout: 5_000 }).catch(() => {});
    assert.deepEqual(await canvasSize(), [720, 1560]);
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => Module.canvas.width === 390, { timeout: 5_000 }).catch(() => {});
    assert.deepEqual(await canvasSize(), [390, 844], 'a resized page resizes the canvas');
  });
});

test('a page put out of view pauses at once and copies progress to storage', async () => {
  await withGame('?verbose=1', async ({ chromium, page, consoleLines }) => {
    await waitUntilPlayable(page);
    await page.evaluate(() => {
      const copy = Module.persistData;
      window.copies = 0;
      Module.persistData = () => { ++window.copies; copy(); };
    });
    const other = await chromium.browser.newPage();
    await other.bringToFront();  // the game's page is hidden now, and gets no frames
    await waitForLine(consoleLines, /^Paused: the app is out of view/, 5_000);
    assert.ok(await page.evaluate(() => window.copies) > 0, 'hiding copied the data folder');
    await page.bringToFront();
    await waitForLine(consoleLines, /^Resumed: the app is back in view/, 5_000);
  });
});

test('the name field sends the game each edit as backspaces and typing, and return as submit', async () => {
  await withGame('?verbose=1', async ({ page }) => {
    await waitUntilPlayable(page);
    // What the game opens when the name screen asks for the keyboard.
    await page.evaluate(() => {
      window.sent = [];
      const text = (ptr) => new TextDecoder().decode(Module.HEAPU8.subarray(ptr, Module.HEAPU8.indexOf(0, ptr)));
      // The runtime swaps its exports for the raw ones on first use: the spy puts itself back.
      const spy = (name, describe) => {
        const real = Module[name];
        const spying = (...args) => {
          window.sent.push(describe(...args));
          const result = real(...args);
          Module[name] = spying;
          return result;
        };
        Module[name] = spying;
      };
      spy('_eg_web_typed', (ptr) => 'type ' + text(ptr));
      spy('_eg_web_backspace', () => 'backspace');
      spy('_eg_web_submit', () => 'submit');
      Module.showNameField(true, 'ANNA');
    });
    assert.equal(await page.$eval('#name', (f) => f.value), 'ANNA', 'the field starts with the game\'s text');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('DY');
    await page.keyboard.press('Enter');
    assert.deepEqual(await page.evaluate(() => window.sent), ['backspace', 'backspace', 'type D', 'type Y', 'submit']);
    await page.evaluate(() => Module.showNameField(false, ''));
    assert.equal(await page.$eval('#name', (f) => getComputedStyle(f).display), 'none');
  });
});

// ---------------------------------------------------------------- the phone's back
const BACK_GUARD = 'edgegunner-back';
const onGuard = (page) => page.evaluate((guard) => history.state === guard, BACK_GUARD);
const back = (page) => page.evaluate(() => history.back());
// The game's title screen, ready for presses, on a page that came after another.
async function withGameAfterAnotherPage(path, body) {
  await withGame(path, async (game) => {
    await waitUntilPlayable(game.page);
    await sleep(2500);  // the title's pop-ins done
    await body(game);
  }, undefined, 'data:text/html,<title>before</title>');
}

test('back in play pauses and resumes, and back on the bare title screen leaves the game', async () => {
  await withGameAfterAnotherPage('?seed=1&verbose=1', async ({ page, consoleLines }) => {
    assert.equal(await onGuard(page), false, 'the title screen keeps no guard: back is the browser\'s');
    await tap(page, PLAY_BUTTON);
    await page.waitForFunction((guard) => history.state === guard, { timeout: 10_000 }, BACK_GUARD);
    await back(page);
    await waitForLine(consoleLines, /^Game paused/, 5_000);
    await page.waitForFunction((guard) => history.state === guard, { timeout: 5_000 }, BACK_GUARD);
    await back(page);
    await waitForLine(consoleLines, /^Game resumed/, 5_000);
    await page.waitForFunction((guard) => history.state === guard, { timeout: 5_000 }, BACK_GUARD);
  });
  await withGameAfterAnotherPage('?verbose=1', async ({ page }) => {
    await back(page);
    await page.waitForFunction(() => document.title === 'before', { timeout: 10_000 });
  });
});

// ---------------------------------------------------------------- a name, typed and stored
// Where the title screen's rank box and its player's band are, in points
// and in canvas pixels (from level 4 on the rank box replaces the picture).
const RANK_BOX = { x: 180, y: 375 };
const PLAYER_NAME = { x0: 220, y0: 808, x1: 520, y1: 862 };

function differingPixels(a, b, { x0, y0, x1, y1 }) {
  let n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * a.width + x) * 4;
      if (Math.max(...[0, 1, 2].map((c) => Math.abs(a.rgba[i + c] - b.rgba[i + c]))) > 64) ++n;
    }
  return n;
}

// IndexedDB's copy of the data folder holds `text` in one of its files.
function storedAnywhere(page, text) {
  return page.evaluate((text) => new Promise((ok, fail) => {
    const open = indexedDB.open('/data');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const all = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAll();
      all.onsuccess = () => {
        const wanted = new TextEncoder().encode(text);
        ok(all.result.some(({ contents }) => contents && contents.some((_, i) =>
          wanted.every((byte, j) => contents[i + j] === byte))));
      };
    };
  }), text);
}

test('a name typed on the title screen is stored, and its Chinese letters draw once their font is fetched', async () => {
  await withGameAfterAnotherPage('?level=4&verbose=1', async ({ page, consoleLines }) => {
    const fontRequests = [];
    page.on('request', (r) => { if (r.url().includes('/files/')) fontRequests.push(r.url()); });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10_000 });
    // The fallback font is held back until released, to see the name before and after it.
    await page.evaluate(() => {
      const realFetch = window.fetch;
      window.fetch = (url, ...rest) => !String(url).startsWith('files/') ? realFetch(url, ...rest)
        : new Promise((ok) => { window.releaseFont = () => ok(realFetch(url, ...rest)); });
    });
    const nameField = () => page.$eval('#name', (f) => getComputedStyle(f).display !== 'none');

    // Back closes the name entry, dropping what was typed.
    await tap(page, RANK_BOX);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('name')).display !== 'none',
                               { timeout: 10_000 });
    await page.keyboard.type('NOPE');
    await page.waitForFunction((guard) => history.state === guard, { timeout: 5_000 }, BACK_GUARD);
    await back(page);
    await waitForLine(consoleLines, /^Back: name entry closed/, 5_000);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('name')).display === 'none',
                               { timeout: 5_000 });
    assert.deepEqual(fontRequests, [], 'nothing so far needed the fallback font');

    await sleep(1500);  // the rank box back at full size
    await tap(page, RANK_BOX);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('name')).display !== 'none',
                               { timeout: 10_000 });
    assert.equal(await page.$eval('#name', (f) => f.value), '', 'what was typed before back was dropped');
    await page.keyboard.type('ADAM');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(' 東京');
    await page.keyboard.press('Enter');
    await waitForLine(consoleLines, /^USERNAME DONE PRESSED/, 5_000);
    assert.equal(await nameField(), false, 'the field is gone');
    await page.waitForFunction(() => typeof window.releaseFont === 'function', { timeout: 10_000 });
    await sleep(2500);  // the rank box back, the name drawn with replacement marks
    const marks = await picture(page);
    await page.evaluate(() => window.releaseFont());
    await waitForLine(consoleLines, /^Fallback font loaded: .*wqy-microhei\.ttc/, 30_000);
    await sleep(500);
    const glyphs = await picture(page);
    const changed = differingPixels(marks, glyphs, PLAYER_NAME);
    assert.ok(changed > 300, `the name's last two letters drew anew once the font came (${changed} pixels changed)`);
    assert.equal(fontRequests.length, 1, 'the font was fetched once');
    assert.ok(await page.evaluate(() => caches.match('files/wqy-microhei.ttc').then((hit) => !!hit)),
              'the service worker keeps the font for the next visit');

    await page.waitForFunction(() => Module.dataCopying === false, { timeout: 10_000 });
    assert.ok(await storedAnywhere(page, 'ADA 東京'), 'the name is in the browser\'s copy of the store');
    assert.ok(!(await storedAnywhere(page, 'NOPE')), 'the name closed with back was not stored');
  });
});
