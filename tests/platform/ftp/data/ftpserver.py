#!/usr/bin/python3
"""Loopback FTP server for the FTP client tests.

Speaks GBK on the control and data connections (as the course file server does),
optionally answers MKD of an existing folder with one of the "already exists"
replies or with vsftpd's plain failure, can refuse SIZE, MDTM and REST, logs every connection
("CONNECT") and every command it receives, and can serve hostile listings and
downloads that break off. Files named "short*" are sent only half, and uploads named
"cut*" are kept only half, each still with "226"; during an upload named "reset*" the
server drops the connection once 64 KiB of it came. An upload's name is taken without the
tail a client may give it while it travels ("cut.zip.1f.part" is "cut.zip"). --rename-reply
picks how renames go: "win" refuses RNTO onto a file that exists as Windows servers do,
"refuse" answers every RNTO with that refusal, "stuck" is "win" and never renames an
upload's staged file, "fake" answers every RNTO with 250 and renames nothing, "winfake" is
"win" and answers the rename of an upload's staged file onto a free name with 250 without
doing it, "winhang" is "win" and falls silent once it set a file aside as ".old". With
--slow-ms, each connection has a thread of its own, files named "slow*" come in pieces of
16 KB that many ms apart, and files named "stall*" give their first 64 KB and then nothing
for a minute before they fail. With --hold FILE, each connection has a thread of its own and
an upload stops taking data once it holds as many bytes as FILE names (a number; 0 or no file:
no hold), logs "HOLD <name> <bytes>", and takes the rest only once FILE names another number,
so a test can end the uploading program while its upload is under way. --look-fails makes a
look at a file (SIZE, MDTM, then its folder's listing or its last bytes) fail: "list" answers
the listing 451, "retr" answers the read of the file 451, "drop" closes the connection at SIZE,
"silent" never answers SIZE; with --look-fails-after-upload only the look at the target of an
upload that came on that connection fails (the look right before the upload takes its name),
once. Prints "PORT <n>" once it listens.
"""
import argparse
import os
import re
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer, ThreadedFTPServer

MKD_REPLIES = {
    "stock": None,
    "dir": "550 Directory already exists.",
    "win": "550 Cannot create a file when that file already exists. ",
    # vsftpd answers every failed MKD so, existing folder or not.
    "vsftpd": "550 Create directory operation failed.",
}

SIZE_REPLIES = {
    "ok": None,
    "vsftpd": "550 Could not get file size.",
    "denied": "550 Permission denied.",
    "unknown": "500 Unknown command.",
    "not-implemented": "502 Command not implemented.",
}

MDTM_REPLIES = {
    "ok": None,
    "denied": "550 Permission denied.",
    "unknown": "500 Unknown command.",
    "not-implemented": "502 Command not implemented.",
}

HOSTILE_LINES = [
    b"drwxr-xr-x   2 owner    group        4096 Jan 01 00:00 ..",
    b"drwxr-xr-x   2 owner    group        4096 Jan 01 00:00 .",
    b"-rw-r--r--   1 owner    group           4 Jan 01 00:00 ../escaped.txt",
    b"-rw-r--r--   1 owner    group           4 Jan 01 00:00 a/b",
    b"drwxr-xr-x   2 owner    group        4096 Jan 01 00:00 x\\..\\..\\y",
    # Not GBK: a lead byte before a space. Decoded and encoded again it reads "? y.txt".
    b"-rw-r--r--   1 owner    group           4 Jan 01 00:00 \x81 y.txt",
    b"drwxr-xr-x   2 owner    group        4096 Jan 01 00:00 \x81 sub",
]


class BrokenFile:
    """Gives the first block of the file, then fails, so the transfer breaks off."""

    def __init__(self, f):
        self._f = f
        self._reads = 0
        self.name = f.name
        self.closed = False

    def read(self, n):
        self._reads += 1
        if self._reads > 1:
            raise OSError("disk gone")
        return self._f.read(min(n, 1024))

    def close(self):
        self.closed = True
        self._f.close()


