#!/usr/bin/env python3
"""Writes the test and demo movies into a folder.

    make_movies.py OUTDIR [NAME ...]     (all movies when no name is given)

Movies (550 x 400 stage):
  shapes.swf      blue background (#3366CC), a yellow rectangle (#FFCC00) at 100,100 of 200 x 100; no script
  protocol.swf    shapes.swf's picture; defines the movie functions outputtttttt and cSharpCallFlash (each
                  answers by calling "report" with "<name>:<argument>"), then calls isReady, IsReady and
                  setSWFIsReady (reporting each answer as "<name>=<answer>"), setStatus and Loading,
                  and finally "report" with "done"
  close.swf       shapes.swf's picture; asks isReady, then calls flashClose
  purchase.swf    shapes.swf's picture; calls PurchaseCourses
  fetches.swf     shapes.swf's picture; for each slot N of 0..5 asks its player "target" with N for an
                  address (a relative one resolves against the movie's folder), reads it with LoadVars
                  and calls "report" with "N:" and the text read ("N:undefined" when nothing came);
                  finally "report" with "started" once every read has begun
  courseware.swf  a little animated scene (sky, grass, a house, a moving sun) that talks to its player
                  as courseware does: isReady, Loading, setStatus, with both movie functions defined
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from swfwriter import Concat, Movie, Script, Var  # noqa: E402

BLUE, YELLOW = 0x3366CC, 0xFFCC00


def picture(movie):
    movie.place(movie.rectangle(YELLOW, 100, 100, 200, 100), depth=1)


def report_callbacks(script):
    for name in ('outputtttttt', 'cSharpCallFlash'):
        body = Script().ei_call('report', Concat(name + ':', Var('a')))
        script.ei_add_callback(name, 'a', body)


def shapes():
    m = Movie(background=BLUE)
    picture(m)
    return m


def protocol():
    m = shapes()
    s = Script()
    report_callbacks(s)
    for name in ('isReady', 'IsReady', 'setSWFIsReady'):
        s.ei_call(name, result='answer')
        s.ei_call('report', Concat(name + '=', Var('answer')))
    s.ei_call('setStatus')
    s.ei_call('Loading')
    s.ei_call('report', 'done')
    m.action(s)
    return m


def close():
    m = shapes()
    s = Script()
    s.ei_call('isReady', result='answer')
    s.ei_call('flashClose')
    m.action(s)
    return m


def purchase():
    m = shapes()
    m.action(Script().ei_call('PurchaseCourses'))
    return m


FETCH_SLOTS = 6


def fetches():
    m = shapes()
    s = Script()
    for slot in range(FETCH_SLOTS):
        loader = 'loader%d' % slot
        s.ei_call('target', slot, result='address%d' % slot)
        s.new_object(loader, 'LoadVars')
        s.set_member_function(loader, 'onData', 'text',
                              Script().ei_call('report', Concat('%d:' % slot, Var('text'))))
        s.call_variable_method(loader, 'load', Var('address%d' % slot))
    s.ei_call('report', 'started')
    m.action(s)
    return m


def courseware(sky=0x9FD8F5):
    m = Movie(background=sky, fps=24)
    m.place(m.rectangle(0x5DBB46, 0, 300, 550, 100), depth=1)                          # grass
    m.place(m.rectangle(0xE94B3C, 300, 200, 140, 110), depth=2)                        # house
    m.place(m.polygon(0x8E3B2E, [(285, 200), (370, 140), (455, 200)]), depth=3)         # roof
    m.place(m.rectangle(0xFFFFFF, 350, 250, 40, 60), depth=4)                          # door
    m.place(m.rectangle(0x6B4226, 90, 220, 24, 90), depth=5)                           # tree trunk
    m.place(m.polygon(0x2E8B57, [(60, 230), (102, 150), (144, 230)]), depth=6)          # tree top
    sun = m.polygon(0xFFCC00, [(0, -30), (21, -21), (30, 0), (21, 21), (0, 30), (-21, 21), (-30, 0),
                               (-21, -21)])
    path = [(60 + i * 9, 80 - (i if i < 24 else 48 - i)) for i in range(48)]
    m.place(m.sprite(sun, path), depth=7)
    s = Script()
    report_callbacks(s)
    s.ei_call('isReady', result='ready')
    s.ei_call('Loading')
    s.ei_call('setStatus')
    m.action(s)
    return m


MOVIES = {'shapes.swf': shapes, 'protocol.swf': protocol, 'close.swf': close, 'purchase.swf': purchase,
          'fetches.swf': fetches, 'courseware.swf': courseware}


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    for name in argv[2:] or sorted(MOVIES):
        data = MOVIES[name]().to_bytes()
        path = os.path.join(out, name)
        tmp = path + '.tmp'
        with open(tmp, 'wb') as f:
            f.write(data)
        os.replace(tmp, path)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
