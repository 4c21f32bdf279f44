"""A small writer of uncompressed SWF movies (FWS) for tests and demo courses.

It knows what test courseware needs and nothing more: the stage, a background colour, filled
rectangles and polygons, sprites with frames that move their shapes, and AVM1 frame scripts
that talk to the host through flash.external.ExternalInterface.

    movie = Movie(width=550, height=400, fps=24, background=0x3366CC)
    sun = movie.polygon(0xFFCC00, [(400, 40), (480, 40), (480, 120), (400, 120)])
    movie.place(sun, depth=1)
    s = Script()
    s.ei_call('isReady', result='r')
    s.ei_call('report', Concat('isReady=', Var('r')))
    movie.action(s)
    open('m.swf', 'wb').write(movie.to_bytes())

Coordinates are pixels (stored as twips); colours are 0xRRGGBB.
"""

import struct

TWIPS = 20

# Tag codes
END, SHOW_FRAME, DEFINE_SHAPE, SET_BACKGROUND_COLOR, DO_ACTION = 0, 1, 2, 9, 12
PLACE_OBJECT2, DEFINE_SPRITE, FILE_ATTRIBUTES = 26, 39, 69

# AVM1 action codes
A_ADD2, A_POP, A_GET_VARIABLE, A_SET_VARIABLE = 0x47, 0x17, 0x1C, 0x1D
A_GET_MEMBER, A_CALL_METHOD, A_TRACE, A_PUSH, A_DEFINE_FUNCTION = 0x4E, 0x52, 0x26, 0x96, 0x9B
A_DEFINE_LOCAL = 0x3C
A_NEW_OBJECT, A_SET_MEMBER = 0x40, 0x4F


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def ubits(self, value, bits):
        for i in range(bits - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                self.acc = 0
                self.n = 0

    def sbits(self, value, bits):
        self.ubits(value & ((1 << bits) - 1), bits)

    def align(self):
        if self.n:
            self.ubits(0, 8 - self.n)
        return bytes(self.out)


def sbits_needed(*values):
    """Bits for signed values (at least 1 beyond the sign)."""
    n = 1
    for v in values:
        while not (-(1 << (n - 1)) <= v < (1 << (n - 1))):
            n += 1
    return max(n, 2)


def rect(xmin, xmax, ymin, ymax):
    n = sbits_needed(xmin, xmax, ymin, ymax)
    w = BitWriter()
    w.ubits(n, 5)
    for v in (xmin, xmax, ymin, ymax):
        w.sbits(v, n)
    return w.align()


def tag(code, body=b''):
    if len(body) < 0x3F:
        return struct.pack('<H', (code << 6) | len(body)) + body
    return struct.pack('<HI', (code << 6) | 0x3F, len(body)) + body


def rgb(color):
    return bytes(((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF))


def matrix(tx=0, ty=0):
    w = BitWriter()
    w.ubits(0, 1)  # no scale
    w.ubits(0, 1)  # no rotate
    if tx == 0 and ty == 0:
        w.ubits(0, 5)
    else:
        n = sbits_needed(tx, ty)
        w.ubits(n, 5)
        w.sbits(tx, n)
        w.sbits(ty, n)
    return w.align()


def define_shape(shape_id, color, points):
    """One filled polygon (pixel points), no outline."""
    pts = [(int(round(x * TWIPS)), int(round(y * TWIPS))) for x, y in points]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    body = struct.pack('<H', shape_id) + rect(min(xs), max(xs), min(ys), max(ys))
    body += bytes((1, 0x00)) + rgb(color)   # one solid fill
    body += bytes((0,))                      # no line styles
    w = BitWriter()
    w.ubits(1, 4)  # fill bits
    w.ubits(0, 4)  # line bits
    # Style change: move to the first point with fill style 0 on; a closed outline with one
    # fill side is filled whichever way round its points go.
    x0, y0 = pts[0]
    w.ubits(0, 1)  # non-edge
    w.ubits(0, 1)  # new styles
    w.ubits(0, 1)  # line style
    w.ubits(0, 1)  # fill style 1
    w.ubits(1, 1)  # fill style 0
    w.ubits(1, 1)  # move to
    n = sbits_needed(x0, y0)
    w.ubits(n, 5)
    w.sbits(x0, n)
    w.sbits(y0, n)
    w.ubits(1, 1)  # fill style 0 = the first fill
    x, y = x0, y0
    for nx, ny in pts[1:] + [pts[0]]:
        dx, dy = nx - x, ny - y
        x, y = nx, ny
        if dx == 0 and dy == 0:
            continue
        bits = sbits_needed(dx, dy)
        w.ubits(1, 1)  # edge
        w.ubits(1, 1)  # straight
        w.ubits(bits - 2, 4)
        w.ubits(1, 1)  # general line
        w.sbits(dx, bits)
        w.sbits(dy, bits)
    w.ubits(0, 6)      # end of shape
    body += w.align()
    return tag(DEFINE_SHAPE, body)


def place_object(depth, char_id=None, move=False, tx=0, ty=0):
    flags = 0x04  # matrix
    if char_id is not None:
        flags |= 0x02
    if move:
        flags |= 0x01
    body = bytes((flags,)) + struct.pack('<H', depth)
    if char_id is not None:
        body += struct.pack('<H', char_id)
    body += matrix(int(round(tx * TWIPS)), int(round(ty * TWIPS)))
    return tag(PLACE_OBJECT2, body)


# ---- AVM1 scripts

class Var:
    """The value of a variable (GetVariable)."""
    def __init__(self, name):
        self.name = name


class Concat:
    """a + b + ... (Add2: string concatenation when one side is a string)."""
    def __init__(self, *parts):
        self.parts = parts


class Null:
    pass


def push(*values):
    body = bytearray()
    for v in values:
        if isinstance(v, Null):
            body.append(2)
        elif isinstance(v, bool):
            body += bytes((5, 1 if v else 0))
        elif isinstance(v, int):
            body.append(7)
            body += struct.pack('<i', v)
        else:
            body.append(0)
            body += str(v).encode('utf-8') + b'\x00'
    return bytes((A_PUSH,)) + struct.pack('<H', len(body)) + bytes(body)


class Script:
    """AVM1 bytecode, built step by step."""

    def __init__(self):
        self.code = bytearray()

    def raw(self, data):
        self.code += data
        return self

    def value(self, v):
        if isinstance(v, Var):
            self.code += push(v.name) + bytes((A_GET_VARIABLE,))
        elif isinstance(v, Concat):
            self.value(v.parts[0])
            for p in v.parts[1:]:
                self.value(p)
                self.code.append(A_ADD2)
        elif isinstance(v, Script):
            self.code += v.code
        else:
            self.code += push(v)
        return self

    def external_interface(self):
        self.code += push('flash') + bytes((A_GET_VARIABLE,))
        self.code += push('external') + bytes((A_GET_MEMBER,))
        self.code += push('ExternalInterface') + bytes((A_GET_MEMBER,))
        return self

    def call_method(self, obj_script, method, args, result=None):
        for a in reversed(args):
            self.value(a)
        self.code += push(len(args))
        obj_script(self)
        self.code += push(method) + bytes((A_CALL_METHOD,))
        if result:
            # stack: value; SetVariable wants name below value
            self.code += push(result)
            self.code += bytes((0x4D,))  # StackSwap
            self.code.append(A_SET_VARIABLE)
        else:
            self.code.append(A_POP)
        return self

    def ei_call(self, name, *args, result=None):
        """ExternalInterface.call(name, args...) [-> result variable]."""
        return self.call_method(Script.external_interface, 'call', [name] + list(args), result)

    def ei_add_callback(self, name, param, body):
        """ExternalInterface.addCallback(name, null, function (param) { body })."""
        fn = function(param, body)
        return self.call_method(Script.external_interface, 'addCallback', [name, Null(), fn])

    def new_object(self, name, class_name):
        """name = new class_name() (no arguments)."""
        self.code += push(name, 0, class_name) + bytes((A_NEW_OBJECT, A_SET_VARIABLE))
        return self

    def set_member_function(self, name, member, param, body):
        """name.member = function (param) { body }."""
        self.code += push(name) + bytes((A_GET_VARIABLE,)) + push(member)
        self.code += function(param, body).code + bytes((A_SET_MEMBER,))
        return self

    def call_variable_method(self, name, method, *args):
        """name.method(args...), its result dropped."""
        def target(script):
            script.code += push(name) + bytes((A_GET_VARIABLE,))
        return self.call_method(target, method, list(args))

    def set_variable(self, name, value):
        self.code += push(name)
        self.value(value)
        self.code.append(A_SET_VARIABLE)
        return self

    def trace(self, value):
        self.value(value)
        self.code.append(A_TRACE)
        return self

    def to_bytes(self):
        return bytes(self.code) + b'\x00'


def function(param, body):
    """An anonymous DefineFunction with one parameter; leaves the function on the stack."""
    code = bytes(body.code)
    head = b'\x00' + struct.pack('<H', 1) + param.encode('utf-8') + b'\x00' + struct.pack('<H', len(code))
    s = Script()
    s.code += bytes((A_DEFINE_FUNCTION,)) + struct.pack('<H', len(head)) + head + code
    return s


# ---- the movie

class Sprite:
    def __init__(self, sprite_id, frames):
        self.id = sprite_id
        self.frames = frames  # list of lists of control tag bytes


class Movie:
    def __init__(self, width=550, height=400, fps=24, background=0xFFFFFF, version=10):
        self.width, self.height, self.fps, self.version = width, height, fps, version
        self.background = background
        self.definitions = []
        self.frame_tags = []
        self.next_id = 1

    def polygon(self, color, points):
        shape_id = self.next_id
        self.next_id += 1
        self.definitions.append(define_shape(shape_id, color, points))
        return shape_id

    def rectangle(self, color, x, y, w, h):
        return self.polygon(color, [(x, y), (x + w, y), (x + w, y + h), (x, y + h)])

    def sprite(self, shape_id, path, depth=1):
        """A sprite that shows shape_id and moves it along path (one offset per frame, looping)."""
        sprite_id = self.next_id
        self.next_id += 1
        control = b''
        for i, (tx, ty) in enumerate(path):
            if i == 0:
                control += place_object(depth, shape_id, tx=tx, ty=ty)
            else:
                control += place_object(depth, None, move=True, tx=tx, ty=ty)
            control += tag(SHOW_FRAME)
        control += tag(END)
        body = struct.pack('<HH', sprite_id, len(path)) + control
        self.definitions.append(tag(DEFINE_SPRITE, body))
        return sprite_id

    def place(self, char_id, depth, x=0, y=0):
        self.frame_tags.append(place_object(depth, char_id, tx=x, ty=y))

    def action(self, script):
        self.frame_tags.append(tag(DO_ACTION, script.to_bytes()))

    def to_bytes(self):
        # A one-frame main timeline: its frame script runs once; animation lives in sprites.
        body = rect(0, self.width * TWIPS, 0, self.height * TWIPS)
        body += struct.pack('<HH', self.fps << 8, 1)
        body += tag(FILE_ATTRIBUTES, bytes((0x01, 0, 0, 0)))  # AVM1, network access
        body += tag(SET_BACKGROUND_COLOR, rgb(self.background))
        for d in self.definitions:
            body += d
        for t in self.frame_tags:
            body += t
        body += tag(SHOW_FRAME) + tag(END)
        return b'FWS' + bytes((self.version,)) + struct.pack('<I', len(body) + 8) + body
