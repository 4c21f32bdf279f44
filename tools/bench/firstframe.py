#!/usr/bin/env python3
"""Starts a program on an X display and prints the seconds until a screen pixel turns a colour.

    firstframe.py DISPLAY X Y RRGGBB -- PROGRAM ARGS...

Polls the pixel every 5 ms (Xlib through ctypes), then prints the time and the peak resident
memory (VmHWM) of the program and of each of its descendants, and ends them all.
"""
import ctypes
import os
import signal
import subprocess
import sys
import time


def descendants(pid):
    out = []
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as f:
                ppid = int(f.read().rpartition(')')[2].split()[1])
        except OSError:
            continue
        if ppid == pid:
            out.append(int(entry))
            out.extend(descendants(int(entry)))
    return out


def peak_kb(pid):
    try:
        with open('/proc/%d/status' % pid) as f:
            for line in f:
                if line.startswith('VmHWM:'):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def name(pid):
    try:
        with open('/proc/%d/cmdline' % pid, 'rb') as f:
            parts = f.read().split(b'\0')
        kind = [p for p in parts if p.startswith(b'--type=')]
        return os.path.basename(parts[0].decode()) + (' ' + kind[0].decode() if kind else '')
    except OSError:
        return '?'


def main(argv):
    display, x, y, colour = argv[1], int(argv[2]), int(argv[3]), int(argv[4], 16)
    program = argv[argv.index('--') + 1:]
    xlib = ctypes.CDLL('libX11.so.6')
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.c_void_p
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XGetPixel.restype = ctypes.c_ulong
    xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
    dpy = xlib.XOpenDisplay(display.encode())
    if not dpy:
        sys.exit('cannot open display ' + display)
    root = xlib.XDefaultRootWindow(dpy)

    env = dict(os.environ, DISPLAY=display)
    start = time.monotonic()
    proc = subprocess.Popen(program, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = None
    while time.monotonic() - start < 60:
        image = xlib.XGetImage(dpy, root, x, y, 1, 1, 0xFFFFFFFF, 2)
        pixel = xlib.XGetPixel(image, 0, 0) & 0xFFFFFF
        xlib.XDestroyImage(image)
        if pixel == colour:
            seen = time.monotonic() - start
            break
        time.sleep(0.005)
    time.sleep(2)  # let the movie play a little before the memory is read
    pids = [proc.pid] + descendants(proc.pid)
    peaks = [(name(p), peak_kb(p)) for p in pids]
    for p in reversed(pids):
        try:
            os.kill(p, signal.SIGTERM)
        except OSError:
            pass
    proc.wait(timeout=20)
    print('first frame: %s s' % ('%.2f' % seen if seen is not None else 'not seen'))
    for n, kb in peaks:
        print('  peak %7.1f MB  %s' % (kb / 1024.0, n))
    print('  sum of peaks %.1f MB' % (sum(kb for _, kb in peaks) / 1024.0))


if __name__ == '__main__':
    main(sys.argv)
