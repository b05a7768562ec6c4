// The browser build's figures, printed: download size (raw and gzipped; the
// files fetched only when needed apart),
// time until playable over "Fast 4G", frames per second during play, and
// screenshots of the title screen and of play at 1080x2340.
//
//   node tests/web/measure.mjs          (after make web; pictures go to build-web/shots/)
import { mkdirSync, readFileSync, statSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { PredefinedNetworkConditions } from 'puppeteer-core';

import { WEB_BUILD, launch, phonePage, startServer } from './browser.mjs';

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const FILES = ['index.html', 'edgegunner.js', 'edgegunner.wasm', 'edgegunner.data', 'sw.js',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const WHEN_NEEDED = ['files/wqy-microhei.ttc'];
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

function sizes() {
  let raw = 0, zipped = 0;
  for (const f of FILES) {
    const body = readFileSync(join(WEB_BUILD, f)), z = gzipSync(body, { level: 9 }).length;
    raw += body.length;
    zipped += z;
    console.log(`  ${f.padEnd(22)} ${mb(body.length).padStart(9)}  gzipped ${mb(z).padStart(9)}`);
  }
  console.log(`  ${'all'.padEnd(22)} ${mb(raw).padStart(9)}  gzipped ${mb(zipped).padStart(9)}`);
  // Not part of the first visit: fetched the first time a name needs it.
  for (const f of WHEN_NEEDED) {
    const body = readFileSync(join(WEB_BUILD, f)), z = gzipSync(body, { level: 9 }).length;
    console.log(`  ${f.padEnd(22)} ${mb(body.length).padStart(9)}  gzipped ${mb(z).padStart(9)}  (when first needed)`);
  }
}

async function playable(page) {
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', { timeout: 60_000 });
}

// A first visit (empty cache) over the throttled network, served gzipped.
async function timeToPlayable(server, conditions) {
  const { browser, removeProfile } = await launch();
  const { page } = await phonePage(browser);
  await page.emulateNetworkConditions(conditions);
  const start = Date.now();
  await page.goto(server.url());
  await playable(page);
  const seconds = (Date.now() - start) / 1000;
  await browser.close();
  removeProfile();
  return seconds;
}

// Animation frames per second over `ms`, counted in the page, and the
// median and 90th percentile of the game's own time per frame (its wasm and
// the GL calls it makes; the browser draws after it).
function frameFigures(page, ms) {
  return page.evaluate((ms) => new Promise((ok) => {
    const work = [];
    let began = 0, frames = 0;
    Module.preMainLoop = () => { began = performance.now(); };
    Module.postMainLoop = () => { work.push(performance.now() - began); };
    const start = performance.now();
    const count = (now) => {
      ++frames;
      if (now - start < ms) return requestAnimationFrame(count);
      work.sort((a, b) => a - b);
      ok({ fps: 1000 * frames / (now - start), median: work[work.length >> 1], p90: work[Math.floor(work.length * 0.9)] });
    };
    requestAnimationFrame(count);
  }), ms);
}

async function titlePicture(server, screen, path) {
  const { browser, removeProfile } = await launch();
  const { page } = await phonePage(browser, screen);
  await page.goto(server.url());
  await playable(page);
  await sleep(2500);
  await page.screenshot({ path });
  await browser.close();
  removeProfile();
}

async function playFigures(server, screen, shots) {
  const { browser, removeProfile } = await launch();
  const { page } = await phonePage(browser, screen);
  await page.goto(server.url('?autoplay=1&level=1&verbose=1'));
  await playable(page);
  await sleep(7000);  // the bot is driving
  if (shots) await page.screenshot({ path: join(shots, 'play.png') });
  const frames = await frameFigures(page, 8_000);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  await browser.close();
  removeProfile();
  return { frames, canvas };
}

const server = await startServer();
// A web host compresses ahead of time: the server's first gzip of each file is not the network's.
for (const f of FILES) await (await fetch(server.url(f), { headers: { 'Accept-Encoding': 'gzip' } })).arrayBuffer();
console.log('Download (gzip -9, as the server sends it):');
sizes();
for (const name of ['Fast 4G', 'Slow 4G'])
  console.log(`Time to playable over "${name}", first visit: ${(await timeToPlayable(server, PredefinedNetworkConditions[name])).toFixed(2)} s`);
const shots = join(WEB_BUILD, 'shots');
mkdirSync(shots, { recursive: true });
// A 1080x2340 phone is 360x780 points at 3x: its canvas is capped to 2x.
for (const [screen, pictures] of [[{ width: 360, height: 780, scale: 3 }, shots],
                                  [{ width: 540, height: 1170, scale: 2 }, null]]) {
  if (pictures) await titlePicture(server, screen, join(pictures, 'title.png'));
  const { frames, canvas } = await playFigures(server, screen, pictures);
  console.log(`During play, ${screen.width}x${screen.height} points at ${screen.scale}x, canvas ${canvas.join('x')}: ` +
              `${frames.fps.toFixed(1)} frames per second, the game's own time per frame ${frames.median.toFixed(1)} ms ` +
              `(90% under ${frames.p90.toFixed(1)} ms); load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores`);
}
console.log(`Screenshots: ${join(shots, 'title.png')}, ${join(shots, 'play.png')} (${statSync(join(shots, 'play.png')).size} bytes)`);
await server.close();
