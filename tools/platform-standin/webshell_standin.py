"""What the stand-in serves the older web-page shell vemo_web: its start page, the sign-in the
page uses, the list of courses on the course server, the Flash player page, a switch of the
latest version the update API answers, and the course tree on the FTP server.

Imported by standin.py; every function here takes the stand-in's State."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
WWW_DIR = os.path.join(HERE, 'www-webshell')

# The courses of the older shell's course server: a folder each below /work/Course, the same
# layout the shell keeps below its own folder; vemo's demo packages of the same course numbers
# carry the same titles. (course no, title)
COURSES = [
    ('c1101a', '一年级语文上册（演示）'),
    ('c2101a', '二年级语文上册（演示）'),
]


class Edition:
    """The latest version the update API answers: None for the newest of js_software_version."""
    override = None


def course_tree_files(course_no, movie):
    """Three files in two folders: the movie at the top, two lessons' texts in "课件"."""
    return {
        'start.swf': movie,
        '课件/第一课.txt': '天地人\n'.encode('utf-8'),
        '课件/第二课.txt': '金木水火土\n'.encode('utf-8'),
    }


def make_course_tree(st, demo_movie):
    for course_no, _title in COURSES:
        folder = os.path.join(st.ftp_dir, 'work', 'Course', course_no)
        for rel, data in course_tree_files(course_no, demo_movie(course_no)).items():
            path = os.path.join(folder, *rel.split('/'))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'wb') as f:
                f.write(data)


def course_list(st):
    out = []
    for course_no, title in COURSES:
        out.append({'title': title, 'CourseNo': course_no, 'CourseNum': course_no[1:],
                    'FtpPath': '/work/Course/%s/' % course_no, 'LocalDir': 'work/Course/' + course_no,
                    'WebDir': st.files_base + '/course/' + course_no, 'Movie': 'start.swf'})
    return out


def settings(st):
    """Keys of the settings file's [platform] group for vemo_web."""
    return [('webshell_home', st.base + '/webshell/index.html')]


def control(params):
    """/_control?edition=N sets the latest version the update API answers; edition= (empty) or
    reset=1 brings the database's back. Returns the answer, or None when the request is not ours."""
    if 'edition' in params:
        value = params['edition'].strip()
        if value and not value.lstrip('-').isdigit():
            return 400, {'Code': 1, 'Message': 'edition must be a number'}
        Edition.override = int(value) if value else None
        return 200, {'Code': 0, 'edition': Edition.override}
    if params.get('reset'):
        Edition.override = None
    return None


def latest_version(database_value):
    return Edition.override if Edition.override is not None else database_value


def sign_in(st, params):
    """The demo page's sign-in: a known, active LoginID. The stand-in keeps no passwords."""
    login = params.get('LoginID', '').strip()
    if not login:
        return {'Code': 1, 'Message': '请输入账号'}
    conn = st.connect('tarqo_pt')
    try:
        with conn.cursor() as cur:
            cur.execute('SELECT UserID, UserName, LoginID, UserStatus FROM pf_users WHERE LoginID = %s', (login,))
            row = cur.fetchone()
    finally:
        conn.close()
    if row is None or row[3] != 1:
        return {'Code': 1, 'Message': '账号不存在或已停用'}
    return {'Code': 0, 'Info': {'UserID': str(row[0]), 'UserName': row[1], 'LoginID': row[2]}}


FLASH_PLAYER_PAGE = ('<!DOCTYPE html><meta charset="utf-8"><title>Flash 播放器</title>'
                     '<p>Flash 播放器的安装页（本地演示）。</p>\n').encode('utf-8')


def route(handler, path, params, fault, head):
    """Answers the requests of vemo_web's pages; False when the path is not one of them."""
    st = handler.state
    if path == '/webshell' or path == '/webshell/':
        handler.send(302, b'', headers={'Location': '/webshell/index.html'}, head=head)
        return True
    if path == '/webshell/courses.json':
        handler.send(200, json.dumps(course_list(st), ensure_ascii=False).encode('utf-8'), fault=fault, head=head)
        return True
    if path == '/webshell/login':
        handler.send(200, json.dumps(sign_in(st, params), ensure_ascii=False).encode('utf-8'), fault=fault,
                     head=head)
        return True
    if path.startswith('/webshell/'):
        handler.static(WWW_DIR, path[len('/webshell/'):], fault, head)
        return True
    if path == '/flashplayer.aspx':
        handler.send(200, FLASH_PLAYER_PAGE, 'text/html; charset=utf-8', fault=fault, head=head)
        return True
    return False
