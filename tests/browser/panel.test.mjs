// The panel in Debian's chromium: the engine's alerts, a refused keystroke,
// the detailed-settings dialog's check, the job name and the session's token.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, makeHome, PanelPage, serve } from './support/panel.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// A served panel in a home of its own, opened in a fresh browser context.
async function openPanel(args = [], options = {}) {
  const home = makeHome();
  const host = await serve(args, home.env);
  const panel = await PanelPage.open(browser, host.url, options);
  return {
    host, panel,
    done: async () => { await panel.close(); await host.stop(); home.remove(); },
  };
}

async function openDetailedSettings(panel) {
  await panel.click(panel.byAction('clickedShowDetailedSettingsButton:'));
  assert.equal(await panel.state('data-modal-depth'), '1');
  return panel.modal();
}

describe('the main panel and its dialogs', () => {
  test('shows the print dialog with the panel, and its dialogs on top', async () => {
    const { panel, done } = await openPanel();
    try {
      await assert.doesNotReject(panel.page.locator('section#main').waitFor());
      assert.equal(await panel.page.locator('#kz-print').isHidden(), true, 'no --printer, no Print button');
      await panel.screenshot('main-panel');

      const dialog = await openDetailedSettings(panel);
      assert.ok(await dialog.locator('[role=tab]').count() > 3, 'the panes are tabs');
      await panel.tab('Finishing+Output');
      assert.equal(await dialog.locator('[role=tab][aria-selected=true]').getAttribute('data-identifier'),
        'Finishing+Output');
      await panel.screenshot('detailed-settings');
      await panel.click(dialog.locator('[data-action="cancelButton:"]'));
      assert.equal(await panel.state('data-modal-depth'), '0');
    } finally { await done(); }
  });

  test('no control covers another, in the panel or in any pane of the detailed settings', async () => {
    const { panel, done } = await openPanel();
    try {
      assert.deepEqual(await panel.overlaps(panel.page.locator('section#main')), []);
      const dialog = await openDetailedSettings(panel);
      const tabs = await dialog.locator('[role=tablist]').first().locator('[role=tab]').evaluateAll((all) => all.map((t) => t.dataset.identifier));
      for (const identifier of tabs) {
        await panel.tab(identifier);
        assert.deepEqual(await panel.overlaps(dialog), [], identifier);
      }
    } finally { await done(); }
  });

  test('a conflicting pane option asks, and No keeps the other options while Yes repairs them', async () => {
    const { panel, done } = await openPanel(['--set', 'TNMediaType=Envelope']);
    try {
      await openDetailedSettings(panel);
      await panel.tab('Layout');
      const mode = panel.control('ImpositionMode_ImpositionCustomMode', 'select');
      const before = await mode.getAttribute('data-title');
      assert.notEqual(before, 'Booklet');

      await panel.choose(mode, 'Booklet');
      assert.equal(await panel.state('data-alert'), 'true');
      const alert = panel.alert();
      assert.match(await alert.locator('#alert\\.message').innerText(), /\S/);
      // While the alert waits, the page's own buttons are refused too.
      await panel.click(alert.locator('#alert\\.b1'));
      assert.equal(await panel.state('data-alert'), 'false');
      assert.equal(await mode.getAttribute('data-title'), before, 'No refused the setting');

      await panel.choose(mode, 'Booklet');
      assert.equal(await panel.state('data-alert'), 'true');
      await panel.click(panel.alert().locator('#alert\\.b0'));
      assert.equal(await panel.state('data-alert'), 'false');
      assert.equal(await mode.getAttribute('data-title'), 'Booklet', 'Yes applied the repair');
    } finally { await done(); }
  });

  test('confirming the detailed settings without a required value says what is missing', async () => {
    const { panel, done } = await openPanel();
    try {
      const dialog = await openDetailedSettings(panel);
      await panel.tab('Job');
      const secure = panel.control('SecurityPrint', 'input');
      await panel.click(secure);
      assert.equal(await panel.control('SecurityPrint', 'input').isChecked(), true);
      await panel.click(dialog.locator('[data-action="okButton:"]'));
      assert.equal(await panel.state('data-alert'), 'true');
      assert.match(await panel.alert().innerText(), /password/i);
      await panel.click(panel.alert().locator('#alert\\.b0'));
      // The dialog stays open for the missing value.
      assert.equal(await panel.state('data-modal-depth'), '1');
      await panel.type(panel.control('SecurityPrintPassword', 'input'), '2468');
      await panel.click(panel.modal().locator('[data-action="okButton:"]'));
      assert.equal(await panel.state('data-modal-depth'), '0');
      assert.equal(await panel.state('data-alert'), 'false');
    } finally { await done(); }
  });

  test('the job-name field refuses a control character with a beep the page shows, then takes the name', async () => {
    const { panel, done } = await openPanel();
    try {
      await panel.click(panel.byAction('clickedJobNameButton:'));
      const dialog = panel.modal();
      await panel.click(dialog.locator('input[type=radio][data-arg="1"]'));
      const field = dialog.locator('input[type=text]').first();
      await panel.screenshot('job-name');
      const beepsBefore = Number(await panel.state('data-beeps'));
      // Pasted text with a tab in it: the tab is refused, the rest typed.
      await panel.type(field, 'Q4\treport');
      assert.equal(Number(await panel.state('data-beeps')), beepsBefore + 1);
      assert.equal(await panel.page.locator('body').getAttribute('data-beeped'), '1');
      assert.equal(await dialog.locator('input[type=text]').first().getAttribute('data-value'), 'Q4report');
      await panel.type(dialog.locator('input[type=text]').first(), 'Q4 report');
      assert.equal(await dialog.locator('input[type=text]').first().getAttribute('data-value'), 'Q4 report');
      await panel.click(dialog.locator('[data-default=true]'));
      assert.equal(await panel.state('data-modal-depth'), '0');
      await panel.click(panel.page.locator('#kz-save'));
      assert.match(await panel.page.locator('#kz-saved').innerText(), /JobName = Q4 report/);
    } finally { await done(); }
  });

  test('speaks Japanese to a browser that prefers it', async () => {
    const { panel, done } = await openPanel([], { locale: 'ja-JP' });
    try {
      assert.equal(await panel.page.locator('html').getAttribute('lang'), 'ja');
      assert.equal(await panel.page.locator('#kz-save').innerText(), '保存');
      assert.equal(await panel.page.locator('#kz-close').innerText(), '閉じる');
      const dialog = await openDetailedSettings(panel);
      // The panel's own texts come from its Japanese strings.
      assert.match(await dialog.innerText(), /[\u3040-\u30ff\u4e00-\u9fff]/);
    } finally { await done(); }
  });

  test('refuses requests without the session token', async () => {
    const { host, panel, done } = await openPanel();
    try {
      const status = await panel.page.evaluate(async (base) => {
        const bare = await fetch(`${base}/save`, { method: 'POST', credentials: 'same-origin' });
        const other = await fetch(`${base}/action`, {
          method: 'POST', credentials: 'same-origin', headers: { 'X-KZ-Token': '0'.repeat(32) },
          body: new URLSearchParams({ target: 'main', op: 'key', arg: 'return' }),
        });
        return [bare.status, other.status];
      }, host.base);
      assert.deepEqual(status, [403, 403]);
      // Another browser without the page's cookie gets nothing.
      const stranger = await browser.newContext();
      const page = await stranger.newPage();
      const answer = await page.goto(`${host.base}/`);
      assert.equal(answer.status(), 403);
      await stranger.close();
    } finally { await done(); }
  });
});
