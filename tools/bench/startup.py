#!/usr/bin/python3
"""Start-up benchmark driver: process start to the first painted page, interleaved.

Usage: startup.py ROUNDS NAME=COMMAND... (each COMMAND one shell word list, with {url} for
the page address; the environment is passed on as it is, with the page address added as
VEMO_PLATFORM_HOME_PAGE, so that no program needs a wrapper such as env to get it)

Serves one page on a free loopback port. The page, once loaded, waits for two animation
frames (the second runs only after the first frame was drawn) and then asks for "/painted".
Each round starts every program once (the order turns every round), takes the time from
the start to that request, reads the CPU time the program's main thread and all its threads
had used by then, and ends the program's process group. Prints one line per run and then
the medians and minima and the ratios of each program to the first.
"""
import http.server
import os
import shlex
import signal
import statistics
import subprocess
import sys
import threading
import time

PAGE = b"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>home</title>
<style>body{font-family:sans-serif;margin:0}header{background:#8BD558;color:#fff;padding:16px;font-size:22px}
.card{display:inline-block;width:220px;height:140px;margin:12px;border:1px solid #ddd;border-radius:6px}</style>
</head><body><header>Home</header><main>
<div class="card">1</div><div class="card">2</div><div class="card">3</div><div class="card">4</div>
<div class="card">5</div><div class="card">6</div><div class="card">7</div><div class="card">8</div>
</main><script>
window.addEventListener('load', function () {
  requestAnimationFrame(function () { requestAnimationFrame(function () {
    fetch('/painted').catch(function () {});
  }); });
});
</script></body></html>
"""

painted = threading.Event()


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith('/painted'):
            painted.set()
            body = b'ok'
        elif self.path.startswith('/home.html'):
            body = PAGE
        else:
            self.send_response(404)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header('Content-Type', 'text/html; charset=utf-8')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Cache-Control', 'no-store')
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def cpu_ns(pid, tid):
    """On-CPU time of one thread (schedstat, ns)."""
    try:
        with open('/proc/%d/task/%d/schedstat' % (pid, tid)) as f:
            return int(f.read().split()[0])
    except OSError:
        return 0


def process_cpu_ns(pid):
    total = 0
    try:
        tids = [int(t) for t in os.listdir('/proc/%d/task' % pid)]
    except OSError:
        return 0
    for tid in tids:
        total += cpu_ns(pid, tid)
    return total


def run_once(command, url, timeout=60):
    painted.clear()
    argv = [a.replace('{url}', url) for a in shlex.split(command)]
    start = time.monotonic()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    ok = painted.wait(timeout)
    wall = time.monotonic() - start
    main_cpu = cpu_ns(child.pid, child.pid) / 1e6
    all_cpu = process_cpu_ns(child.pid) / 1e6
    try:
        os.killpg(child.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        child.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)
        child.wait()
    time.sleep(0.3)   # the engine's helper processes end
    return (wall * 1000 if ok else None), main_cpu, all_cpu


def main():
    rounds = int(sys.argv[1])
    programs = [arg.split('=', 1) for arg in sys.argv[2:]]
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = 'http://127.0.0.1:%d/home.html' % server.server_address[1]
    os.environ['VEMO_PLATFORM_HOME_PAGE'] = url
    results = {name: [] for name, _ in programs}
    for r in range(rounds):
        order = programs[r % len(programs):] + programs[:r % len(programs)]
        for name, command in order:
            wall, main_cpu, all_cpu = run_once(command, url)
            if wall is None:
                print('round %d %s: no paint within the time limit' % (r + 1, name), flush=True)
                continue
            results[name].append((wall, main_cpu, all_cpu))
            print('round %d %-8s first paint %7.1f ms  main thread CPU %6.1f ms  process CPU %6.1f ms'
                  % (r + 1, name, wall, main_cpu, all_cpu), flush=True)
    server.shutdown()
    first = programs[0][0]
    print('== %d rounds: median (minimum)' % rounds)
    for name, _ in programs:
        runs = results[name]
        if not runs:
            continue
        cols = list(zip(*runs))
        print('%-8s first paint %7.1f (%7.1f) ms  main thread CPU %6.1f (%6.1f) ms  process CPU %6.1f (%6.1f) ms'
              % (name, statistics.median(cols[0]), min(cols[0]), statistics.median(cols[1]), min(cols[1]),
                 statistics.median(cols[2]), min(cols[2])))
    base = list(zip(*results[first]))
    for name, _ in programs[1:]:
        if not results[name]:
            continue
        cols = list(zip(*results[name]))
        print('%s / %s: first paint %.2f median, %.2f minimum; main thread CPU %.2f median, %.2f minimum'
              % (name, first, statistics.median(cols[0]) / statistics.median(base[0]), min(cols[0]) / min(base[0]),
                 statistics.median(cols[1]) / statistics.median(base[1]), min(cols[1]) / min(base[1])))


if __name__ == '__main__':
    main()
