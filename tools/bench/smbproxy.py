#!/usr/bin/python3
"""A TCP proxy in front of an SMB server that stands for the network between a desktop and a
school's file server: every chunk read from either side is held DELAY ms before it is passed on
(in order), and the SMB2 requests the clients send are counted from their headers (each message
after its 4-byte length prefix; each command of a compound chain, by NextCommand).

Usage:
  smbproxy.py serve LISTEN_PORT SERVER_PORT CONTROL_SOCKET   (both ports on 127.0.0.1)
  smbproxy.py ask CONTROL_SOCKET COMMAND [ARGUMENT]
Commands on the control socket (a Unix socket, one line each, one line answered):
  delay MS   holds each chunk MS milliseconds from now on ("ok")
  count      the requests counted so far
  commands   the requests counted by SMB2 command, "NAME=N ..."
  reset      counts from zero again ("ok")
With SMBPROXY_TRACE=FILE in its environment, the proxy also writes each request there as it comes:
its time, its command and, for a CREATE, the name it opens (what a client looks at, by name).
"""
import asyncio
import os
import socket
import struct
import sys
import time

# SMB2 command codes, for the "commands" answer.
COMMANDS = ['NEGOTIATE', 'SESSION_SETUP', 'LOGOFF', 'TREE_CONNECT', 'TREE_DISCONNECT', 'CREATE', 'CLOSE', 'FLUSH',
            'READ', 'WRITE', 'LOCK', 'IOCTL', 'CANCEL', 'ECHO', 'QUERY_DIRECTORY', 'CHANGE_NOTIFY', 'QUERY_INFO',
            'SET_INFO', 'OPLOCK_BREAK']


class State:
    def __init__(self):
        self.delay = 0.0
        self.count = 0
        self.commands = {}
        trace = os.environ.get('SMBPROXY_TRACE')
        self.trace = open(trace, 'a', encoding='utf-8', buffering=1) if trace else None

    def counted(self, name):
        self.count += 1
        self.commands[name] = self.commands.get(name, 0) + 1


class Requests:
    """Counts the messages of one connection's client side as its bytes come."""

    def __init__(self, state):
        self.state = state
        self.buffer = bytearray()

    def feed(self, data):
        self.buffer += data
        while len(self.buffer) >= 4:
            length = int.from_bytes(self.buffer[1:4], 'big')
            if len(self.buffer) < 4 + length:
                return
            self.message(bytes(self.buffer[4:4 + length]))
            del self.buffer[:4 + length]

    def message(self, message):
        if message[:4] == b'\xfeSMB':
            offset = 0
            while offset + 64 <= len(message):
                command, = struct.unpack_from('<H', message, offset + 12)
                following, = struct.unpack_from('<I', message, offset + 20)
                name = COMMANDS[command] if command < len(COMMANDS) else 'CMD%d' % command
                self.state.counted(name)
                if self.state.trace:
                    self.traced(message, offset, name)
                if following == 0:
                    break
                offset += following
        elif message[:4] == b'\xfdSMB':
            self.state.counted('ENCRYPTED')
        elif message[:4] == b'\xffSMB':
            self.state.counted('SMB1')
        elif message:
            self.state.counted('OTHER')


    def traced(self, message, offset, command):
        opened = ''
        if command == 'CREATE' and offset + 64 + 48 <= len(message):
            # The name's offset counts from the request's header; its length is in bytes (UTF-16).
            at, length = struct.unpack_from('<HH', message, offset + 64 + 44)
            opened = message[offset + at:offset + at + length].decode('utf-16-le', 'replace')
        self.state.trace.write('%.6f %s %s\n' % (time.monotonic(), command, opened))


async def pump(reader, writer, state, requests=None):
    loop = asyncio.get_running_loop()
    held = asyncio.Queue()

    async def deliver():
        while True:
            due, data = await held.get()
            if data is None:
                break
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            writer.write(data)
            await writer.drain()
        writer.close()

    delivering = asyncio.create_task(deliver())
    try:
        while True:
            data = await reader.read(1 << 16)
            if not data:
                break
            if requests:
                requests.feed(data)
            held.put_nowait((loop.time() + state.delay, data))
    except ConnectionError:
        pass
    held.put_nowait((0, None))
    try:
        await delivering
    except ConnectionError:
        pass


def no_delay(writer):
    sock = writer.get_extra_info('socket')
    if sock is not None:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)


async def serve(listen_port, server_port, control):
    state = State()

    async def client(client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection('127.0.0.1', server_port)
        except OSError:
            client_writer.close()
            return
        no_delay(client_writer)
        no_delay(server_writer)
        await asyncio.gather(pump(client_reader, server_writer, state, Requests(state)),
                             pump(server_reader, client_writer, state))

    async def controller(reader, writer):
        while True:
            line = await reader.readline()
            if not line:
                break
            words = line.decode().split()
            if words[:1] == ['delay'] and len(words) == 2:
                state.delay = float(words[1]) / 1000
                answer = 'ok'
            elif words == ['count']:
                answer = str(state.count)
            elif words == ['commands']:
                answer = ' '.join('%s=%d' % item for item in sorted(state.commands.items()))
            elif words == ['reset']:
                state.count = 0
                state.commands.clear()
                answer = 'ok'
            else:
                answer = 'unknown command'
            writer.write((answer + '\n').encode())
            await writer.drain()
        writer.close()

    if os.path.exists(control):
        os.unlink(control)
    proxy = await asyncio.start_server(client, '127.0.0.1', listen_port)
    controls = await asyncio.start_unix_server(controller, control)
    print('serving', flush=True)
    async with proxy, controls:
        await asyncio.gather(proxy.serve_forever(), controls.serve_forever())


def ask(control, words):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as sock:
        sock.connect(control)
        sock.sendall((' '.join(words) + '\n').encode())
        answer = b''
        while not answer.endswith(b'\n'):
            got = sock.recv(4096)
            if not got:
                break
            answer += got
    print(answer.decode().strip())


def main():
    if len(sys.argv) == 5 and sys.argv[1] == 'serve':
        asyncio.run(serve(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]))
    elif len(sys.argv) >= 4 and sys.argv[1] == 'ask':
        ask(sys.argv[2], sys.argv[3:])
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)


if __name__ == '__main__':
    main()
