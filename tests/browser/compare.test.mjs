// The page and the command line agree: the same changes made in the page and
// given as options save the same print settings.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, makeHome, PanelPage, runHost, serve } from './support/panel.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// The settings file with its home's folder written as HOME: a favorite's
// path is the one thing that differs between two homes.
function savedSettings(file, home) {
  return readFileSync(file, 'utf8').split(home.dir).join('HOME');
}

test('what the page saves is what the command line saves for the same changes', async () => {
  const cli = makeHome();
  const page = makeHome();
  try {
    const cliOutput = path.join(cli.dir, 'settings.plist');
    const run = await runHost(['--set', 'MailNotifyJobEnd=True', '--set', 'MailAddress=ops@example.com',
      '--set', 'StapleMode=TopLeftCorner', '--job-name', 'Q4 report', '--save-favorite', 'Quarterly',
      '--output', cliOutput], cli.env);
    assert.equal(run.code, 0, run.stderr);

    const pageOutput = path.join(page.dir, 'settings.plist');
    const host = await serve(['--output', pageOutput], page.env);
    const panel = await PanelPage.open(browser, host.url);
    try {
      await panel.click(panel.byAction('clickedShowDetailedSettingsButton:'));
      const dialog = panel.modal();
      await panel.tab('Job');
      await panel.click(panel.control('MailNotifyJobEnd', 'input'));
      await panel.type(panel.control('MailAddress', 'input'), 'ops@example.com');
      await panel.click(dialog.locator('[data-action="okButton:"]'));
      assert.equal(await panel.state('data-modal-depth'), '0');
      // The panel's own staple pop-up, beside the print dialog's controls.
      await panel.choose(panel.control('StapleMode', 'select'), '1 Staple, Top Left');

      await panel.click(panel.byAction('clickedJobNameButton:'));
      const jobName = panel.modal();
      await panel.click(jobName.locator('input[type=radio][data-arg="1"]'));
      await panel.type(jobName.locator('input[type=text]').first(), 'Q4 report');
      await panel.click(jobName.locator('[data-default=true]'));

      await panel.click(panel.page.locator('#kz-save-favorite'));
      await panel.type(panel.modal().locator('input[type=text]').first(), 'Quarterly');
      await panel.click(panel.modal().locator('[data-default=true]'));
      assert.equal(await panel.state('data-modal-depth'), '0');

      await panel.click(panel.page.locator('#kz-save'));
      assert.equal(await panel.page.locator('#kz-message').count(), 0);
    } finally {
      await panel.close();
      await host.stop();
    }
    const saved = savedSettings(pageOutput, page);
    for (const change of ['ops@example.com', 'TopLeftCorner', 'Q4 report', 'HOME/', '/Quarterly.pfj'])
      assert.ok(saved.includes(change), `the page's save holds ${change}`);
    assert.equal(saved, savedSettings(cliOutput, cli));
  } finally {
    cli.remove();
    page.remove();
  }
});
