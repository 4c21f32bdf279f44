"""What scripts/install-deps.sh takes for missing, against a stand-in dpkg-query that answers
from a table: a package another apt run left with its triggers pending is installed, and the
tests' packages belong to the tests' set only."""
import os
import stat
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.environ.get('VEMO_SOURCE_DIR', os.path.join(os.path.dirname(__file__), '..', '..')),
                      'scripts', 'install-deps.sh')

# Answers as dpkg-query -W -f=FORMAT does: a line of FORMAT for each architecture a package has
# (TABLE: "name|status" lines, a name twice for two architectures, "name|" for a package dpkg does
# not know); a package the table leaves out is installed.
FAKE_DPKG_QUERY = r'''#!/usr/bin/python3
import os, sys
fmt = next(a[3:] for a in sys.argv[1:] if a.startswith('-f='))
table = {}
for line in open(os.environ['FAKE_DPKG_TABLE']):
    name, _, status = line.rstrip('\n').partition('|')
    table.setdefault(name, []).append(status)
unknown = 0
for name in (a for a in sys.argv[1:] if not a.startswith('-')):
    statuses = table.get(name, ['install ok installed'])
    if statuses == ['']:
        sys.stderr.write('dpkg-query: no packages found matching %s\n' % name)
        unknown = 1
        continue
    for status in statuses:
        sys.stdout.write(fmt.replace('${Package}', name).replace('${Status}', status).replace('\\n', '\n'))
sys.exit(unknown)
'''


class MissingPackages(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.bin = os.path.join(self.dir.name, 'bin')
        os.mkdir(self.bin)
        fake = os.path.join(self.bin, 'dpkg-query')
        with open(fake, 'w') as f:
            f.write(FAKE_DPKG_QUERY)
        os.chmod(fake, os.stat(fake).st_mode | stat.S_IXUSR)
        # Nothing is installed by a listing: apt-get must not be reached.
        guard = os.path.join(self.bin, 'apt-get')
        with open(guard, 'w') as f:
            f.write('#!/bin/sh\necho "apt-get was called" >&2\nexit 99\n')
        os.chmod(guard, 0o755)
        self.table = os.path.join(self.dir.name, 'table')

    def tearDown(self):
        self.dir.cleanup()

    def missing(self, rows, *args):
        with open(self.table, 'w') as f:
            f.writelines('%s|%s\n' % row for row in rows)
        env = dict(os.environ, PATH=self.bin + ':' + os.environ['PATH'], FAKE_DPKG_TABLE=self.table)
        done = subprocess.run(['bash', SCRIPT, *args, '--missing'], env=env, capture_output=True, text=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.split()

    def test_status(self):
        cases = [
            ('installed', ['install ok installed'], False),
            ('triggers of another apt run pending', ['install ok triggers-pending'], False),
            ('awaiting another package\'s triggers', ['install ok triggers-awaited'], False),
            ('held at its version', ['hold ok installed'], False),
            ('two architectures, both installed', ['install ok installed', 'install ok installed'], False),
            ('one of two architectures installed', ['install ok installed', 'deinstall ok config-files'], False),
            ('unpacked, not configured', ['install ok unpacked'], True),
            ('configuration cut off', ['install ok half-configured'], True),
            ('needs reinstalling', ['install reinstreq half-installed'], True),
            ('removed, its settings kept', ['deinstall ok config-files'], True),
            ('never installed', ['unknown ok not-installed'], True),
            ('unknown to dpkg', [''], True),
        ]
        for what, statuses, missing in cases:
            with self.subTest(what):
                listed = self.missing([('libqt5sql5-mysql', s) for s in statuses])
                self.assertEqual(listed, ['libqt5sql5-mysql'] if missing else [])

    def test_sets(self):
        rows = [('samba', 'unknown ok not-installed'), ('sshfs', 'unknown ok not-installed'),
                ('qtbase5-dev', 'unknown ok not-installed')]
        self.assertEqual(self.missing(rows), ['qtbase5-dev'])
        self.assertEqual(sorted(self.missing(rows, '--tests')), ['qtbase5-dev', 'samba', 'sshfs'])

    def test_desktop_sound_server_kept(self):
        absent = ('pulseaudio', 'unknown ok not-installed')
        self.assertEqual(self.missing([absent, ('pipewire-pulse', 'unknown ok not-installed')], '--tests'),
                         ['pulseaudio'])
        self.assertEqual(self.missing([absent, ('pipewire-pulse', 'install ok installed')], '--tests'), [])


if __name__ == '__main__':
    unittest.main()
