#!/usr/bin/python3
"""Download benchmark driver: our downloader against curl, interleaved, by CPU time.

Usage: download.py BIG SMALL ROUNDS WORKDIR NAME=COMMAND...   (COMMAND with {url} and {out})

Serves the files BIG and SMALL on a free loopback port (sendfile, so the server costs little).
Each round runs every command (the order turns every round) on BIG and then on SMALL, checks
that the written file equals the one served, and takes the command's wall time and its CPU
time (user and system, all threads, from the kernel's account of the ended child). The runs
on SMALL measure what a program costs before and after any transfer (its start and end);
BIG minus SMALL is what the transfer itself costs. Prints one line per run, then medians and
minima and the ratios of each command to the first.
"""
import filecmp
import http.server
import os
import shlex
import statistics
import subprocess
import sys
import threading
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    files = {}

    def do_GET(self):
        path = self.files.get(self.path)
        if path is None:
            self.send_response(404)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        self.send_response(200)
        self.send_header('Content-Type', 'application/zip')
        self.send_header('Content-Length', str(os.path.getsize(path)))
        self.end_headers()
        with open(path, 'rb') as f:
            self.connection.sendfile(f)

    def log_message(self, *args):
        pass


def run(argv):
    start = time.monotonic()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    return os.waitstatus_to_exitcode(status), wall * 1000, (usage.ru_utime + usage.ru_stime) * 1000


def main():
    big, small, rounds, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    programs = [arg.split('=', 1) for arg in sys.argv[5:]]
    Handler.files = {'/big.zip': big, '/small.zip': small}
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = 'http://127.0.0.1:%d' % server.server_address[1]
    results = {(name, size): [] for name, _ in programs for size in ('big', 'small')}
    for r in range(rounds):
        order = programs[r % len(programs):] + programs[:r % len(programs)]
        for name, command in order:
            for size, served in (('big', big), ('small', small)):
                out = os.path.join(work, name + '.bin')
                if os.path.exists(out):
                    os.remove(out)
                argv = [a.replace('{url}', base + '/' + size + '.zip').replace('{out}', out)
                        for a in shlex.split(command)]
                code, wall, cpu = run(argv)
                if code != 0 or not filecmp.cmp(out, served, shallow=False):
                    print('round %d %s %s: wrong file (exit %d)' % (r + 1, name, size, code))
                    sys.exit(1)
                results[(name, size)].append((wall, cpu))
            (bw, bc), (sw, sc) = results[(name, 'big')][-1], results[(name, 'small')][-1]
            print('round %d %-6s big: wall %7.1f ms CPU %6.1f ms; small: wall %6.1f ms CPU %6.1f ms'
                  % (r + 1, name, bw, bc, sw, sc), flush=True)
    server.shutdown()

    def stat(name, size, column):
        values = [run[column] for run in results[(name, size)]]
        return statistics.median(values), min(values)

    print('== %d rounds, median (minimum), ms' % rounds)
    summary = {}
    for name, _ in programs:
        big_wall, big_cpu, small_cpu = stat(name, 'big', 0), stat(name, 'big', 1), stat(name, 'small', 1)
        transfer = big_cpu[0] - small_cpu[0]
        summary[name] = (big_wall, big_cpu, transfer)
        print('%-6s wall %7.1f (%7.1f)  CPU %6.1f (%6.1f)  start and end alone CPU %6.1f (%6.1f)  transfer CPU %6.1f'
              % (name, big_wall[0], big_wall[1], big_cpu[0], big_cpu[1], small_cpu[0], small_cpu[1], transfer))
    first = programs[0][0]
    fw, fc, ft = summary[first]
    for name, _ in programs[1:]:
        w, c, t = summary[name]
        print('%s / %s: transfer CPU %.2f (median big minus median small); whole process CPU %.2f median, '
              '%.2f minimum; wall %.2f median, %.2f minimum'
              % (name, first, t / ft, c[0] / fc[0], c[1] / fc[1], w[0] / fw[0], w[1] / fw[1]))


if __name__ == '__main__':
    main()
