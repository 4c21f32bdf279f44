#!/usr/bin/python3
"""Local stand-in of the platform: web API over MariaDB, HTTP file server, home page and FTP server.

Started by start.sh (which has already started MariaDB and loaded the schema); runs until SIGTERM.
One process: the HTTP server runs in a thread, the FTP server in the main thread.
"""
import argparse
import base64
import datetime
import decimal
import json
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
import urllib.parse
import zipfile
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import pymysql
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import statements  # noqa: E402
import updater_standin  # noqa: E402
import webshell_standin  # noqa: E402
from demo_files import demo_package_list, inside, make_demo_files, safe_extract  # noqa: E402
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

HERE = os.path.dirname(os.path.abspath(__file__))
WWW_DIR = os.path.join(HERE, 'www')

# Library of the remote-data web API -> database.
LIBRARIES = {'1': 'tarqo_pt', '2': 'resource_auto'}

# Accounts the product carries as defaults (course server, older shell's course server).
DEFAULT_FTP = ('tarqo', 'q7%t*wr3m')
DEFAULT_WEBSHELL_FTP = ('Tarqo_ftp', '20936457730@Kvd')

MAX_PUT_SIZE = 32 * 1024 * 1024   # profile pictures

FAULTS = ('http500', '404', 'empty', 'slow', 'ignore_range', 'close_midway', 'no_rows', 'failed',
          'cut_upload', 'no_size', 'slow_upload', 'no_mdtm_size', 'mdtm_size_502')

# A file server that does not know MDTM and SIZE, as some do not: how it refuses them.
NO_MDTM_SIZE = {'no_mdtm_size': '500 Command "%s" not understood.',
                'mdtm_size_502': '502 Command "%s" not implemented.'}


def match_text(match, text):
    """Whether the request text holds the switch's match text; a "*" in it stands for any text
    between its parts, which must come in that order."""
    pos = 0
    for part in match.split('*'):
        found = text.find(part, pos)
        if found < 0:
            return False
        pos = found + len(part)
    return True


class State:
    """What the handlers share: settings, fault switches and the request log."""

    def __init__(self, args):
        self.dir = os.path.abspath(args.state)
        self.files_dir = os.path.join(self.dir, 'files')
        self.ftp_dir = os.path.join(self.dir, 'ftp')
        self.log_path = os.path.join(self.dir, 'requests.log')
        self.db = dict(host=args.mysql_host, port=args.mysql_port, user=args.mysql_user,
                       password=args.mysql_password)
        self.ftp_account = (args.ftp_user, args.ftp_password)
        self.webshell_account = (args.webshell_ftp_user, args.webshell_ftp_password)
        self.http_port = 0
        self.ftp_port = 0
        self.lock = threading.Lock()
        self.faults = []      # switches: {'path', 'match', 'fault', 'times', 'delay_ms'}
        self.seq = 0

    @property
    def base(self):
        return 'http://127.0.0.1:%d' % self.http_port

    @property
    def files_base(self):
        return self.base + '/files'

    def connect(self, database):
        return pymysql.connect(database=database, charset='utf8mb4', autocommit=True,
                               connect_timeout=10, **self.db)

    # --- fault switches

    def set_fault(self, path, match, fault, times, delay_ms):
        with self.lock:
            self.faults = [f for f in self.faults if (f['path'], f['match']) != (path, match)]
            if fault not in ('', 'none', 'off'):
                self.faults.append({'path': path, 'match': match, 'fault': fault, 'times': times,
                                    'delay_ms': delay_ms})

    def clear_faults(self):
        with self.lock:
            self.faults = []

    def take_fault(self, path, text):
        """The fault for a request: its path equals the switch's path, or starts with it when that ends
        in "/" or "*"; a switch with a match text also needs that text in the decoded request text.
        The most specific switch wins; one with a count is used up after that many requests."""
        with self.lock:
            best, best_rank = None, None
            for f in self.faults:
                p = f['path']
                if path == p:
                    rank = (1, len(p))
                elif (p.endswith('/') or p.endswith('*')) and path.startswith(p.rstrip('*')):
                    rank = (0, len(p))
                else:
                    continue
                if f['match']:
                    if not match_text(f['match'], text):
                        continue
                    rank = (2,) + rank
                else:
                    rank = (1,) + rank
                if best_rank is None or rank > best_rank:
                    best, best_rank = f, rank
            if best is None:
                return None
            if best['times'] is not None:
                best['times'] -= 1
                if best['times'] <= 0:
                    self.faults.remove(best)
            return dict(best)

    # --- request log

    def log(self, entry):
        with self.lock:
            self.seq += 1
            entry = dict(seq=self.seq, time=datetime.datetime.now().isoformat(timespec='milliseconds'), **entry)
            with open(self.log_path, 'a', encoding='utf-8') as f:
                f.write(json.dumps(entry, ensure_ascii=False) + '\n')

    def read_log(self):
        with self.lock:
            try:
                with open(self.log_path, encoding='utf-8') as f:
                    return [json.loads(line) for line in f if line.strip()]
            except FileNotFoundError:
                return []

    def clear_log(self):
        with self.lock:
            open(self.log_path, 'w').close()


