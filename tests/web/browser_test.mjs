#!/usr/bin/env node
// The browser build played in a real Chromium emulating a touch phone (390 x 844 CSS pixels at a
// device pixel ratio of 3): the splash and the game scene appear, a tap starts play, taps on the
// background, a key, the mouse and a second finger work, upgrades are bought, and the balance and levels
// survive a reload and a closed tab; damaged and foreign values in local storage are reported and
// survived. Screenshots and the measured figures go to --out. Exits 1 on any failure, never skips.
//   node tests/web/browser_test.mjs --site build/web/site --out build/web/browser-test
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serveFolder } from '../../scripts/serve-web.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kStore = 'digest';  // the name the browser build keeps its store under

function parseArguments(argv) {
  const options = { site: null, out: null };
  for (let i = 0; i < argv.length; i += 2) {
    if (argv[i] === '--site') options.site = argv[i + 1];
    else if (argv[i] === '--out') options.out = argv[i + 1];
    else throw new Error(`unknown option "${argv[i]}"`);
  }
  if (!options.site || !options.out) throw new Error('usage: browser_test.mjs --site FOLDER --out FOLDER');
  return options;
}

// Chromium from the DIGEST_CHROMIUM setting, else the first of its usual names on PATH.
function findChromium() {
  const chosen = process.env.DIGEST_CHROMIUM;
  if (chosen) {
    if (!fs.existsSync(chosen)) throw new Error(`DIGEST_CHROMIUM names ${chosen}, which does not exist`);
    return chosen;
  }
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error('no Chromium found: scripts/setup installs Debian\'s chromium, or set DIGEST_CHROMIUM to one');
}

async function loadPlaywright() {
  try {
    return await import(path.join(here, 'node_modules', 'playwright-core', 'index.mjs'));
  } catch (error) {
    throw new Error(`playwright-core is not installed in ${here}/node_modules (scripts/setup installs it): ${error.message}`);
  }
}

