// The page only shows what the server renders and sends back what the user
// does; every rule runs in the panel itself.
(() => {
  'use strict';
  const token = document.querySelector('meta[name="kz-token"]').content;
  const root = document.getElementById('kz-root');
  const japanese = (navigator.languages || [navigator.language]).some((l) => /^ja\b/i.test(l));
  if (japanese) {
    document.getElementById('kz-save').textContent = '保存';
    document.getElementById('kz-close').textContent = '閉じる';
  }
  let busy = Promise.resolve();

  function show(html) {
    const focused = document.activeElement && document.activeElement.id;
    root.innerHTML = html;
    const alertBox = document.getElementById('alert');
    const target = alertBox ? alertBox.querySelector('[data-default]')
                            : (focused && document.getElementById(focused));
    if (target) target.focus();
  }

  function post(path, fields) {
    const body = new URLSearchParams(Object.assign({ token }, fields));
    busy = busy.then(() => fetch(path, {
      method: 'POST', body, credentials: 'same-origin', headers: { 'X-KZ-Token': token },
    }).then((r) => r.text()).then(show));
    return busy;
  }

  function act(el, op, arg) {
    post('/action', { target: el.dataset.target || el.id, op, arg: arg === undefined ? '' : String(arg) });
  }

  root.addEventListener('click', (e) => {
    const el = e.target.closest('[data-op]');
    if (!el || el.disabled) return;
    const op = el.dataset.op;
    if (['click', 'step', 'tab', 'row', 'expand', 'alert'].includes(op) &&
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
    else if (op === 'type') act(el, 'type', el.value);
    else if (op === 'slide' || op === 'date') act(el, op, el.value);
  });
  root.addEventListener('keydown', (e) => {
    const el = e.target;
    if (e.key === 'Enter' && el.dataset && el.dataset.op === 'type') {
      e.preventDefault();
      act(el, 'enter', el.value);
    } else if ((e.key === 'Enter' || e.key === ' ') && el.getAttribute && el.getAttribute('role') === 'treeitem') {
      e.preventDefault();
      act(el, 'row', el.dataset.arg);
    } else if (e.key === 'Escape') {
      const dialog = root.querySelector('.window.sheet, .window.modal');
      if (dialog) act({ id: dialog.id, dataset: {} }, 'key', 'escape');
    }
  });
  document.getElementById('kz-save').addEventListener('click', () => post('/save', {}));
  document.getElementById('kz-close').addEventListener('click', () => {
    navigator.sendBeacon('/close', new URLSearchParams({ token }));
    window.close();
  });
  window.addEventListener('pagehide', () => navigator.sendBeacon('/close', new URLSearchParams({ token })));
  fetch('/view', { credentials: 'same-origin' }).then((r) => r.text()).then(show);
})();