def json_value(v):
    """A database value as the platform's JSON shows it: dates as text, numbers as numbers."""
    if isinstance(v, datetime.datetime):
        return v.strftime('%Y-%m-%d %H:%M:%S')
    if isinstance(v, datetime.date):
        return v.strftime('%Y-%m-%d')
    if isinstance(v, datetime.timedelta):
        secs = int(v.total_seconds())
        return '%02d:%02d:%02d' % (secs // 3600, secs % 3600 // 60, secs % 60)
    if isinstance(v, decimal.Decimal):
        return int(v) if v == v.to_integral_value() else float(v)
    if isinstance(v, (bytes, bytearray)):
        return bytes(v).decode('utf-8', 'replace')
    return v


def wrapped_reply(obj):
    """The remote-data reply: a JSON string literal whose content is the reply object's JSON text."""
    inner = json.dumps(obj, ensure_ascii=False, separators=(',', ':'))
    return json.dumps(inner, ensure_ascii=False).encode('utf-8')


def plain_reply(obj):
    return json.dumps(obj, ensure_ascii=False).encode('utf-8')


class Handler(BaseHTTPRequestHandler):
    server_version = 'vemo-standin/1.0'
    protocol_version = 'HTTP/1.1'
    state = None  # set by main

    def log_message(self, fmt, *args):
        sys.stderr.write('%s http %s\n' % (datetime.datetime.now().strftime('%H:%M:%S'), fmt % args))

    # --- plumbing

    def parsed(self):
        url = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(url.path, encoding='utf-8', errors='replace')
        params = {}
        for k, v in urllib.parse.parse_qsl(url.query, keep_blank_values=True, encoding='utf-8', errors='replace'):
            params.setdefault(k, v)
        return path, params, url.query

    def send(self, status, body=b'', content_type='application/json; charset=utf-8', headers=None,
             fault=None, head=False):
        delay = (fault or {}).get('delay_ms') or 2000
        kind = (fault or {}).get('fault')
        self.send_response(status)
        if body or status not in (204, 304):
            self.send_header('Content-Type', content_type)
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        self.send_header('Content-Length', str(len(body)))
        if kind == 'close_midway':
            self.send_header('Connection', 'close')
            self.close_connection = True
        self.end_headers()
        if head or not body:
            return
        try:
            if kind == 'close_midway':
                self.wfile.write(body[:len(body) // 2])
                self.wfile.flush()
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            if kind == 'slow':
                chunk = max(1, -(-len(body) // 20))
                pieces = range(0, len(body), chunk)
                for i in pieces:
                    time.sleep(delay / 1000.0 / len(pieces))
                    self.wfile.write(body[i:i + chunk])
                    self.wfile.flush()
                return
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    @staticmethod
    def request_text(path, query):
        return path + '?' + urllib.parse.unquote_plus(query, encoding='utf-8', errors='replace')

    def apply_fault(self, fault, head=False):
        """Answers the request for faults that replace the answer; True when it did."""
        kind = fault and fault['fault']
        if kind == 'http500':
            self.send(500, plain_reply({'Code': 500, 'Message': 'Internal Server Error'}), head=head)
        elif kind == '404':
            self.send(404, b'Not Found', 'text/plain; charset=utf-8', head=head)
        elif kind == 'empty':
            self.send(200, b'', head=head)
        elif kind == 'no_rows':
            self.send(200, wrapped_reply({'Code': 0, 'Info': []}), head=head)
        elif kind == 'failed':
            self.send(200, wrapped_reply({'Code': 1, 'Message': 'statement failed', 'Info': []}), head=head)
        else:
            return False
        return True

    # --- verbs

    def do_GET(self):
        self.handle_request(head=False)

    def do_HEAD(self):
        self.handle_request(head=True)

    def do_PUT(self):
        path, params, query = self.parsed()
        length = int(self.headers.get('Content-Length') or 0)
        st = self.state
        entry = dict(method='PUT', path=path, query=query, size=length)
        if length > MAX_PUT_SIZE:
            st.log(dict(entry, status=413))
            self.close_connection = True
            return self.send(413, b'Too large', 'text/plain; charset=utf-8')
        body = self.rfile.read(length) if length > 0 else b''
        if not path.startswith('/files/photos/'):
            st.log(dict(entry, status=405))
            return self.send(405, b'PUT only below /files/photos/', 'text/plain; charset=utf-8')
        if not self.basic_auth_ok(st.ftp_account):
            st.log(dict(entry, status=401))
            return self.send(401, b'Unauthorized', 'text/plain; charset=utf-8',
                             headers={'WWW-Authenticate': 'Basic realm="vemo-standin"'})
        name = path[len('/files/photos/'):]
        target = inside(os.path.join(st.files_dir, 'photos'), name)
        if not name or '/' in name or target is None:
            st.log(dict(entry, status=400))
            return self.send(400, b'Bad name', 'text/plain; charset=utf-8')
        fault = st.take_fault(path, self.request_text(path, query))
        if self.apply_fault(fault):
            st.log(dict(entry, status='fault:' + fault['fault']))
            return
        with open(target, 'wb') as f:
            f.write(body)
        st.log(dict(entry, status=201))
        self.send(201, plain_reply({'Code': 0, 'Message': 'OK'}), fault=fault)

    def basic_auth_ok(self, account):
        auth = self.headers.get('Authorization') or ''
        if not auth.startswith('Basic '):
            return False
        try:
            user, _, password = base64.b64decode(auth[6:]).decode('utf-8').partition(':')
        except (ValueError, UnicodeDecodeError):
            return False
        return (user, password) == tuple(account)

    def handle_request(self, head):
        path, params, query = self.parsed()
        st = self.state
        if path == '/_control':
            return self.control(params)
        if path == '/_log':
            if params.get('clear'):
                st.clear_log()
                return self.send(200, plain_reply({'Code': 0}))
            return self.send(200, plain_reply(st.read_log()))
        if path == '/_status':
            return self.send(200, plain_reply({'Code': 0, 'faults': st.faults}))
        if path == '/_sql':
            return self.test_sql(params)

        fault = st.take_fault(path, self.request_text(path, query))
        entry = dict(method=self.command, path=path, query=query)
        if self.headers.get('Range'):
            entry['range'] = self.headers.get('Range')
        if fault:
            entry['fault'] = fault['fault']
        if self.apply_fault(fault, head):
            st.log(entry)
            return

        if path.startswith('/api/'):
            status, body = self.api(path, params, entry)
            st.log(entry)
            return self.send(status, body, fault=fault, head=head)
        st.log(entry)
        if path == '/' or path == '/home' or path == '/home/':
            return self.send(302, b'', headers={'Location': '/home/index.html'}, head=head)
        if path == '/home/packages.json':
            return self.send(200, plain_reply(demo_package_list(st)), fault=fault, head=head)
        if path.startswith('/home/'):
            return self.static(WWW_DIR, path[len('/home/'):], fault, head)
        if webshell_standin.route(self, path, params, fault, head):
            return None
        if updater_standin.route(self, path, params, fault, head):
            return None
        if path.startswith('/files/'):
            return self.static(st.files_dir, path[len('/files/'):], fault, head)
        if path.startswith('/user_course/'):
            return self.static(os.path.join(st.ftp_dir, 'work', 'user_course'), path[len('/user_course/'):],
                               fault, head)
        self.send(404, b'Not Found', 'text/plain; charset=utf-8', head=head)

    def control(self, params):
        st = self.state
        answer = webshell_standin.control(params)
        if answer is None:
            answer = updater_standin.control(params)
        if answer is not None:
            return self.send(answer[0], plain_reply(answer[1]))
        if params.get('reset'):
            st.clear_faults()
            return self.send(200, plain_reply({'Code': 0, 'faults': []}))
        path = params.get('path', '')
        match = params.get('match', '')
        fault = params.get('fault', '')
        if not path.startswith('/') or (fault not in FAULTS and fault not in ('', 'none', 'off')):
            return self.send(400, plain_reply({'Code': 1, 'Message': 'path must start with / and fault be one of '
                                                                     + ', '.join(FAULTS) + ' or none'}))
        times = int(params['times']) if params.get('times', '').isdigit() else None
        delay_ms = int(params['delay_ms']) if params.get('delay_ms', '').isdigit() else None
        st.set_fault(path, match, fault, times, delay_ms)
        self.send(200, plain_reply({'Code': 0, 'faults': st.faults}))

    # --- static files with byte ranges

    def static(self, root, rel, fault, head):
        target = inside(root, rel)
        if target is None or not os.path.isfile(target):
            return self.send(404, b'Not Found', 'text/plain; charset=utf-8', head=head)
        with open(target, 'rb') as f:
            data = f.read()
        ctype = content_type_of(target)
        size = len(data)
        rng = self.headers.get('Range')
        if rng and not (fault and fault['fault'] == 'ignore_range'):
            span = parse_range(rng, size)
            if span is None:
                return self.send(416, b'', ctype, headers={'Content-Range': 'bytes */%d' % size}, head=head)
            if span is not WHOLE:
                start, end = span
                return self.send(206, data[start:end + 1], ctype,
                                 headers={'Content-Range': 'bytes %d-%d/%d' % (start, end, size),
                                          'Accept-Ranges': 'bytes'}, fault=fault, head=head)
        self.send(200, data, ctype, headers={'Accept-Ranges': 'bytes'}, fault=fault, head=head)

    # --- web API

    def api(self, path, params, entry):
        st = self.state
        if path in ('/api/Platform/QueryList', '/api/Platform/ChangeData'):
            sql = params.get('Sql', '')
            library = params.get('Library', '')
            entry.update(sql=sql, library=library)
            write = path.endswith('ChangeData')
            if write:
                entry['type'] = params.get('Type', '')
            database = LIBRARIES.get(library)
            if database is None:
                entry['result'] = 'unknown Library'
                return 200, wrapped_reply({'Code': 1, 'Message': 'unknown Library', 'Info': []})
            if write and params.get('Type') not in ('1', '2', '3'):
                entry['result'] = 'unknown Type'
                return 200, wrapped_reply({'Code': 1, 'Message': 'unknown Type', 'Info': []})
            if not sql.strip():
                entry['result'] = 'empty statement'
                return 200, wrapped_reply({'Code': 1, 'Message': 'empty statement', 'Info': []})
            code = statements.request_code_of(sql, library, params.get('Type', '') if write else '')
            if code is None:
                entry['result'] = 'unknown statement'
                return 200, wrapped_reply({'Code': 1, 'Message': 'statement of no known request shape',
                                           'Info': []})
            entry['code'] = code
            reply, result, count = self.run_statement(database, sql, write)
            entry['result'] = result
            if count is not None:
                entry['rows'] = count
            return 200, wrapped_reply(reply)

        if path == '/api/Platform/UnZipFn':
            src, folder = params.get('fileToUnZip', ''), params.get('zipedFolder', '')
            zip_path, target = inside(st.ftp_dir, src), inside(st.ftp_dir, folder)
            if not src or not folder or zip_path is None or target is None or not os.path.isfile(zip_path):
                entry['result'] = 'missing'
                return 200, plain_reply({'Code': 1, 'Message': '文件不存在'})
            try:
                safe_extract(zip_path, target)
            except (zipfile.BadZipFile, ValueError, OSError) as e:
                entry['result'] = 'error'
                return 200, plain_reply({'Code': 1, 'Message': '解压失败：%s' % e})
            entry['result'] = 'ok'
            return 200, plain_reply({'Code': 0, 'Message': '解压成功'})

        if path == '/api/Platform/deleteH5File':
            rel, kind = params.get('FileUrl', ''), params.get('Type', '')
            target = inside(st.ftp_dir, rel)
            if not rel or target is None or target == os.path.realpath(st.ftp_dir):
                return 200, plain_reply({'Code': 1, 'Message': '路径无效'})
            if kind == '1':
                if os.path.isdir(target):
                    shutil.rmtree(target)
                    return 200, plain_reply({'Code': 0, 'Message': '删除成功'})
                return 200, plain_reply({'Code': 1, 'Message': '不存在'})
            if kind == '2':
                if os.path.isfile(target):
                    return 200, plain_reply({'Code': 0, 'Message': '存在'})
                return 200, plain_reply({'Code': 1, 'Message': '不存在'})
            return 200, plain_reply({'Code': 1, 'Message': '类型无效'})

        if path == '/api/Platform/GetVoucher':
            vid = params.get('VideoId', '')
            timeout = int(params['AuthInfoTimeout']) if params.get('AuthInfoTimeout', '').isdigit() else 3000
            row = self.query_one('tarqo_pt', 'SELECT video_id, title, file_name, cover, duration FROM js_video_t '
                                             'WHERE video_id = %s', (vid,))
            if row is None:
                return 200, plain_reply({'Code': 1, 'Message': '视频不存在', 'Info': {}})
            video_id, title, file_name, cover, duration = row
            token = {'vid': video_id, 'url': st.files_base + '/video/' + urllib.parse.quote(file_name),
                     'exp': int(time.time()) + timeout}
            play_auth = 'standin.' + base64.urlsafe_b64encode(json.dumps(token).encode()).decode()
            return 200, plain_reply({'Code': 0, 'Info': {'Body': {
                'PlayAuth': play_auth, 'RequestId': '%08X' % random.getrandbits(32),
                'VideoMeta': {'Status': 'Normal', 'VideoId': video_id,
                              'CoverURL': st.files_base + '/video/' + urllib.parse.quote(cover),
                              'Duration': duration, 'Title': title}}}})

        if path == '/api/PlatformApi/NewEdition':
            row = self.query_one('tarqo_pt', 'SELECT MAX(version_num) FROM js_software_version', ())
            latest = webshell_standin.latest_version(int(row[0] or 0) if row else 0)
            return 200, plain_reply({'Code': 0, 'Info': latest})

        if path == '/api/PlatformApi/Package':
            installed = params.get('version_num', '0')
            installed = int(installed) if installed.lstrip('-').isdigit() else 0
            urls = self.query_all('tarqo_pt', "SELECT update_url FROM js_software_version WHERE version_num > %s "
                                              "AND update_url <> '' ORDER BY id", (installed,))
            return 200, plain_reply({'Code': 0, 'Info': updater_standin.package_info(st, [u[0] for u in urls])})

        entry['result'] = 'unknown path'
        return 404, plain_reply({'Code': 404, 'Message': 'unknown path'})

    def run_statement(self, database, sql, write):
        """Runs one statement: (reply object, log result, rows read or changed)."""
        try:
            conn = self.state.connect(database)
            try:
                with conn.cursor() as cur:
                    affected = cur.execute(sql)
                    cols = [d[0] for d in cur.description] if cur.description else []
                    rows = [{c: json_value(v) for c, v in zip(cols, row)} for row in cur.fetchall()] \
                        if cols else []
            finally:
                conn.close()
        except pymysql.MySQLError as e:
            return {'Code': 1, 'Message': str(e), 'Info': []}, 'error %s' % (e.args[0] if e.args else ''), None
        if write:
            return {'Code': 0, 'Message': 'OK', 'Count': affected, 'Info': []}, 'ok', affected
        return {'Code': 0, 'Info': rows}, 'ok', len(rows)

    def test_sql(self, params):
        """/_sql: any statement, for tests that look into the database (not logged, no shape check)."""
        database = LIBRARIES.get(params.get('Library', '1'))
        sql = params.get('Sql', '')
        if database is None or not sql.strip():
            return self.send(200, wrapped_reply({'Code': 1, 'Message': 'Library and Sql needed', 'Info': []}))
        reply, _, _ = self.run_statement(database, sql, bool(params.get('Type')))
        self.send(200, wrapped_reply(reply))

    def query_all(self, database, sql, args):
        conn = self.state.connect(database)
        try:
            with conn.cursor() as cur:
                cur.execute(sql, args)
                return cur.fetchall()
        finally:
            conn.close()

    def query_one(self, database, sql, args):
        rows = self.query_all(database, sql, args)
        return rows[0] if rows else None


WHOLE = 'whole'


def parse_range(header, size):
    """(start, end) of a single "bytes=" range, None when it cannot be satisfied or is malformed,
    or WHOLE when the header is to be ignored (another unit; a suffix range of an empty file)."""
    unit, eq, spec = header.partition('=')
    if not eq or unit.strip().lower() != 'bytes':
        return WHOLE
    if ',' in spec:
        return None
    first, dash, last = spec.strip().partition('-')
    first, last = first.strip(), last.strip()
    if not dash or not (first.isascii() and last.isascii()) or not (first.isdigit() or first == '') \
            or not (last.isdigit() or last == ''):
        return None
    if first == '':
        if last == '' or int(last) == 0:
            return None
        if size == 0:
            return WHOLE   # no byte range can name the nothing there is
        return max(0, size - int(last)), size - 1
    start = int(first)
    end = int(last) if last else size - 1
    if start >= size or end < start:
        return None
    return start, min(end, size - 1)


def content_type_of(path):
    ext = os.path.splitext(path)[1].lower()
    return {'.html': 'text/html; charset=utf-8', '.js': 'application/javascript; charset=utf-8',
            '.css': 'text/css; charset=utf-8', '.json': 'application/json; charset=utf-8',
            '.txt': 'text/plain; charset=utf-8', '.png': 'image/png', '.jpg': 'image/jpeg',
            '.zip': 'application/zip', '.mp4': 'video/mp4'}.get(ext, 'application/octet-stream')


class HttpServer(ThreadingHTTPServer):
    request_queue_size = 128   # many tests may connect at once
    daemon_threads = True


# --- FTP with GBK names on the wire

class CutUpload:
    """Takes a whole upload and keeps only its first half (the server still answers 226)."""

    def __init__(self, f):
        self._f = f
        self.name = f.name
        self.closed = False

    def write(self, data):
        return self._f.write(data)

    def close(self):
        self.closed = True
        self._f.truncate(self._f.tell() // 2)
        self._f.close()


def ftp_fault(handler, command, ftp_path):
    """The FTP fault switch for a command on a path: its path is "/ftp" + the FTP path, its match
    text "COMMAND path"."""
    st = getattr(handler, 'state', None)
    if st is None:
        return None
    fault = st.take_fault('/ftp' + ftp_path, '%s %s' % (command, ftp_path))
    if fault:
        st.log(dict(method='FTP', path='/ftp' + ftp_path, query=command, fault=fault['fault']))
    return fault


class SlowUpload:
    """Takes an upload at a crawl: each piece that arrives waits delay_ms before it is written."""

    def __init__(self, f, delay_ms):
        self._f = f
        self._delay = delay_ms / 1000.0
        self.name = f.name
        self.closed = False

    def write(self, data):
        time.sleep(self._delay)
        return self._f.write(data)

    def close(self):
        self.closed = True
        self._f.close()


class GbkFS(AbstractedFS):
    """Listings carry names in GBK; names on disk stay UTF-8."""

    def open(self, filename, mode):
        f = super().open(filename, mode)
        if 'w' in mode or 'a' in mode:
            fault = ftp_fault(self.cmd_channel, 'STOR', self.fs2ftp(filename))
            if fault and fault['fault'] == 'cut_upload':
                return CutUpload(f)
            if fault and fault['fault'] == 'slow_upload':
                # A narrow receive window, as over a slow line: what is sent waits at the sender.
                data = getattr(self.cmd_channel, 'data_channel', None)
                if data is not None:
                    data.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 16384)
                return SlowUpload(f, fault.get('delay_ms') or 20)
        return f

    def format_list(self, basedir, listing, ignore_err=True):
        for line in super().format_list(basedir, listing, ignore_err):
            yield line.decode('utf-8').encode('gbk', 'replace')

    def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
        for line in super().format_mlsx(basedir, listing, perms, facts, ignore_err):
            yield line.decode('utf-8').encode('gbk', 'replace')


class GbkFTPHandler(FTPHandler):
    abstracted_fs = GbkFS
    banner = 'vemo stand-in FTP server ready.'

    def decode(self, data):
        return data.decode('gbk', self.unicode_errors)

    def push(self, s):
        super(FTPHandler, self).push(s.encode('gbk', 'replace'))

    def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
        if cmd == 'NLST' and isinstance(data, bytes):
            data = data.decode('utf-8').encode('gbk', 'replace')
        return super().push_dtp_data(data, isproducer, file, cmd)

    def pre_process_command(self, line, cmd, arg):
        if cmd in ('SIZE', 'MDTM') and arg:
            fault = ftp_fault(self, cmd, self.fs.ftpnorm(arg))
            if fault and fault['fault'] == 'no_size' and cmd == 'SIZE':
                self.respond('550 Could not get file size.')
                return None
            if fault and fault['fault'] in NO_MDTM_SIZE:
                self.respond(NO_MDTM_SIZE[fault['fault']] % cmd)
                return None
        return super().pre_process_command(line, cmd, arg)

    def ftp_MKD(self, path):
        # Course uploads make every folder again and rely on this exact reply for existing ones.
        if self.fs.isdir(path):
            self.respond('550 Directory already exists.')
            return None
        return super().ftp_MKD(path)


# --- settings file

def ini_value(v):
    # core's reader takes the text between the outer quotes as it stands (no escapes).
    return '"%s"' % v


def write_services_ini(st, args):
    groups = [
        ('platform', [('api_base', st.base), ('home_page', st.base + '/home/index.html'),
                      ('files_base', st.files_base), ('update_api', st.base), ('probe_host', 'localhost')]
                     + webshell_standin.settings(st)),
        ('ftp', [('host', '127.0.0.1'), ('port', st.ftp_port), ('user', st.ftp_account[0]),
                 ('password', st.ftp_account[1])]),
        ('webshell_ftp', [('host', '127.0.0.1'), ('port', st.ftp_port), ('user', st.webshell_account[0]),
                          ('password', st.webshell_account[1])]),
        ('mysql', [('host', args.mysql_host), ('port', args.mysql_port), ('user', args.mysql_user),
                   ('password', args.mysql_password), ('database', 'resource_auto')]),
        ('update_mysql', [('host', args.mysql_host), ('port', args.mysql_port), ('user', args.mysql_user),
                          ('password', args.mysql_password), ('database', 'tarqo_pt')]),
    ]
    lines = ['; Written by tools/platform-standin/start.sh for the services it started.']
    for group, keys in groups:
        lines.append('')
        lines.append('[%s]' % group)
        lines.extend('%s=%s' % (k, ini_value(v)) for k, v in keys)
    # It holds the accounts: readable by its owner only, from the first byte on.
    tmp = os.path.join(st.dir, 'services.ini.tmp')
    if os.path.lexists(tmp):
        os.remove(tmp)
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    os.fchmod(fd, 0o600)
    with os.fdopen(fd, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')
    os.replace(tmp, os.path.join(st.dir, 'services.ini'))


def process_start(pid):
    """Start time of a live (not zombie) process, None when it is gone; tells a reused pid apart."""
    try:
        with open('/proc/%d/stat' % pid) as f:
            fields = f.read().rpartition(')')[2].split()
    except OSError:
        return None
    return None if fields[0] in ('Z', 'X') else fields[19]


def stop_with_owner(pid, state_dir):
    """Runs stop.sh (server and database) once the owner process has ended, so that an interrupted
    test run leaves nothing behind."""
    started = process_start(pid)

    def watch():
        while started is not None and process_start(pid) == started:
            time.sleep(0.5)
        subprocess.Popen(['bash', os.path.join(HERE, 'stop.sh'), state_dir], start_new_session=True,
                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    threading.Thread(target=watch, daemon=True).start()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--state', required=True)
    ap.add_argument('--mysql-host', default='127.0.0.1')
    ap.add_argument('--mysql-port', type=int, required=True)
    ap.add_argument('--mysql-user', required=True)
    ap.add_argument('--mysql-password', required=True)
    ap.add_argument('--owner-pid', type=int, default=0, help='stop everything when this process ends')
    # The programs read the same VEMO_<GROUP>_<KEY> overrides, so the server follows them too.
    env = os.environ.get
    ap.add_argument('--ftp-user', default=env('VEMO_FTP_USER') or DEFAULT_FTP[0])
    ap.add_argument('--ftp-password', default=env('VEMO_FTP_PASSWORD') or DEFAULT_FTP[1])
    ap.add_argument('--webshell-ftp-user', default=env('VEMO_WEBSHELL_FTP_USER') or DEFAULT_WEBSHELL_FTP[0])
    ap.add_argument('--webshell-ftp-password',
                    default=env('VEMO_WEBSHELL_FTP_PASSWORD') or DEFAULT_WEBSHELL_FTP[1])
    args = ap.parse_args()

    st = State(args)
    make_demo_files(st)
    st.clear_log()

    Handler.state = st
    httpd = HttpServer(('127.0.0.1', 0), Handler)
    st.http_port = httpd.server_address[1]

    authorizer = DummyAuthorizer()
    authorizer.add_user(st.ftp_account[0], st.ftp_account[1], st.ftp_dir, perm='elradfmwMT')
    if st.webshell_account[0] != st.ftp_account[0]:
        authorizer.add_user(st.webshell_account[0], st.webshell_account[1], st.ftp_dir, perm='elr')
    GbkFTPHandler.authorizer = authorizer
    GbkFTPHandler.passive_ports = None
    GbkFTPHandler.state = st
    ftpd = FTPServer(('127.0.0.1', 0), GbkFTPHandler)
    st.ftp_port = ftpd.socket.getsockname()[1]

    write_services_ini(st, args)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    if args.owner_pid > 0:
        stop_with_owner(args.owner_pid, st.dir)

    def stop(*_):
        ftpd.close_all()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    with open(os.path.join(st.dir, 'ready.json.tmp'), 'w') as f:
        json.dump({'pid': os.getpid(), 'http_port': st.http_port, 'ftp_port': st.ftp_port}, f)
    os.replace(os.path.join(st.dir, 'ready.json.tmp'), os.path.join(st.dir, 'ready.json'))
    print('stand-in ready: http %d ftp %d' % (st.http_port, st.ftp_port), flush=True)
    try:
        ftpd.serve_forever(handle_exit=False)
    finally:
        httpd.shutdown()
        ftpd.close_all()


if __name__ == '__main__':
    main()
