"""Start and stop of the platform stand-in on a folder of its own: quick, repeatable, nothing left behind."""
import configparser
import json
import os
import shutil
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
            self.assertFalse(port_open(port), port)

        rc, out, _ = run('stop.sh')
        self.assertEqual(rc, 0, out)


if __name__ == '__main__':
    unittest.main()
