// Tests the lesson's web app folder in Chromium, served from 127.0.0.1 under the policy the README
// gives the administrator: installable, opening with no network after one visit, and replaced by
// a new build at the next visit.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { state } from './common.mjs';
import { findChromium } from './engines.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const appDir = resolve(process.env.TOLVANE_WEB_APP ?? join(here, '../../build-web/web'));
const readme = readFileSync(join(here, '../../README.md'), 'utf8');
// The policy exactly as the README writes it for the web app's server.
const policy = readme.slice(readme.indexOf('アプリとして使うとき'))
  .match(/^ {4,}Content-Security-Policy: (.+)$/m)?.[1];
const types = {
  html: 'text/html; charset=utf-8', js: 'text/javascript', css: 'text/css', png: 'image/png',
  svg: 'image/svg+xml', webmanifest: 'application/manifest+json',
};

const tests = [];
const test = (name, fn) => tests.push({ name, fn });
function check(cond, what) { if (!cond) throw new Error(what); }
function equal(actual, expected, what) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}: ${a}, expected ${e}`);
}

// The folder's files by name, as a build writes them.
const build = () => Object.fromEntries(readdirSync(appDir).map((n) => [n, readFileSync(join(appDir, n))]));

// The same build changed as a new one would be: a page script that says so, under a new address
// and a new cache name.
function nextBuild(files) {
  const next = { ...files };
  const text = (n) => files[n].toString('utf8');
  const address = text('index.html').match(/page\.js\?v=[0-9a-f]+/)[0];
  const cache = text('sw.js').match(/tolvane-kansu-[^"]+/)[0];
  next['page.js'] = Buffer.from(`${text('page.js')}\nwindow.tolvaneBuild = 2;\n`);
  next['index.html'] = Buffer.from(text('index.html').replace(address, `${address}2`));
  next['sw.js'] = Buffer.from(text('sw.js').replace(address, `${address}2`).replace(cache, `${cache}-2`));
  return next;
}

// A plain static server of one folder's files under /lesson/, whose files can be swapped.
async function serve(files) {
  const server = { files, requests: [] };
  server.http = createServer((req, res) => {
    const path = new URL(req.url, 'http://x').pathname;
    server.requests.push(path);
    const name = path === '/lesson/' ? 'index.html' : path.replace(/^\/lesson\//, '');
    const body = server.files[name];
    if (!path.startsWith('/lesson/') || !body) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[name.split('.').pop()], 'Content-Security-Policy': policy });
    res.end(body);
  });
  await new Promise((r) => server.http.listen(0, '127.0.0.1', r));
  server.url = `http://127.0.0.1:${server.http.address().port}/lesson/`;
  server.stop = () => new Promise((r) => { server.http.closeAllConnections(); server.http.close(r); });
  return server;
}

// A pupil's visit: the page opened, and the lesson up, with every refusal of the policy noted.
async function visit(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.addInitScript(() => {
    window.refused = [];
    document.addEventListener('securitypolicyviolation', (e) => window.refused.push(`${e.violatedDirective} ${e.blockedURI.slice(0, 40)} ${e.sourceFile}:${e.lineNumber}`));
  });
  await page.goto(url);
  await page.waitForFunction(() => window.tolvane && document.querySelector('#kokuban canvas')?.width > 0);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller);
  return { page, errors };
}