function percentile(values, p) {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function round(value, digits = 2) {
  return Math.round(value * 10 ** digits) / 10 ** digits;
}

// Times every animation frame's work on the page's main thread: from the start of its callbacks
// until the task that drew the frame (callbacks, style, layout, the canvas's rasterisation) is over,
// which a message posted from the callback marks. Installed before the page's own scripts.
function frameTimer() {
  const original = window.requestAnimationFrame.bind(window);
  const channel = new MessageChannel();
  const pending = [];
  window.__digestFrameMs = [];
  channel.port1.onmessage = () => {
    const start = pending.shift();
    if (start !== undefined) {
      window.__digestFrameMs.push(performance.now() - start);
      if (window.__digestFrameMs.length > 600) window.__digestFrameMs.shift();
    }
  };
  let frameStart = -1;
  window.requestAnimationFrame = (callback) =>
    original((time) => {
      const now = performance.now();
      if (frameStart !== time) {
        frameStart = time;
        pending.push(now);
        channel.port2.postMessage(0);
      }
      callback(time);
    });
}

class Run {
  constructor(browser, base, out) {
    this.browser = browser;
    this.base = base;
    this.out = out;
    this.consoleErrors = [];
    this.expectedErrors = [];  // patterns of errors a step provokes on purpose
  }

  async newContext() {
    const context = await this.browser.newContext(kPhone);
    await context.addInitScript(frameTimer);
    return context;
  }

  async open(context, query = '') {
    const page = await context.newPage();
    page.on('console', (message) => {
      if (message.type() !== 'error') return;
      const text = message.text();
      if (!this.expectedErrors.some((pattern) => pattern.test(text))) this.consoleErrors.push(text);
      else (this.seenExpected ||= []).push(text);
    });
    page.on('pageerror', (error) => this.consoleErrors.push(`page error: ${error.message}`));
    await page.goto(`${this.base}/${query}`);
    return page;
  }

  async state(page) {
    return page.evaluate(() =>
        window.Module && Module.calledRun && Module._digest_state ? Module.digestState() : null);
  }

  // Polls the game's state until `ready` holds; fails with the last state seen after `seconds`.
  async waitFor(page, what, ready, seconds = 15) {
    const deadline = Date.now() + seconds * 1000;
    let last = null;
    for (;;) {
      const failure = await page.evaluate(() => {
        const notice = document.getElementById('notice');
        return notice && notice.className === 'failed' ? notice.textContent : null;
      });
      if (failure) throw new Error(`while waiting for ${what}, the page failed: ${failure}`);
      last = await this.state(page);
      if (last && ready(last)) return last;
      if (Date.now() > deadline) {
        if (last) delete last.gameFrameMs;
        throw new Error(`timed out after ${seconds} s waiting for ${what}; last state: ${JSON.stringify(last)}`);
      }
      await page.waitForTimeout(50);
    }
  }

  async screenshot(page, name) {
    const file = path.join(this.out, name);
    await page.screenshot({ path: file });
    // A picture of one flat colour means nothing was drawn.
    const colours = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const probe = document.createElement('canvas');
      probe.width = 39;
      probe.height = 84;
      const ctx = probe.getContext('2d');
      ctx.drawImage(canvas, 0, 0, probe.width, probe.height);
      const pixels = ctx.getImageData(0, 0, probe.width, probe.height).data;
      const seen = new Set();
      for (let i = 0; i < pixels.length; i += 4) seen.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | pixels[i + 2] >> 4);
      return seen.size;
    });
    assert.ok(colours >= 4, `${name} shows only ${colours} colours: the canvas drew (almost) nothing`);
    return file;
  }

  async storage(page) {
    return page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
  }

  // Through the splash to the game scene, then the tap that starts play.
  async reachPlay(page, label) {
    await this.waitFor(page, `the game scene (${label})`, (s) => s.scenes.includes('Game') && s.money !== null);
    await page.touchscreen.tap(195, 422);
    return this.playStarted(page, label);
  }

  // The buttons show in the frame the tap is seen and take their stored levels in their Start, at
  // the next frame: read the state a frame later.
  async playStarted(page, label) {
    const shown = await this.waitFor(page, `play to start after the tap (${label})`, (s) => s.upgrades.length === 3);
    return this.waitFor(page, `a frame of play (${label})`, (s) => s.frames >= shown.frames + 2);
  }
}

