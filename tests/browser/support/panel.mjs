// What every browser test needs: the built host serving its panel in a home
// of its own, Debian's chromium, and a page that waits for the panel to
// settle after each thing the user does.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const hostProgram = process.env.KZ_PRINT_HOST;
if (!hostProgram) throw new Error('KZ_PRINT_HOST names the kzprint-host to test');
// Where the README's pictures go; none when unset.
export const screenshotFolder = process.env.KZ_SCREENSHOTS || '';

// A home, data and configuration folder of the test's own, so that favorites
// and preferences never touch the user's.
export function makeHome() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'kzbrowser-'));
  const env = { ...process.env, HOME: dir };
  for (const [name, sub] of [['XDG_DATA_HOME', 'data'], ['XDG_CONFIG_HOME', 'config'],
    ['XDG_CACHE_HOME', 'cache'], ['XDG_STATE_HOME', 'state']]) {
    env[name] = path.join(dir, sub);
    mkdirSync(env[name], { recursive: true });
  }
  return { dir, env, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// Runs the host to its end; its exit code and output.
export function runHost(args, env) {
  return new Promise((resolve, reject) => {
    const child = spawn(hostProgram, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (d) => { stdout += d; });
    child.stderr.on('data', (d) => { stderr += d; });
    child.on('error', reject);
    child.on('close', (code) => resolve({ code, stdout, stderr }));
  });
}

// Starts `kzprint-host --serve 127.0.0.1:0 ARGS`; resolves with the address
// it prints first, and the means to wait for its end.
export function serve(args, env) {
  const child = spawn(hostProgram, ['--serve', '127.0.0.1:0', '--serve-idle', '300', ...args],
    { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const exited = new Promise((resolve) => child.on('close', (code) => resolve(code)));
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`the host printed no address: ${stderr}`)), 60000);
    child.stdout.on('data', (d) => {
      out += d;
      const line = out.split('\n');
      if (line.length < 2) return;
      clearTimeout(timer);
      resolve({
        url: line[0],
        base: line[0].slice(0, line[0].indexOf('/?token=')),
        token: line[0].slice(line[0].indexOf('?token=') + 7),
        stderr: () => stderr,
        exited,
        // Ends the session as the page's Close button does; the host's exit code.
        stop: async () => {
          if (child.exitCode !== null || child.signalCode !== null) return child.exitCode;
          const base = line[0].slice(0, line[0].indexOf('/?token='));
          const token = line[0].slice(line[0].indexOf('?token=') + 7);
          const port = base.slice(base.lastIndexOf(':') + 1);
          await fetch(`${base}/close`, {
            method: 'POST', body: new URLSearchParams({ token }),
            headers: { Cookie: `kz_session_${port}=${token}` },
          }).catch(() => {});
          const timeout = setTimeout(() => child.kill('SIGKILL'), 20000);
          const code = await exited;
          clearTimeout(timeout);
          return code;
        },
      });
    });
    child.on('error', reject);
    exited.then((code) => reject(new Error(`the host ended (${code}) before serving: ${stderr}`)));
  });
}

export async function launchBrowser() {
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  // The machine's network is closed: chromium's own connections only fail.
  return chromium.launch({
    executablePath: process.env.KZ_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [...(root ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// The panel as the user sees it in one browser page.
export class PanelPage {
  constructor(page) { this.page = page; }

  static async open(browser, url, { locale = 'en-US' } = {}) {
    const context = await browser.newContext({ locale, viewport: { width: 1400, height: 900 } });
    // A control that never shows fails the test soon rather than at ctest's limit.
    context.setDefaultTimeout(15000);
    const page = await context.newPage();
    const panel = new PanelPage(page);
    await page.goto(url);
    await panel.settled();
    return panel;
  }

  async close() { await this.page.context().close(); }

  // Every request the page made is answered and shown.
  async settled() {
    await this.page.waitForFunction(() => {
      const root = document.getElementById('kz-root');
      return root && root.dataset.busy === '0' && document.getElementById('kz-state');
    }, null, { timeout: 60000 });
  }

  async state(name) {
    return this.page.locator('#kz-state').getAttribute(name);
  }

  // The first element of that tag in the option control of KEY (or the
  // control itself), in the topmost dialog when one is open.
  control(key, tag) {
    // Windows come in the order they opened: a dialog after the print dialog.
    return this.page.locator('section.window.modal, section#main').last()
      .locator(`${tag}[data-key="${key}"], [data-key="${key}"] ${tag}`).first();
  }

  byAction(action) { return this.page.locator(`[data-action="${action}"]`).first(); }

  async click(locator) {
    await locator.click();
    await this.settled();
  }

  async choose(select, label) {
    await select.selectOption({ label });
    await this.settled();
  }

  // Types into a field and leaves it with Return, as a user ends an entry.
  async type(field, text) {
    await field.fill(text);
    await field.press('Enter');
    await this.settled();
  }

  modal() { return this.page.locator('section.window.modal').last(); }
  sheet() { return this.page.locator('section.window.sheet').last(); }
  alert() { return this.page.locator('#alert'); }

  // Opens the tab whose pane has the identifier.
  async tab(identifier) {
    await this.click(this.page.locator(`[role=tab][data-identifier="${identifier}"]`));
  }

  // Pairs of visible controls of one window whose boxes on the page cover
  // each other by more than a pixel, each as "A covers B".
  async overlaps(window) {
    return window.evaluate((section) => {
      const boxes = [];
      for (const el of section.querySelectorAll('.view')) {
        if (el.matches('div.view:not(.matrix)') || el.closest('section.window') !== section) continue;
        if (el.matches('span.label') && !el.textContent.trim()) continue;
        // What a scrolled or clipping box around it hides does not count.
        const box = el.getBoundingClientRect();
        const r = { left: box.left, top: box.top, right: box.right, bottom: box.bottom };
        for (let up = el.parentElement; up && up !== section; up = up.parentElement) {
          if (getComputedStyle(up).overflow === 'visible') continue;
          const clip = up.getBoundingClientRect();
          r.left = Math.max(r.left, clip.left); r.top = Math.max(r.top, clip.top);
          r.right = Math.min(r.right, clip.right); r.bottom = Math.min(r.bottom, clip.bottom);
        }
        if (r.right - r.left < 1 || r.bottom - r.top < 1) continue;
        const name = (el.dataset.key || el.closest('[data-key]')?.dataset.key || '') + ' ' + el.tagName +
          ' "' + (el.textContent || el.dataset.title || '').trim().slice(0, 30) + '"';
        boxes.push({ name, r });
      }
      const found = [];
      for (let i = 0; i < boxes.length; ++i) {
        for (let j = i + 1; j < boxes.length; ++j) {
          const a = boxes[i].r, b = boxes[j].r;
          const w = Math.min(a.right, b.right) - Math.max(a.left, b.left);
          const h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
          if (w > 1 && h > 1) found.push(`${boxes[i].name} covers ${boxes[j].name}`);
        }
      }
      return found;
    });
  }

  async screenshot(name) {
    if (!screenshotFolder) return;
    mkdirSync(screenshotFolder, { recursive: true });
    // The same picture every run: no hovered control, no flash half-way.
    await this.page.mouse.move(0, 0);
    await this.page.screenshot({
      path: path.join(screenshotFolder, `${name}.png`), fullPage: true, animations: 'disabled', caret: 'hide',
    });
  }
}