// Waits until the page's caches are as wanted, asking every 100 ms for at most 10 s.
async function cachesBecome(page, wanted, what) {
  for (let i = 0; ; ++i) {
    const names = await page.evaluate(() => caches.keys());
    if (wanted(names)) return;
    if (i === 100) throw new Error(`${what}: caches ${JSON.stringify(names)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The lesson works: 出す pressed by the mouse moves the figure one step.
async function works(page) {
  await page.click('#susumu');
  equal((await state(page)).px, 301, 'P after one step');
}

async function clean(page, errors) {
  equal(await page.evaluate(() => window.refused), [], 'refused by the policy');
  equal(errors, [], 'page errors');
}

// A pupil's browser with a profile of its own, as installing and keeping need; a private window
// can do neither.
async function profile() {
  const dir = mkdtempSync(join(tmpdir(), 'tolvane-profile-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: findChromium(), headless: true,
    args: ['--no-first-run', '--disable-sync', '--disable-background-networking', '--disable-component-update'],
  });
  const close = context.close.bind(context);
  context.close = async () => { await close(); rmSync(dir, { recursive: true, force: true }); };
  return context;
}

// A server of the folder's files and a pupil's browser, both ended once fn is done.
async function served(fn) {
  const server = await serve(build());
  const context = await profile();
  try {
    await fn(server, context);
  } finally {
    await context.close();
    await server.stop();
  }
}

// Waits until the page's browser keeps the next build alone.
const newBuildKept = (page) => cachesBecome(page,
  (names) => names.length === 1 && names[0].endsWith('-2'), 'the new build kept in place of the old');

test('the folder is a web app Chromium can install, under the README\'s policy', () => served(async (server, context) => {
  check(policy && !/'unsafe-inline'|'unsafe-eval'/.test(policy), `a strict policy in the README: ${policy}`);
  const { page, errors } = await visit(context, server.url);
  const cdp = await context.newCDPSession(page);
  const { errors: manifestErrors, data } = await cdp.send('Page.getAppManifest');
  equal(manifestErrors, [], 'manifest errors');
  check(data, 'no manifest');
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  equal(installabilityErrors, [], 'installability errors');
  const shown = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  equal([shown.name, shown.lang], ['関数の利用', 'ja'], 'name and language');
  check(['standalone', 'fullscreen'].includes(shown.display), `display ${shown.display}`);
  check(shown.icons.some((i) => i.sizes === '256x256' && i.type === 'image/png'), 'a large icon');
  await works(page);
  await clean(page, errors);
}));

test('after one visit the lesson opens and works with the server stopped and no network', () => served(async (server, context) => {
  const first = await visit(context, server.url);
  await first.page.close();
  await server.stop();
  await context.setOffline(true);
  const { page, errors } = await visit(context, server.url);
  equal(await page.title(), '３.１次関数 (by Tolvane)', 'title');
  await works(page);
  await page.click('#jidou');
  await page.waitForFunction(() => window.tolvane.state().px < 301);
  await page.click('#tomeru');
  await clean(page, errors);
}));

test('a new build on the server replaces the kept one at the next visit, and is kept in its place', () => served(async (server, context) => {
  const old = await visit(context, server.url);
  await old.page.close();
  server.files = nextBuild(server.files);
  const { page, errors } = await visit(context, server.url);
  equal(await page.evaluate(() => window.tolvaneBuild), 2, 'the new build at the next visit');
  await newBuildKept(page);
  await works(page);
  await clean(page, errors);
  await page.close();
  await server.stop();
  await context.setOffline(true);
  const offline = await visit(context, server.url);
  equal(await offline.page.evaluate(() => window.tolvaneBuild), 2, 'the new build kept for no network');
  await works(offline.page);
}));

test('a page left open keeps its build while a new one arrives', () => served(async (server, context) => {
  const open = await visit(context, server.url);
  await open.page.click('#susumu');
  server.files = nextBuild(server.files);
  const next = await visit(context, server.url);
  equal(await next.page.evaluate(() => window.tolvaneBuild), 2, 'the new build in a new tab');
  await newBuildKept(next.page);
  equal(await open.page.evaluate(() => window.tolvaneBuild), undefined, 'the open page not reloaded');
  await open.page.click('#susumu');
  equal((await state(open.page)).px, 292, 'the open page goes on');
  await clean(open.page, open.errors);
}));

const only = process.argv[2];
let failed = 0, ran = 0;
for (const { name, fn } of tests) {
  if (only && !name.includes(only)) continue;
  ++ran;
  try {
    await fn();
    console.log(`ok - ${name}`);
  } catch (e) {
    ++failed;
    console.log(`not ok - ${name}\n  ${e.message.split('\n').join('\n  ')}`);
  }
}
console.log(failed ? `${failed} failed` : `all ${ran} passed`);
process.exit(failed ? 1 : 0);