class ShortFile:
    """Gives the first half of the file, then the end: the transfer ends early but well."""

    def __init__(self, f):
        self._f = f
        self._left = os.fstat(f.fileno()).st_size // 2
        self.name = f.name
        self.closed = False

    def read(self, n):
        data = self._f.read(min(n, self._left))
        self._left -= len(data)
        return data

    def close(self):
        self.closed = True
        self._f.close()


class SlowFile:
    """Gives the file in small pieces, each after a pause (the server runs a thread per
    connection, so only this transfer waits)."""

    def __init__(self, f, pause):
        self._f = f
        self._pause = pause
        self.name = f.name
        self.closed = False

    def read(self, n):
        time.sleep(self._pause)
        return self._f.read(min(n, 16 * 1024))

    def close(self):
        self.closed = True
        self._f.close()


class StallFile:
    """Gives the first 64 KB, then holds the transfer open without a byte for a minute."""

    def __init__(self, f):
        self._f = f
        self._reads = 0
        self.name = f.name
        self.closed = False

    def read(self, n):
        self._reads += 1
        if self._reads > 1:
            time.sleep(60)
            raise OSError("stalled")
        return self._f.read(min(n, 64 * 1024))

    def close(self):
        self.closed = True
        self._f.close()


class CutFile:
    """Takes the whole upload and keeps only its first half."""

    def __init__(self, f):
        self._f = f
        self.name = f.name
        self.closed = False

    def write(self, data):
        return self._f.write(data)

    def close(self):
        self.closed = True
        size = self._f.tell()
        self._f.truncate(size // 2)
        self._f.close()


class ResetFile:
    """Takes the first 64 KiB of an upload, then drops the client's connections."""

    def __init__(self, f, channel):
        self._f = f
        self._channel = channel
        self._left = 64 * 1024
        self.name = f.name
        self.closed = False

    def write(self, data):
        if self._left <= 0:
            return len(data)
        data = data[:self._left]
        self._left -= len(data)
        self._f.write(data)
        if self._left <= 0:
            self._f.flush()
            self._channel.close()
        return len(data)

    def close(self):
        self.closed = True
        self._f.close()


class HoldFile:
    """Stops taking an upload at the byte count the hold file names until that count changes."""

    def __init__(self, f, hold_path, log):
        self._f = f
        self._hold_path = hold_path
        self._log = log
        self._taken = 0
        self.name = f.name
        self.closed = False

    def _hold_at(self):
        try:
            with open(self._hold_path, encoding="ascii") as f:
                return int(f.read().strip() or 0)
        except (OSError, ValueError):
            return 0

    def write(self, data):
        at = self._hold_at()
        if 0 < at <= self._taken + len(data) and self._taken <= at:
            first = data[:at - self._taken]
            self._f.write(first)
            self._f.flush()
            self._taken += len(first)
            data = data[len(first):]
            self._log("HOLD %s %d" % (os.path.basename(self.name), self._taken))
            # Bounded: a test that never lets go leaves no thread behind for long.
            deadline = time.monotonic() + 120
            while self._hold_at() == at and time.monotonic() < deadline:
                time.sleep(0.01)
        self._f.write(data)
        self._taken += len(data)
        return len(data)

    def close(self):
        self.closed = True
        self._f.close()


def upload_name(filename):
    """The name an upload stands for: without a ".<hex>.part" tail."""
    return re.sub(r"\.[0-9a-f]+\.part$", "", os.path.basename(filename))


class TestFS(AbstractedFS):
    hostile = False
    slow_pause = 0
    hold_path = None

    def open(self, filename, mode):
        f = super().open(filename, mode)
        name = os.path.basename(filename)
        if "r" in mode and name.startswith("broken"):
            return BrokenFile(f)
        if "r" in mode and name.startswith("short"):
            return ShortFile(f)
        if "w" in mode and upload_name(filename).startswith("cut"):
            return CutFile(f)
        if "r" in mode and self.slow_pause and name.startswith("slow"):
            return SlowFile(f, self.slow_pause)
        if "r" in mode and self.slow_pause and name.startswith("stall"):
            return StallFile(f)
        if "w" in mode and upload_name(filename).startswith("reset"):
            return ResetFile(f, self.cmd_channel)
        if "w" in mode and self.hold_path:
            return HoldFile(f, self.hold_path, self.cmd_channel.log_line)
        return f

    def format_list(self, basedir, listing, ignore_err=True):
        for line in super().format_list(basedir, listing, ignore_err):
            yield line.decode("utf8").encode("gbk")
        if self.hostile:
            for line in HOSTILE_LINES:
                yield line + b"\r\n"


LOOK_FAILURES = ("none", "list", "retr", "drop", "silent")
LOOK_STEP_REFUSAL = "451 Requested action aborted: local error in processing."


class GbkHandler(FTPHandler):
    mkd_reply = None
    size_reply = None
    mdtm_reply = None
    rest_refused = False
    command_log = None
    look_fails = "none"
    look_fails_after_upload = False

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self._uploaded = set()           # the names the uploads of this connection stand for
        self._look_step_fails = False    # the next listing or read of a look fails

    def log_line(self, text):
        if self.command_log:
            with open(self.command_log, "a", encoding="utf8") as log:
                log.write(text + "\n")

    def on_connect(self):
        self.log_line("CONNECT")

    def decode(self, data):
        return data.decode("gbk")

    def push(self, s):
        super(FTPHandler, self).push(s.encode("gbk", "replace"))

    def look_failed(self, cmd, arg):
        """Whether this command of a look at a file is failed, and answers it so."""
        if self.look_fails == "none":
            return False
        if cmd == "STOR" and arg:
            self._uploaded.add(upload_name(arg))
            return False
        if cmd in ("SIZE", "MDTM"):
            looked = os.path.basename(arg or "")
            armed = not self.look_fails_after_upload or looked in self._uploaded
            if not armed:
                return False
            if cmd == "SIZE" and self.look_fails == "drop":
                self.log_line("DROP %s" % looked)
                self.close()
                return True
            if cmd == "SIZE" and self.look_fails == "silent":
                self.log_line("SILENT %s" % looked)
                return True
            if cmd == "MDTM":
                self._look_step_fails = True
                self._uploaded.discard(looked)
            return False
        step = {"list": ("LIST", "NLST", "MLSD"), "retr": ("RETR",)}.get(self.look_fails, ())
        if cmd in step and (not self.look_fails_after_upload or self._look_step_fails):
            self._look_step_fails = False
            self.respond(LOOK_STEP_REFUSAL)
            return True
        return False

    def pre_process_command(self, line, cmd, arg):
        shown = "***" if cmd == "PASS" else (arg if arg is not None else "")
        self.log_line(("%s %s" % (cmd, shown)).rstrip())
        if self.look_failed(cmd, arg):
            return None
        if cmd == "SIZE" and self.size_reply:
            self.respond(self.size_reply)
            return None
        if cmd == "MDTM" and self.mdtm_reply:
            self.respond(self.mdtm_reply)
            return None
        if cmd == "REST" and self.rest_refused:
            self.respond("502 Command not implemented.")
            return None
        return super().pre_process_command(line, cmd, arg)

    def ftp_MKD(self, path):
        if self.mkd_reply and os.path.isdir(path):
            self.respond(self.mkd_reply)
            return None
        return super().ftp_MKD(path)



RENAME_REFUSAL = "550 Cannot create a file when that file already exists. "


class WinRenameHandler(GbkHandler):
    """Refuses to rename onto a file that exists."""

    def ftp_RNTO(self, path):
        if os.path.exists(path):
            self._rnfr = None
            self.respond(RENAME_REFUSAL)
            return None
        return super().ftp_RNTO(path)


class RefuseRenameHandler(GbkHandler):
    """Answers every rename with "file exists"."""

    def ftp_RNTO(self, path):
        self._rnfr = None
        self.respond(RENAME_REFUSAL)


class StuckUploadHandler(WinRenameHandler):
    """As a Windows server, and an upload's staged file never takes another name (refused
    with "file exists" also where the name is free)."""

    def ftp_RNTO(self, path):
        if self._rnfr and upload_name(self._rnfr) != os.path.basename(self._rnfr):
            self._rnfr = None
            self.respond(RENAME_REFUSAL)
            return None
        return super().ftp_RNTO(path)


class FakeRenameHandler(GbkHandler):
    """Answers every rename with 250 and renames nothing."""

    def ftp_RNTO(self, path):
        self._rnfr = None
        self.respond("250 Renaming ok.")


class WinFakeUploadHandler(WinRenameHandler):
    """As a Windows server, and the rename of an upload's staged file onto a free name is
    answered with 250 and not done."""

    def ftp_RNTO(self, path):
        if self._rnfr and upload_name(self._rnfr) != os.path.basename(self._rnfr) and not os.path.exists(path):
            self._rnfr = None
            self.respond("250 Renaming ok.")
            return None
        return super().ftp_RNTO(path)


class WinHangHandler(WinRenameHandler):
    """As a Windows server, and once a file is set aside under an ".old" name the session
    answers nothing more (the rename itself is done)."""

    def ftp_RNTO(self, path):
        if path.endswith(".old"):
            self.respond = lambda *args, **kwargs: None
        return super().ftp_RNTO(path)


RENAME_HANDLERS = {
    "stock": GbkHandler,
    "win": WinRenameHandler,
    "refuse": RefuseRenameHandler,
    "stuck": StuckUploadHandler,
    "fake": FakeRenameHandler,
    "winfake": WinFakeUploadHandler,
    "winhang": WinHangHandler,
}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--mkd-reply", choices=sorted(MKD_REPLIES), default="stock")
    p.add_argument("--size-reply", choices=sorted(SIZE_REPLIES), default="ok")
    p.add_argument("--mdtm-reply", choices=sorted(MDTM_REPLIES), default="ok")
    p.add_argument("--refuse-rest", action="store_true")
    p.add_argument("--rename-reply", choices=sorted(RENAME_HANDLERS), default="stock")
    p.add_argument("--log")
    p.add_argument("--hostile", action="store_true")
    p.add_argument("--slow-ms", type=int, default=0)
    p.add_argument("--hold")
    p.add_argument("--look-fails", choices=LOOK_FAILURES, default="none")
    p.add_argument("--look-fails-after-upload", action="store_true")
    a = p.parse_args()

    auth = DummyAuthorizer()
    auth.add_user(a.user, a.password, a.dir, perm="elradfmwMT")
    GbkHandler.authorizer = auth
    GbkHandler.abstracted_fs = TestFS
    GbkHandler.mkd_reply = MKD_REPLIES[a.mkd_reply]
    GbkHandler.size_reply = SIZE_REPLIES[a.size_reply]
    GbkHandler.mdtm_reply = MDTM_REPLIES[a.mdtm_reply]
    GbkHandler.rest_refused = a.refuse_rest
    GbkHandler.command_log = a.log
    GbkHandler.auth_failed_timeout = 0.2
    GbkHandler.look_fails = a.look_fails
    GbkHandler.look_fails_after_upload = a.look_fails_after_upload
    TestFS.hostile = a.hostile
    TestFS.slow_pause = a.slow_ms / 1000.0
    TestFS.hold_path = a.hold

    server_class = ThreadedFTPServer if a.slow_ms or a.hold else FTPServer
    server = server_class(("127.0.0.1", 0), RENAME_HANDLERS[a.rename_reply])
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
