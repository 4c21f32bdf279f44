// The page of a Flash window: it runs the emulator and talks to the window through its own
// scheme. Every address the emulator fetches goes through the window (which serves the course
// folder and refuses what the movie may not reach); the movie's calls to its host go to the
// window as requests that answer synchronously, as the movie expects.
'use strict';

(function () {
  var base = location.protocol + '//' + location.host + '/';

  function absolute(url) {
    return new URL(url, document.baseURI).href;
  }

  function hostAddress(path, payload) {
    return base + 'host/' + path + '?data=' + encodeURIComponent(JSON.stringify(payload));
  }

  // --- fetch over XMLHttpRequest: the engine lets fetch() reach no custom scheme

  var nativeFetch = window.fetch.bind(window);

  window.fetch = function (input, init) {
    var isRequest = typeof input === 'object' && input !== null && 'url' in input;
    var url = absolute(isRequest ? input.url : String(input));
    var method = String((init && init.method) || (isRequest && input.method) || 'GET').toUpperCase();
    if (/^(data|blob):/i.test(url))
      return nativeFetch(input, init);
    if (method !== 'GET' && method !== 'HEAD')
      return Promise.reject(new TypeError('Only GET requests are served: ' + url));
    var target = url.indexOf(base) === 0 ? url : base + 'net?url=' + encodeURIComponent(url);
    return new Promise(function (resolve, reject) {
      var xhr = new XMLHttpRequest();
      xhr.open(method, target, true);
      xhr.responseType = 'arraybuffer';
      xhr.onload = function () {
        var type = xhr.getResponseHeader('Content-Type') || 'application/octet-stream';
        var body = method === 'HEAD' ? null : xhr.response;
        var response = new Response(body, { status: xhr.status || 200, headers: { 'Content-Type': type } });
        Object.defineProperty(response, 'url', { value: url });
        resolve(response);
      };
      xhr.onerror = function () { reject(new TypeError('Failed to fetch ' + url)); };
      xhr.send();
    });
  };

  // --- calls between movie and window

  var player = null;

  function callMovie(name, args) {
    if (!player)
      return undefined;
    try {
      var api = player.ruffle();
      return api.callExternalInterface.apply(api, [name].concat(args || []));
    } catch (e) {
      console.warn('movie function ' + name + ' failed: ' + e);
      return undefined;
    }
  }

  // A movie's call: the window answers before the request returns; movie functions that the
  // window called meanwhile run before the movie gets its answer.
  function externalCall(name, args) {
    var xhr = new XMLHttpRequest();
    xhr.open('GET', hostAddress('call', { name: String(name), args: args || [] }), false);
    try {
      xhr.send();
    } catch (e) {
      return undefined;
    }
    var reply;
    try {
      reply = JSON.parse(xhr.responseText);
    } catch (e) {
      return undefined;
    }
    (reply.calls || []).forEach(function (call) { callMovie(call.name, call.args); });
    return reply.value;
  }

  function notify(code, data) {
    var xhr = new XMLHttpRequest();
    xhr.open('GET', hostAddress('notify', { code: code, data: data }), true);
    xhr.send();
  }

  // The emulator turns a movie's call into "new Function('return (NAME)(...arguments);')", which
  // would run NAME as page script. Such calls go to the window by name instead; nothing the movie
  // names is evaluated.
  var NativeFunction = window.Function;
  var callPattern = /^return \(([\s\S]*)\)\(\.\.\.arguments\);$/;
  var HostFunction = function () {
    if (arguments.length === 1) {
      var match = callPattern.exec(String(arguments[0]));
      if (match) {
        var name = match[1];
        return function () { return externalCall(name, Array.prototype.slice.call(arguments)); };
      }
    }
    return NativeFunction.apply(this, arguments);
  };
  HostFunction.prototype = NativeFunction.prototype;
  window.Function = HostFunction;

  // --- the emulator

  var settings = { fullScreen: true, background: '#000000' };

  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = {
    polyfills: false,
    autoplay: 'on',
    unmuteOverlay: 'hidden',
    letterbox: 'on',
    splashScreen: false,
    contextMenu: 'off',
    warnOnUnsupportedContent: false,
    upgradeToHttps: false,
    allowScriptAccess: true,
    allowNetworking: 'all',
    openUrlMode: 'deny',
    allowFullscreen: true
  };

  // --- a movie the emulator cannot play

  // The emulator puts its own error panel (English, with links out) into its shadow tree and
  // stops. The window's message, in the teacher's language, takes its place.
  var failureText = '';
  var failed = false;

  function showFailure() {
    var box = document.getElementById('failure');
    box.textContent = failureText;
    box.style.display = 'flex';
    if (player)
      player.style.display = 'none';
  }

  function watchForFailure(p) {
    var root = p.shadowRoot;
    if (!root || typeof MutationObserver === 'undefined')
      return;
    var check = function () {
      if (failed || p !== player)
        return;
      var panel = root.querySelector('#panic');
      if (!panel)
        return;
      failed = true;
      showFailure();
      var body = root.querySelector('#panic-body');
      var reason = body ? String(body.textContent).trim() : '';
      var xhr = new XMLHttpRequest();
      xhr.open('GET', hostAddress('failed', { reason: reason }), true);
      xhr.send();
    };
    // Runs before the next frame is drawn: the emulator's panel is never seen.
    new MutationObserver(check).observe(root, { childList: true, subtree: true });
    check();
  }

  function ensurePlayer() {
    if (player && failed) {
      // The emulator is gone after its failure: the next movie gets a new one.
      player.parentNode.removeChild(player);
      player = null;
    }
    failed = false;
    document.getElementById('failure').style.display = 'none';
    if (player)
      return player;
    player = window.RufflePlayer.newest().createPlayer();
    player.id = 'player';
    player.addEventListener('loadedmetadata', function () { notify(4864, 3); });
    player.addEventListener('loadeddata', function () {
      notify(4863, 100);
      notify(4864, 4);
    });
    player.onFSCommand = function (command, args) { notify(4861, [String(command), String(args)]); };
    document.getElementById('stage').appendChild(player);
    watchForFailure(player);
    return player;
  }

  window.flashHost = {
    setBackground: function (color) {
      settings.background = color;
      document.body.style.background = color;
    },
    setFailureText: function (text) {
      failureText = String(text);
      if (failed)
        showFailure();
    },
    setFullScreenEnabled: function (enabled) {
      settings.fullScreen = !!enabled;
      window.RufflePlayer.config.allowFullscreen = settings.fullScreen;
    },
    load: function (url) {
      var p = ensurePlayer();
      notify(4864, 0);
      // Relative addresses in the movie ("ok.xml") name files beside it, not beside this page.
      var folder = new URL('.', absolute(url)).href;
      p.ruffle().load({ url: url, base: folder, autoplay: 'on', allowFullscreen: settings.fullScreen });
    },
    stop: function () {
      if (player)
        player.ruffle().pause();
    },
    callMovie: function (name, args) {
      return callMovie(name, args);
    },
    // For tests: whether a movie is loaded and has its stage.
    isLoaded: function () {
      return !!player && player.readyState === 2;
    },
    // For tests: the message shown in place of a movie that cannot be played ("" when none is).
    failureShown: function () {
      var box = document.getElementById('failure');
      return box.style.display === 'none' ? '' : box.textContent;
    }
  };
})();
