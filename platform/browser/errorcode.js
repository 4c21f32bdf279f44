// Finds the engine's network error name ("ERR_NAME_NOT_RESOLVED") on its own error page.
(function () {
    var root = document.documentElement;
    var text = root ? (root.innerText || root.textContent || '') : '';
    var match = /\bERR_[A-Z0-9_]+/.exec(text);
    return match ? match[0] : '';
})();
