#pragma once

// Start settings of the browser layer; fields the layer does not list stay at their defaults.
struct BrowserSettings
{
    bool noSandbox = false;          // the layer also turns the sandbox off when running as root
    bool disableLogging = true;      // no browser log output
    int remoteDebuggingPort = 0;     // 0: no remote debugging; otherwise bound to 127.0.0.1 only
};
