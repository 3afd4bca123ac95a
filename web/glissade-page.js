// The page around the game: the screen's whole-factor size, full screen and its keys, messages,
// and the settings of the game's runtime (Module), read by glissade.js when it starts.
'use strict';
var glissadePage = (function () {
  var canvas = document.getElementById('screen');
  var stage = document.getElementById('stage');
  var status = document.getElementById('status');
  var note = document.getElementById('note');
  var failed = false;

  // The largest whole factor at which 320x240 fits the room the page gives it.
  function fitScreen() {
    var full = document.fullscreenElement === stage;
    var width = full ? window.innerWidth : document.documentElement.clientWidth - 24;
    var height = (full ? window.innerHeight : window.innerHeight - 44 - 30) - 52;  // the buttons' row
    var factor = Math.max(1, Math.floor(Math.min(width / 320, height / 240)));
    stage.style.setProperty('--screen-width', 320 * factor + 'px');
    stage.style.setProperty('--screen-height', 240 * factor + 'px');
    canvas.dataset.factor = String(factor);
  }

  function say(text, isProblem) {
    note.textContent = text;
    note.hidden = false;
    if (isProblem) note.className = 'problem';
  }

  function problem(text) {
    if (failed) return;
    failed = true;
    status.textContent = '';
    say(text + ' Reload the page to try again; if it keeps failing, the game\'s files are incomplete on this server.', true);
  }

  // The buttons beside the screen press the key they stand for, as real key events that the
  // game's library hears: held while the finger or the mouse button is down, and at least long
  // enough for the game, which looks at its keys once a frame, to see a short tap.
  var shortestPress = 120;
  function sendKey(type, button) {
    var event = new KeyboardEvent(type, {key: button.dataset.key, bubbles: true, cancelable: true});
    var code = Number(button.dataset.code);
    Object.defineProperty(event, 'keyCode', {get: function () { return code; }});
    Object.defineProperty(event, 'which', {get: function () { return code; }});
    document.dispatchEvent(event);
  }
  Array.prototype.forEach.call(document.querySelectorAll('#buttons button'), function (button) {
    var pressedAt = null;
    function press(event) {
      event.preventDefault();
      if (pressedAt !== null) return;
      pressedAt = Date.now();
      sendKey('keydown', button);
    }
    function release() {
      if (pressedAt === null) return;
      var wait = Math.max(0, shortestPress - (Date.now() - pressedAt));
      pressedAt = null;
      setTimeout(function () { sendKey('keyup', button); }, wait);
    }
    button.addEventListener('pointerdown', press);
    ['pointerup', 'pointercancel', 'pointerleave'].forEach(function (kind) { button.addEventListener(kind, release); });
  });

  // Full screen is the stage: the screen and its buttons, on black.
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
    canvas.focus();
  }

  // F11 and Alt+Enter toggle full screen as the button does. They are handled in the key's own
  // event, as browsers grant full screen only there, and stopped before the game's library,
  // which listens on the document, hears them: Alt+Enter would otherwise be the game's Return.
  // The release of a key stopped so is stopped too, and so is its repeat while held.
  var stoppedKeys = {};
  function isFullScreenKey(event) {
    return event.key === 'F11' || (event.key === 'Enter' && event.altKey);
  }
  function stopKey(event) {
    event.preventDefault();
    event.stopImmediatePropagation();
  }
  window.addEventListener('keydown', function (event) {
    if (isFullScreenKey(event) || (event.repeat && stoppedKeys[event.key])) {
      stopKey(event);
      if (!event.repeat) {
        stoppedKeys[event.key] = true;
        toggleFullScreen();
      }
    } else {
      delete stoppedKeys[event.key];  // a new press the game should hear, release and all
    }
  }, true);
  window.addEventListener('keyup', function (event) {
    if (!stoppedKeys[event.key]) return;
    delete stoppedKeys[event.key];
    stopKey(event);
  }, true);

  // The game's library takes a touch's place in the window (clientX, clientY) for its place on
  // the page: on a page scrolled down, a finger would land as far off as the page has scrolled.
  // A touch on the canvas of a scrolled page is stopped here and handed to the library again,
  // its place in the window moved by the scroll.
  var handedOn = new WeakSet();
  function movedByScroll(touches) {
    return Array.prototype.map.call(touches, function (touch) {
      return new Touch({identifier: touch.identifier, target: touch.target,
                        clientX: touch.clientX + window.scrollX, clientY: touch.clientY + window.scrollY,
                        pageX: touch.pageX, pageY: touch.pageY, screenX: touch.screenX, screenY: touch.screenY,
                        radiusX: touch.radiusX, radiusY: touch.radiusY, rotationAngle: touch.rotationAngle,
                        force: touch.force});
    });
  }
  ['touchstart', 'touchmove', 'touchend'].forEach(function (kind) {
    window.addEventListener(kind, function (event) {
      if (event.target !== canvas || handedOn.has(event) || (!window.scrollX && !window.scrollY)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      var moved = new TouchEvent(kind, {
        touches: movedByScroll(event.touches), targetTouches: movedByScroll(event.targetTouches),
        changedTouches: movedByScroll(event.changedTouches), bubbles: true, cancelable: true, composed: true,
        altKey: event.altKey, ctrlKey: event.ctrlKey, metaKey: event.metaKey, shiftKey: event.shiftKey});
      handedOn.add(moved);
      canvas.dispatchEvent(moved);
    }, {capture: true, passive: false});
  });

  window.addEventListener('resize', fitScreen);
  document.addEventListener('fullscreenchange', fitScreen);
  document.getElementById('fullscreen').addEventListener('click', toggleFullScreen);
  // A file the runtime could not fetch shows up as an error thrown by its loader.
  window.addEventListener('error', function (event) {
    var text = String(event.message || '');
    if (/data file|glissade\.data|\.data/i.test(text)) problem('The game\'s data file, glissade.data, could not be loaded.');
    else if (/wasm/i.test(text)) problem('The game\'s program, glissade.wasm, could not be loaded.');
  });
  fitScreen();

  window.Module = {
    canvas: canvas,
    arguments: ['--buttons', 'pc'],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (!failed) status.textContent = text.replace(/\(\d+\/\d+\)/, ''); },
    showNote: function (text) { say(text, false); },
    monitorRunDependencies: function () {},
    onRuntimeInitialized: function () { status.textContent = ''; canvas.focus(); },
    onAbort: function (what) {
      var text = String(what || '');
      if (/wasm|fetch|both async and sync fetching/i.test(text)) problem('The game\'s program, glissade.wasm, could not be loaded.');
      else problem('The game stopped: ' + text + '.');
    },
  };
  return { problem: problem, fitScreen: fitScreen };
})();
