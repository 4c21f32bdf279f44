// Finds the engine's network error name ("ERR_NAME_NOT_RESOLVED") on its own error page.
// Any other document is the page that stayed (a stopped load or a download): its text
// may hold such words too, and is no error.
(function () {
    if (location.protocol !== 'chrome-error:')
        return '';
    var root = document.documentElement;
    var text = root ? (root.innerText || root.textContent || '') : '';
    var match = /\bERR_[A-Z0-9_]+/.exec(text);
    return match ? match[0] : '';
})();