function upgrade(state, name) {
  const found = state.upgrades.find((u) => u.name === name);
  assert.ok(found, `no upgrade button "${name}" in ${JSON.stringify(state.upgrades)}`);
  return found;
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const site = path.resolve(options.site);
  for (const file of ['index.html', 'digest.js', 'digest.wasm', 'digest.data'])
    if (!fs.existsSync(path.join(site, file)))
      throw new Error(`${path.join(site, file)} is missing: build the browser version first (cmake --build --preset web)`);
  fs.mkdirSync(options.out, { recursive: true });
  const executablePath = findChromium();
  const { chromium } = await loadPlaywright();
  const server = await serveFolder(site, { port: 0 });
  const base = `http://127.0.0.1:${server.address().port}`;
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root otherwise
  // Playwright gives the browser a fresh, empty profile of its own.
  const browser = await chromium.launch({ executablePath, args })
      .catch((error) => { throw new Error(`Chromium (${executablePath}) did not start: ${error.message}`); });
  const run = new Run(browser, base, options.out);
  const figures = {};
  try {
    const sizes = Object.fromEntries(['digest.wasm', 'digest.js', 'digest.data', 'index.html'].map(
        (f) => [f, fs.statSync(path.join(site, f)).size]));
    figures.bytes = { ...sizes, wasmAndJs: sizes['digest.wasm'] + sizes['digest.js'] };

    // ---- first visit: splash, game scene, play ----
    const context = await run.newContext();
    let page = await run.open(context);
    let state = await run.waitFor(page, 'the splash', (s) => s.frames > 45 && s.scenes.includes('Splash'));
    await run.screenshot(page, '1-splash.png');
    state = await run.waitFor(page, 'the game scene', (s) => s.scenes.includes('Game') && s.money !== null);
    assert.equal(state.canvas.width, 1170, 'the canvas is drawn at the device pixel ratio');
    assert.equal(state.canvas.height, 2532);
    figures.firstFrameMs = round(state.firstFrameAt);
    figures.firstGameFrameMs = round(state.firstGameFrameAt);
    await run.screenshot(page, '2-tap-to-play.png');
    assert.equal(state.upgrades.length, 0, 'the upgrade buttons wait for the first tap');
    await page.touchscreen.tap(195, 422);
    state = await run.playStarted(page, 'first visit');
    assert.deepEqual(state.upgrades.map((u) => [u.name, u.level]),
                     [['FoodArrival', 1], ['DigestionSpeed', 1], ['Enzyme', 1]], 'a fresh game');

    // Sound: the first touch lets the page's Web Audio run, and the game's sound is queued on it.
    const audio = await page.evaluate(() => {
      const a = Module.audio;
      return a && a.context ? { state: a.context.state, queuedUntil: a.next } : null;
    });
    assert.ok(audio, 'the page plays through Web Audio');
    assert.equal(audio.state, 'running', 'the first touch started the sound');
    assert.ok(audio.queuedUntil > 0, 'the mixer\'s output is queued frame by frame');

    // Taps on the background (above the buttons, off the controls) must not buy anything.
    for (const [x, y] of [[60, 480], [330, 420], [200, 560]]) await page.touchscreen.tap(x, y);
    state = await run.state(page);
    assert.ok(state.upgrades.every((u) => u.level === 1), 'background taps bought nothing');

    // A key: W is the game's own +1000 shortcut.
    const before = state.money;
    await page.keyboard.press('w');
    state = await run.waitFor(page, 'the W key to add money', (s) => s.money >= before + 1000, 5);

    // Buying with a finger, at the button's centre as the game lays it out.
    let food = upgrade(state, 'FoodArrival');
    state = await run.waitFor(page, 'Food arrival to be affordable', (s) => upgrade(s, 'FoodArrival').interactable);
    food = upgrade(state, 'FoodArrival');
    assert.ok(food.reachable, 'nothing covers the button');
    const moneyBeforeBuy = state.money;
    await page.touchscreen.tap(food.x, food.y);
    state = await run.waitFor(page, 'the upgrade to be bought', (s) => upgrade(s, 'FoodArrival').level === 2, 5);
    assert.ok(state.money <= moneyBeforeBuy - food.price + 200,
              `the price (${food.price}) was paid: ${moneyBeforeBuy} -> ${state.money}`);
    assert.ok(upgrade(state, 'FoodArrival').price > food.price, 'the next level costs more');

    // The mouse buys too.
    const digestion = upgrade(state, 'DigestionSpeed');
    assert.ok(digestion.interactable, `Digestion speed is affordable: ${JSON.stringify(state)}`);
    await page.mouse.click(digestion.x, digestion.y);
    state = await run.waitFor(page, 'a mouse click to buy', (s) => upgrade(s, 'DigestionSpeed').level === 2, 5);

    // Two fingers: one held on the background, a second taps a button, which the engine's
    // multi-touch lets through (the first finger is the primary pointer, not the only one).
    const enzyme = upgrade(state, 'Enzyme');
    assert.ok(enzyme.interactable, `Enzyme is affordable: ${JSON.stringify(state)}`);
    const cdp = await page.context().newCDPSession(page);
    const held = { x: 60, y: 480, id: 1 }, second = { x: enzyme.x, y: enzyme.y, id: 2 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [held] });
    await run.waitFor(page, 'a frame with the first finger down', (s) => s.frames >= state.frames + 2, 5);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [held, second] });
    state = await run.state(page);
    await run.waitFor(page, 'a frame with both fingers down', (s) => s.frames >= state.frames + 2, 5);
    // A touchEnd names the fingers that lift.
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [second] });
    state = await run.waitFor(page, 'the second finger to buy', (s) => upgrade(s, 'Enzyme').level === 2, 5);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [held] });
    await cdp.detach();

    // Frame times while playing.
    await page.waitForTimeout(3000);
    await run.screenshot(page, '3-playing.png');
    state = await run.state(page);
    const frameMs = state.gameFrameMs.slice(-150);
    const mainThread = (await page.evaluate(() => window.__digestFrameMs)).slice(-150);
    figures.gameFrame = { frames: frameMs.length, medianMs: round(percentile(frameMs, 0.5), 3),
                          p95Ms: round(percentile(frameMs, 0.95), 3), maxMs: round(Math.max(...frameMs), 3) };
    figures.mainThreadFrame = { frames: mainThread.length, medianMs: round(percentile(mainThread, 0.5), 3),
                                p95Ms: round(percentile(mainThread, 0.95), 3) };
    assert.ok(frameMs.length >= 100, `frames were timed (${frameMs.length})`);

    // ---- a reload keeps the balance and the levels ----
    const saved = await run.state(page);
    const levels = saved.upgrades.map((u) => [u.name, u.level]);
    let stored = await run.storage(page);
    assert.equal(stored[`${kStore}.key:FoodArrival`], 'i:2', 'the level is in local storage');
    assert.equal(stored[`${kStore}.format`], '1');
    await page.reload();
    state = await run.reachPlay(page, 'after a reload');
    assert.deepEqual(state.upgrades.map((u) => [u.name, u.level]), levels, 'the levels survived the reload');
    assert.ok(state.money >= saved.money, `the balance survived the reload: ${saved.money} -> ${state.money}`);

    // ---- and so does a closed tab ----
    const beforeClose = await run.state(page);
    await page.close();
    page = await run.open(context);
    state = await run.reachPlay(page, 'in a new tab');
    assert.deepEqual(state.upgrades.map((u) => [u.name, u.level]), levels, 'the levels survived the closed tab');
    assert.ok(state.money >= beforeClose.money, `the balance survived the closed tab: ${beforeClose.money} -> ${state.money}`);

    // ---- a damaged value is reported and skipped; the game plays on ----
    run.expectedErrors = [/unreadable entry for key "FoodArrival": "lots" is not a 32-bit integer; skipped it/];
    await page.evaluate((name) => localStorage.setItem(`${name}.key:FoodArrival`, 'i:lots'), kStore);
    await page.reload();
    state = await run.reachPlay(page, 'with a damaged level');
    assert.equal(upgrade(state, 'FoodArrival').level, 1, 'the damaged level reads as the start level');
    assert.ok(state.money >= beforeClose.money, 'the other keys were kept');
    assert.ok((run.seenExpected || []).length >= 1, 'the damaged entry was reported on the console');

    // ---- a store of another format is moved aside whole; the game starts afresh ----
    run.seenExpected = [];
    run.expectedErrors = [/has format "99", not "1"\. Moved its entries to "digest\.damaged-[0-9TZ-]+" and started/];
    await page.evaluate((name) => localStorage.setItem(`${name}.format`, '99'), kStore);
    await page.reload();
    state = await run.reachPlay(page, 'with a foreign store');
    assert.equal(state.money, 0, 'a fresh balance');
    assert.ok(state.upgrades.every((u) => u.level === 1), 'fresh levels');
    stored = await run.storage(page);
    const moved = Object.keys(stored).filter((k) => k.startsWith(`${kStore}.damaged-`));
    assert.ok(moved.some((k) => k.endsWith('.format') && stored[k] === '99'), `moved aside, not deleted: ${moved}`);
    assert.ok(moved.some((k) => k.endsWith('.key:Money')), `the old balance is kept aside: ${moved}`);
    assert.equal(run.seenExpected.length, 1, 'the foreign store was reported once');
    run.expectedErrors = [];
    await context.close();

    assert.deepEqual(run.consoleErrors, [], 'no errors on the console');
  } finally {
    await browser.close();
    server.close();
  }
  fs.writeFileSync(path.join(options.out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`browser test: passed; screenshots and figures in ${options.out}`);
  console.log(JSON.stringify(figures, null, 2));
}

main().catch((error) => {
  console.error(`browser test FAILED: ${error.stack || error.message}`);
  process.exit(1);
});
