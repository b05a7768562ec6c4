// What the browser tests share: the web build served on 127.0.0.1 as a web
// host would, and Debian's Chromium, headless with SwiftShader's WebGL.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

import { serve } from '../../web/serve.mjs';

export const WEB_BUILD = resolve(process.env.WEB_BUILD || new URL('../../build-web', import.meta.url).pathname);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// Starts the server on a free port; `url(path)` names a page on it.
export async function startServer() {
  const server = await serve(WEB_BUILD, 0, '127.0.0.1');
  const base = `http://127.0.0.1:${server.address().port}/`;
  return { url: (path = '') => base + path, close: () => new Promise((ok) => server.close(ok)) };
}

// A fresh browser on a profile of its own (kept across launch() calls with
// the same `profile`, as a phone keeps its browser's storage).
export async function launch(profile = mkdtempSync(join(tmpdir(), 'eg-chromium-'))) {
  const args = [
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-extensions',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });
  return { browser, profile, removeProfile: () => rmSync(profile, { recursive: true, force: true }) };
}

// A page with a phone's screen and touch, collecting its console.
export async function phonePage(browser, { width = 360, height = 780, scale = 2 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => consoleLines.push({ type: 'pageerror', text: String(e) }));
  return { page, consoleLines };
}

// Waits until the console holds a line matching `pattern`; returns it.
export async function waitForLine(consoleLines, pattern, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const hit = consoleLines.find((l) => pattern.test(l.text));
    if (hit) return hit.text;
    if (Date.now() > deadline)
      throw new Error(`no console line matching ${pattern} within ${timeoutMs} ms; last lines:\n` +
                      consoleLines.slice(-15).map((l) => `  [${l.type}] ${l.text}`).join('\n'));
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

// Console lines that are errors: the game's own (logged at error level),
// anything the page threw, and calls WebGL refused (Chromium reports those
// as warnings; a context lost on purpose is not one).
export function errors(consoleLines) {
  const refusedByWebGL = (l) => /^WebGL: /.test(l.text) && !/CONTEXT_LOST/.test(l.text);
  return consoleLines.filter((l) => l.type === 'error' || l.type === 'pageerror' || refusedByWebGL(l));
}
