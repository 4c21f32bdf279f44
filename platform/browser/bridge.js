// Runs at the creation of every document, inside a function that also holds the channel
// library and bridgeConfig. Installs the program's functions, global values and read-only
// object, but only in documents whose address the program allows.

function allowedHere() {
    try {
        if (location.protocol === 'file:')
            return bridgeConfig.localPages.indexOf(decodeURIComponent(location.pathname)) >= 0;
        if (location.protocol === 'http:' || location.protocol === 'https:')
            return bridgeConfig.origins.indexOf(location.origin) >= 0;
    } catch (e) {
    }
    return false;
}

if (!allowedHere())
    return;

var snapshot = bridgeConfig.snapshot;
var object = {};

// Frames read the top page's values when they may, so that one refresh reaches them all.
function readProperty(name) {
    if (window.top !== window) {
        try {
            var topObject = window.top[bridgeConfig.objectName];
            if (topObject && topObject !== object)
                return topObject[name];
        } catch (e) {
        }
    }
    return Object.prototype.hasOwnProperty.call(snapshot, name) ? snapshot[name] : undefined;
}

Object.defineProperty(window, bridgeConfig.updateHook, {
    value: function (values, removed) {
        Object.keys(values).forEach(function (name) { snapshot[name] = values[name]; });
        removed.forEach(function (name) { delete snapshot[name]; });
    }
});

bridgeConfig.properties.forEach(function (name) {
    Object.defineProperty(object, name, {
        get: function () { return readProperty(name); },
        set: function () { },   // read-only for the page, without throwing in strict code
        enumerable: true
    });
});

Object.keys(bridgeConfig.globals).forEach(function (name) {
    window[name] = bridgeConfig.globals[name];
});
if (bridgeConfig.objectName)
    window[bridgeConfig.objectName] = object;

// Calls made before the channel is up wait here, in order.
var pending = [];
var bridge = null;

function plainValue(value) {
    var type = typeof value;
    return (type === 'string' || type === 'number' || type === 'boolean') ? value : null;
}

function send(name, args) {
    if (bridge)
        bridge.call(name, args);
    else
        pending.push([name, args]);
}

// The channel serves the top page only: a frame passes its calls to the top page's bridge
// when it may reach it.
function topBridgeFunction(name) {
    if (window.top === window)
        return null;
    try {
        var topFunction = window.top[name];
        if (typeof topFunction === 'function' && window.top[bridgeConfig.objectName])
            return topFunction;
    } catch (e) {
    }
    return null;
}

bridgeConfig.functions.forEach(function (name) {
    window[name] = function () {
        var args = [];
        for (var i = 0; i < arguments.length; ++i)
            args.push(plainValue(arguments[i]));
        var forward = topBridgeFunction(name);
        if (forward)
            forward.apply(window.top, args);
        else
            send(name, args);
        return undefined;
    };
});

function connect(attempt) {
    if (typeof qt !== 'undefined' && qt.webChannelTransport) {
        new QWebChannel(qt.webChannelTransport, function (channel) {
            bridge = channel.objects.browserBridge;
            var calls = pending;
            pending = [];
            calls.forEach(function (call) { bridge.call(call[0], call[1]); });
        });
    } else if (attempt < 500) {
        setTimeout(function () { connect(attempt + 1); }, 10);
    }
}

if (window.top === window)
    connect(0);
else
    setTimeout(function () { if (!bridgeConfig.functions.length || !topBridgeFunction(bridgeConfig.functions[0])) connect(0); }, 0);
