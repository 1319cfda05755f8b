// Favorites in the page: the save dialog, the manager, and its file panels,
// where the page names no path.
import assert from 'node:assert/strict';
import { existsSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, makeHome, PanelPage, runHost, serve } from './support/panel.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// Where the host keeps the favorites of a home.
async function favoritesFolder(env) {
  const listed = await runHost(['--save-favorite', 'Probe', '--favorites'], env);
  assert.equal(listed.code, 0, listed.stderr);
  const line = listed.stdout.split('\n').find((l) => l.startsWith('Probe\t'));
  const folder = path.dirname(line.split('\t')[2]);
  assert.equal((await runHost(['--delete-favorite', 'Probe'], env)).code, 0);
  return folder;
}

describe('favorites in the page', () => {
  test('saves a favorite through the save dialog, then exports and imports it in the manager', async () => {
    const home = makeHome();
    const folder = await favoritesFolder(home.env);
    const host = await serve(['--set', 'ColorModel=Gray'], home.env);
    const panel = await PanelPage.open(browser, host.url);
    try {
      await panel.click(panel.page.locator('#kz-save-favorite'));
      const save = panel.modal();
      const [name, comment] = [save.locator('input[type=text]').nth(0), save.locator('input[type=text]').nth(1)];
      await panel.type(name, 'Quarterly');
      await panel.type(comment, 'Gray, for the board');
      await panel.screenshot('favorite-save');
      await panel.click(save.locator('[data-default=true]'));
      assert.equal(await panel.state('data-modal-depth'), '0');
      assert.ok(existsSync(path.join(folder, 'Quarterly.pfj')));
      assert.equal(await panel.page.locator('select[data-action="selectFavorite:"] option:checked').innerText(),
        'Quarterly');

      // The page's chooser brings the favorite back after a change.
      await panel.choose(panel.control('OffsetMode', 'select'), 'Each Job');
      const chooser = panel.page.getByLabel('Favorite', { exact: true });
      assert.equal(await chooser.locator('option:checked').innerText(), 'Changed: Quarterly');
      await panel.choose(chooser, 'Quarterly');
      assert.equal(await panel.control('OffsetMode', 'select').getAttribute('data-title'), 'Off');
      assert.equal(await chooser.locator('option', { hasText: 'Changed' }).count(), 0);

      await panel.click(panel.page.locator('#kz-favorites'));
      const manager = panel.modal();
      await panel.click(manager.locator('[role=treeitem]', { hasText: 'Quarterly' }));
      await panel.screenshot('favorites-manager');

      // Export: a plain name only, written inside the panel's folder.
      await panel.click(manager.locator('[data-action="clickedExport:"]'));
      const exportPanel = panel.sheet();
      assert.equal(await exportPanel.getAttribute('data-class'), 'SavePanel');
      const fileName = exportPanel.locator('input[data-identifier=name]');
      await panel.type(fileName, '../Escaped.pfj');
      assert.match(await panel.page.locator('#kz-message').innerText(), /file name/i);
      assert.equal(await exportPanel.locator('input[data-identifier=name]').getAttribute('data-value'),
        'Quarterly.pfj');
      await panel.type(exportPanel.locator('input[data-identifier=name]'), 'Board copy.pfj');
      await panel.click(exportPanel.locator('[data-action="ok:"]'));
      assert.ok(existsSync(path.join(folder, 'Board copy.pfj')));
      assert.ok(!existsSync(path.join(folder, '..', 'Escaped.pfj')));

      // Import: one of the files the panel lists, nothing else.
      await panel.click(manager.locator('[data-action="clickedImport:"]'));
      const importPanel = panel.sheet();
      assert.equal(await importPanel.getAttribute('data-class'), 'OpenPanel');
      await panel.screenshot('favorites-import');
      assert.deepEqual(await importPanel.locator('[data-op=file]').allInnerTexts(),
        readdirSync(folder).filter((f) => f.endsWith('.pfj')).sort());
      await panel.click(importPanel.locator('[data-op=file]', { hasText: 'Board copy.pfj' }));
      assert.equal(await importPanel.locator('[data-op=file][aria-selected=true]').innerText(), 'Board copy.pfj');
      await panel.click(importPanel.locator('[data-action="ok:"]'));
      assert.equal(await panel.page.locator('section.window.sheet').count(), 0);
      assert.equal(await manager.locator('[role=treeitem]', { hasText: 'Board copy' }).count(), 1);
      await panel.click(manager.locator('[data-action="okButton:"], [data-action="ok:"]').first());
      assert.equal(await panel.state('data-modal-depth'), '0');
    } finally {
      await panel.close();
      await host.stop();
      home.remove();
    }
  });
});
