"""Start and stop of the platform stand-in on a folder of its own: quick, repeatable, nothing left behind."""
import configparser
import json
import os
import shutil
import signal
import socket
import subprocess
import time
import unittest
import urllib.request

TOOL = os.environ.get('VEMO_STANDIN_TOOL_DIR',
                      os.path.join(os.path.dirname(__file__), '..', '..', 'tools', 'platform-standin'))
STATE = os.environ.get('VEMO_LIFECYCLE_DIR', '/tmp/vemo-standin-lifecycle-test')


def processes_using(text):
    """Pids of live processes whose command line mentions text."""
    found = []
    for pid in os.listdir('/proc'):
        if not pid.isdigit():
            continue
        try:
            with open('/proc/%s/cmdline' % pid, 'rb') as f:
                if text.encode() in f.read():
                    found.append(int(pid))
        except OSError:
            pass
    return found


def run(script):
    start = time.monotonic()
    proc = subprocess.run(['bash', os.path.join(TOOL, script), STATE], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, timeout=120)
    return proc.returncode, proc.stdout.decode('utf-8', 'replace'), time.monotonic() - start


def port_open(port):
    with socket.socket() as s:
        s.settimeout(1)
        return s.connect_ex(('127.0.0.1', port)) == 0


def listeners(port):
    """Pids of processes listening on a loopback TCP port (another test may take a freed port)."""
    inodes = set()
    for table in ('/proc/net/tcp', '/proc/net/tcp6'):
        try:
            with open(table) as f:
                for line in f.readlines()[1:]:
                    fields = line.split()
                    if fields[3] == '0A' and int(fields[1].rsplit(':', 1)[1], 16) == port:
                        inodes.add('socket:[%s]' % fields[9])
        except OSError:
            pass
    pids = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            if any(os.readlink('/proc/%s/fd/%s' % (pid, fd)) in inodes for fd in os.listdir('/proc/%s/fd' % pid)):
                pids.append(int(pid))
        except OSError:
            pass
    return pids


def held_by_instance(port):
    """Whether a process of the stand-in under STATE (by command line or working folder) still listens on port."""
    for pid in listeners(port):
        try:
            with open('/proc/%d/cmdline' % pid, 'rb') as f:
                if STATE.encode() in f.read():
                    return True
            if os.readlink('/proc/%d/cwd' % pid).startswith(STATE):
                return True
        except OSError:
            pass
    return False


class LifecycleTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        if os.path.isdir(STATE):
            run('stop.sh')
            shutil.rmtree(STATE)
        os.makedirs(STATE)

    @classmethod
    def tearDownClass(cls):
        run('stop.sh')
        shutil.rmtree(STATE, ignore_errors=True)   # its database folders take tens of MB

    def instance(self):
        with open(os.path.join(STATE, 'ready.json')) as f:
            ready = json.load(f)
        with open(os.path.join(STATE, 'mysqld.pid')) as f:
            ready['mysqld_pid'] = int(f.read())
        cp = configparser.ConfigParser(interpolation=None)
        cp.read(os.path.join(STATE, 'services.ini'), encoding='utf-8')
        ready['mysql_port'] = int(cp['mysql']['port'].strip('"'))
        with open(os.path.join(STATE, 'socketdir')) as f:
            ready['socketdir'] = f.read().strip()
        return ready

    def assert_serving(self, inst):
        with urllib.request.urlopen('http://127.0.0.1:%d/_status' % inst['http_port'], timeout=10) as r:
            self.assertEqual(json.load(r)['Code'], 0)
        self.assertTrue(port_open(inst['ftp_port']))
        self.assertTrue(port_open(inst['mysql_port']))

    def test_start_twice_then_stop_leaves_nothing(self):
        rc, out, secs = run('start.sh')
        self.assertEqual(rc, 0, out)
        self.assertLess(secs, 30, out)
        self.assertIn('services.ini', out)
        first = self.instance()
        self.assert_serving(first)
        # The folder path is long: the database socket lives in a short temporary folder.
        self.assertTrue(first['socketdir'].startswith('/tmp/vemo-standin.'))
        self.assertTrue(os.path.exists(os.path.join(first['socketdir'], 'mysqld.sock')))

        rc, out, secs = run('start.sh')
        self.assertEqual(rc, 0, out)
        self.assertLess(secs, 30, out)
        second = self.instance()
        self.assert_serving(second)
        self.assertNotEqual(first['pid'], second['pid'])
        self.assertFalse(os.path.exists(first['socketdir']) and first['socketdir'] != second['socketdir'])
        self.assertEqual(sorted(processes_using(STATE)), sorted([second['pid'], second['mysqld_pid']]))

        rc, out, secs = run('stop.sh')
        self.assertEqual(rc, 0, out)
        self.assertLess(secs, 30, out)
        self.assertEqual(processes_using(STATE), [])
        self.assertFalse(os.path.exists(second['socketdir']))
        self.assertFalse(os.path.exists(os.path.join(STATE, 'ready.json')))
        for port in (second['http_port'], second['ftp_port'], second['mysql_port']):
            self.assertFalse(held_by_instance(port), port)

        rc, out, _ = run('stop.sh')
        self.assertEqual(rc, 0, out)

    def wait_until_gone(self, seconds):
        deadline = time.monotonic() + seconds
        while processes_using(STATE) and time.monotonic() < deadline:
            time.sleep(0.2)
        return processes_using(STATE)

    # As long as start.sh itself waits (90 s for the database, 180 s for the server): on a busy
    # machine a start takes that long and still comes up.
    def wait_for_file(self, name, proc, seconds=300):
        path = os.path.join(STATE, name)
        deadline = time.monotonic() + seconds
        while not os.path.exists(path) and proc.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        return os.path.exists(path)

    def test_interrupted_start_leaves_nothing(self):
        for name in ('mysqld.pid', 'server.pid'):   # stopped while the database, then the server comes up
            with self.subTest(name):
                proc = subprocess.Popen(['bash', os.path.join(TOOL, 'start.sh'), STATE], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
                try:
                    self.assertTrue(self.wait_for_file(name, proc))
                    os.kill(proc.pid, signal.SIGTERM)
                    self.assertNotEqual(proc.wait(timeout=60), 0)
                    self.assertEqual(self.wait_until_gone(5), [])
                finally:
                    if proc.poll() is None:
                        os.killpg(proc.pid, signal.SIGKILL)
                        proc.wait()
                    run('stop.sh')

    def test_owner_end_stops_everything(self):
        # The test fixture's way: the stand-in goes when the process that started it (ctest) is gone.
        env = dict(os.environ, VEMO_STANDIN_STOP_WITH_PARENT='1')
        owner = subprocess.Popen(['bash', '-c', 'bash "$0" "$1" && exec sleep 120', os.path.join(TOOL, 'start.sh'),
                                  STATE], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, env=env, start_new_session=True)
        try:
            self.assertTrue(self.wait_for_file('ready.json', owner))
            inst = self.instance()
            self.assert_serving(inst)
            time.sleep(1)
            self.assert_serving(inst)   # still there while its owner runs
            os.killpg(owner.pid, signal.SIGKILL)
            owner.wait()
            self.assertEqual(self.wait_until_gone(20), [])
            self.assertFalse(held_by_instance(inst['http_port']))
        finally:
            if owner.poll() is None:
                os.killpg(owner.pid, signal.SIGKILL)
                owner.wait()
            run('stop.sh')


if __name__ == '__main__':
    unittest.main()
