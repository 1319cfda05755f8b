// The page only shows what the server renders and sends back what the user
// does; every rule runs in the panel itself.
(() => {
  'use strict';
  const token = document.querySelector('meta[name="kz-token"]').content;
  const root = document.getElementById('kz-root');
  const japanese = (navigator.languages || [navigator.language]).some((l) => /^ja\b/i.test(l));
  if (japanese) {
    document.getElementById('kz-save').textContent = '保存';
    document.getElementById('kz-print').textContent = '印刷';
    document.getElementById('kz-save-favorite').textContent = 'お気に入りを保存…';
    document.getElementById('kz-favorites').textContent = 'お気に入り…';
    document.getElementById('kz-close').textContent = '閉じる';
  }
  const favoriteLabel = document.getElementById('kz-favorite-label');
  const favoriteSlot = document.getElementById('kz-favorite-slot');
  let busy = Promise.resolve();
  let beeps = null;
  let beepTimer = 0;

  // The toolkit's beep (a refused keystroke, a refused OK) as a short flash;
  // data-beeped counts the beeps this page has shown.
  function signalBeep(count) {
    if (beeps !== null && count > beeps) {
      document.body.dataset.beeped = String(Number(document.body.dataset.beeped || 0) + count - beeps);
      document.body.classList.remove('kz-beep');
      void document.body.offsetWidth;  // restarts the flash
      document.body.classList.add('kz-beep');
      clearTimeout(beepTimer);
      beepTimer = setTimeout(() => document.body.classList.remove('kz-beep'), 600);
    }
    beeps = count;
  }

  function show(html) {
    const focused = document.activeElement && document.activeElement.id;
    root.innerHTML = html;
    // The page's policy refuses style attributes in markup; the frames come
    // as data and are set through the style object, which it allows.
    for (const el of root.querySelectorAll('[data-style]')) el.style.cssText = el.dataset.style;
    // The favorite chooser comes with the panel's state and lives in the
    // page's button row.
    const chooser = root.querySelector('#kz-favorite');
    favoriteSlot.replaceChildren(...(chooser ? [chooser] : []));
    favoriteLabel.hidden = !chooser;
    if (chooser && japanese && chooser.dataset.label) favoriteLabel.textContent = chooser.dataset.label;
    const state = document.getElementById('kz-state');
    if (state) signalBeep(Number(state.dataset.beeps));
    const alertBox = document.getElementById('alert');
    const target = alertBox ? alertBox.querySelector('[data-default]')
                            : (focused && document.getElementById(focused));
    if (target) target.focus();
  }

  // data-busy counts the requests not yet shown, for whoever waits for the
  // page to settle.
  let pending = 0;
  function track(request) {
    root.dataset.busy = String(++pending);
    const done = () => { root.dataset.busy = String(--pending); };
    return request.then(done, done);
  }

  function post(path, fields) {
    const body = new URLSearchParams(Object.assign({ token }, fields));
    busy = track(busy.then(() => fetch(path, {
      method: 'POST', body, credentials: 'same-origin', headers: { 'X-KZ-Token': token },
    }).then((r) => r.text()).then(show)));
    return busy;
  }

  function act(el, op, arg) {
    post('/action', { target: el.dataset.target || el.id, op, arg: arg === undefined ? '' : String(arg) });
  }

  root.addEventListener('click', (e) => {
    const el = e.target.closest('[data-op]');
    if (!el || el.disabled) return;
    const op = el.dataset.op;
    if (['click', 'step', 'tab', 'row', 'expand', 'alert', 'file'].includes(op) &&
        !(el.tagName === 'INPUT' && op === 'click' && e.detail === 0 && false)) {
      if (el.tagName === 'INPUT') e.preventDefault();  // the server decides the new state
      if (op === 'expand') e.stopPropagation();
      act(el, op, el.dataset.arg);
    } else if (op === 'choose' && el.tagName === 'INPUT') {
      e.preventDefault();
      act(el, 'choose', el.dataset.arg);
    }
  });
  root.addEventListener('change', (e) => {
    const el = e.target;
    const op = el.dataset.op;
    if (op === 'choose' && el.tagName === 'SELECT') act(el, 'choose', el.value);
    else if (op === 'type' && el.dataset.entered !== el.value) act(el, 'type', el.value);
    else if (op === 'slide' || op === 'date') act(el, op, el.value);
  });
  root.addEventListener('keydown', (e) => {
    const el = e.target;
    if (e.key === 'Enter' && el.dataset && el.dataset.op === 'type') {
      e.preventDefault();
      // Return commits the text: the change event that follows sends nothing more.
      el.dataset.entered = el.value;
      act(el, 'enter', el.value);
    } else if ((e.key === 'Enter' || e.key === ' ') && el.getAttribute && el.getAttribute('role') === 'treeitem') {
      e.preventDefault();
      act(el, 'row', el.dataset.arg);
    } else if ((e.key === 'Enter' || e.key === ' ') && el.dataset && el.dataset.op === 'file') {
      e.preventDefault();
      act(el, 'file', el.dataset.arg);
    } else if (e.key === 'Escape') {
      const dialog = root.querySelector('.window.sheet, .window.modal');
      if (dialog) act({ id: dialog.id, dataset: {} }, 'key', 'escape');
    }
  });
  document.getElementById('kz-save').addEventListener('click', () => post('/save', {}));
  document.getElementById('kz-save-favorite').addEventListener('click', () => post('/favorites', { dialog: 'save' }));
  document.getElementById('kz-favorites').addEventListener('click', () => post('/favorites', { dialog: 'manage' }));
  favoriteSlot.addEventListener('change', (e) => post('/favorite', { index: e.target.value }));
  document.getElementById('kz-print').addEventListener('click', () => post('/print', {}));
  document.getElementById('kz-close').addEventListener('click', () => {
    navigator.sendBeacon('/close', new URLSearchParams({ token }));
    window.close();
  });
  window.addEventListener('pagehide', () => navigator.sendBeacon('/close', new URLSearchParams({ token })));
  busy = track(fetch('/view', { credentials: 'same-origin' }).then((r) => r.text()).then(show));
})();
