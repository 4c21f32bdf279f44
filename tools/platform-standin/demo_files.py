"""The stand-in's files: the demo courses, projects and videos it serves, and the zip and path helpers
they share with the server.

Imported by standin.py; make_demo_files and make_demo_videos take the stand-in's State."""
import base64
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
# The demo courses' movies are written by the project's own SWF writer.
sys.path.insert(0, os.path.join(HERE, '..', 'swf'))
sys.path.insert(0, HERE)
import make_movies  # noqa: E402
import media_library  # noqa: E402
import updater_standin  # noqa: E402
import webshell_standin  # noqa: E402

BIG_PACKAGE_SIZE = 3 * 1024 * 1024


def inside(root, rel):
    """rel (a server path without leading "/") resolved under root, or None when it leaves root."""
    root = os.path.realpath(root)
    path = os.path.realpath(os.path.join(root, rel.lstrip('/')))
    if path != root and not path.startswith(root + os.sep):
        return None
    return path


def zip_member_name(info):
    """Entry name as text; names written without the UTF-8 flag are UTF-8 or GBK bytes."""
    if info.flag_bits & 0x800:
        return info.filename
    raw = info.filename.encode('cp437')
    for codec in ('utf-8', 'gbk'):
        try:
            return raw.decode(codec)
        except UnicodeDecodeError:
            pass
    return info.filename


def safe_extract(zip_path, target):
    """Extracts every entry under target; entries that would leave it are refused."""
    os.makedirs(target, exist_ok=True)
    real_target = os.path.realpath(target)
    with zipfile.ZipFile(zip_path) as zf:
        for info in zf.infolist():
            name = zip_member_name(info).replace('\\', '/')
            dest = os.path.realpath(os.path.join(real_target, name))
            if dest != real_target and not dest.startswith(real_target + os.sep):
                raise ValueError('entry outside the folder: %s' % name)
            if name.endswith('/'):
                os.makedirs(dest, exist_ok=True)
                continue
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            with zf.open(info) as src, open(dest, 'wb') as out:
                shutil.copyfileobj(src, out)


# --- demo files

# A demo course has one title, in vemo's package list and in vemo_web's course list alike.
DEMO_TITLES = dict(webshell_standin.COURSES)

DEMO_PACKAGES = [
    # (file name, course no, edition, title, size of the big entry or 0)
    ('c1101a.zip', 'c1101a', '1', DEMO_TITLES['c1101a'], 0),
    ('c2101a.zip', 'c2101a', '2', DEMO_TITLES['c2101a'], BIG_PACKAGE_SIZE),
]

# Sky colour of each demo course's movie, so that the two can be told apart.
DEMO_SKIES = {'c1101a': 0x9FD8F5, 'c2101a': 0xFFD59E}


def demo_movie(course_no):
    """A playing courseware movie: a little animated scene that talks to its player."""
    return make_movies.courseware(DEMO_SKIES.get(course_no, 0x9FD8F5)).to_bytes()


def write_zip(path, entries):
    """entries: list of (name, bytes); folders are made from the names. Names carry the UTF-8 flag."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, 'w', compression=zipfile.ZIP_STORED) as zf:
        seen = set()
        for name, data in entries:
            parts = name.split('/')[:-1]
            for i in range(1, len(parts) + 1):
                folder = '/'.join(parts[:i]) + '/'
                if folder not in seen:
                    seen.add(folder)
                    zf.writestr(folder, b'')
            zf.writestr(name, data)


COVER_COLOURS = [(0xF2, 0x8B, 0x66), (0x4F, 0xB8, 0xE0), (0x8B, 0xD5, 0x58), (0xF5, 0xB9, 0x4A),
                 (0x6F, 0x8B, 0xEA), (0xB0, 0x7B, 0xE0)]


def cover_png(colour):
    """A 106 x 136 course cover: a book in the given colour on a pale ground."""
    dark = tuple(int(c * 0.78) for c in colour)

    def pixel(x, y):
        if 14 <= x < 92 and 12 <= y < 124:
            if x < 24:
                return dark
            if 34 <= x < 82 and 30 <= y < 50:
                return (255, 255, 255)
            return colour
        return (0xF6, 0xF8, 0xF4)
    return media_library.png_bytes(106, 136, pixel)


# (project id, course name as in the demo rows, pages, mobile)
DEMO_PROJECTS = [
    (5001, '一年级语文上册第一单元', 12, False),
    (5002, '二年级语文上册《小蝌蚪找妈妈》', 8, False),
    (5003, '三年级语文下册《花的学校》', 10, True),
    (5005, '模板课程：语文通用', 10, False),
]


TEMPLATES_DIR = os.path.normpath(os.path.join(HERE, '..', '..', 'resources', 'templates'))


def template_course_files(mobile):
    """The files a new course takes from the project's course template (sorla, or ydsorla for mobile
    courses): its overview page, which lists the course from its navigation files, the frame pages,
    the background and the page style; the page templates below "html" stay behind, as in a new course."""
    root = os.path.join(TEMPLATES_DIR, 'ydsorla' if mobile else 'sorla')
    files = {}
    for folder, dirs, names in os.walk(root):
        rel_folder = os.path.relpath(folder, root).replace(os.sep, '/')
        if rel_folder == 'vemoyw/html':
            dirs[:] = [d for d in dirs if d == 'font_src']
        dirs.sort()
        for file_name in sorted(names):
            rel = (file_name if rel_folder == '.' else rel_folder + '/' + file_name)
            with open(os.path.join(folder, file_name), 'rb') as f:
                files[rel] = f.read()
    if 'vemoyw/index.html' not in files:
        raise RuntimeError('course template missing: %s' % root)
    return files


def demo_project_entries(name, pages, mobile):
    """The zip entries of a course project below a folder named after it: the course template's files
    with the course written by tools/coursegen over them (navigation files, pages)."""
    files = template_course_files(mobile)
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(tmp, 'project')
        command = [sys.executable, os.path.join(HERE, '..', 'coursegen', 'make_course.py'), folder, str(pages),
                   '--name', name] + (['--mobile'] if mobile else [])
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        for root, dirs, names in os.walk(folder):
            dirs.sort()
            for file_name in sorted(names):
                path = os.path.join(root, file_name)
                with open(path, 'rb') as f:
                    files[os.path.relpath(path, folder).replace(os.sep, '/')] = f.read()
    return [(name + '/' + rel, files[rel]) for rel in sorted(files)]


# The demo cloud videos: (file, seconds, tone in Hz). Made with ffmpeg from generated frames (a
# moving test picture with a frame counter) and a tone, H.264/AAC in MP4 as the cloud serves
# them; kept in a cache beside the state so that later starts only copy them.
DEMO_VIDEOS = [('v0001', 6, 440), ('v0002', 2, 660)]
DEMO_VIDEO_VERSION = '1'


def make_demo_videos(st):
    target = os.path.join(st.files_dir, 'video')
    os.makedirs(target, exist_ok=True)
    cache = os.path.join(st.dir, 'cache', 'video-' + DEMO_VIDEO_VERSION)
    os.makedirs(cache, exist_ok=True)
    ffmpeg = shutil.which('ffmpeg')
    for name, seconds, tone in DEMO_VIDEOS:
        clip, cover = os.path.join(cache, name + '.mp4'), os.path.join(cache, name + '.png')
        if not os.path.exists(clip) and ffmpeg:
            tmp = clip + '.tmp.mp4'
            subprocess.run([ffmpeg, '-v', 'error', '-y',
                            '-f', 'lavfi', '-i', 'testsrc2=size=320x240:rate=25:duration=%d' % seconds,
                            '-f', 'lavfi', '-i', 'sine=frequency=%d:duration=%d' % (tone, seconds),
                            '-c:v', 'libx264', '-preset', 'ultrafast', '-pix_fmt', 'yuv420p',
                            '-c:a', 'aac', '-shortest', '-movflags', '+faststart', tmp],
                           check=True, stdin=subprocess.DEVNULL)
            os.replace(tmp, clip)
        if not os.path.exists(cover) and os.path.exists(clip):
            tmp = cover + '.tmp.png'
            subprocess.run([ffmpeg, '-v', 'error', '-y', '-i', clip, '-frames:v', '1', tmp],
                           check=True, stdin=subprocess.DEVNULL)
            os.replace(tmp, cover)
        for f in (clip, cover):
            if os.path.exists(f):
                shutil.copyfile(f, os.path.join(target, os.path.basename(f)))
    if not ffmpeg:
        print('standin: ffmpeg not found, the demo videos are missing', file=sys.stderr)


def make_demo_files(st):
    for d in (st.files_dir, st.ftp_dir):
        shutil.rmtree(d, ignore_errors=True)
    rnd = random.Random(20240301)
    for file_name, course_no, edition, title, big in DEMO_PACKAGES:
        movie = demo_movie(course_no)
        entries = [(course_no + '/start.swf', movie),
                   (course_no + '/课件说明.txt', ('%s\n版本 %s\n' % (title, edition)).encode('utf-8'))]
        if big:
            entries.append((course_no + '/media/朗读.bin', rnd.randbytes(big)))
        write_zip(os.path.join(st.files_dir, 'course', file_name), entries)
        # The course unpacked beside its package, for playing it from the file server.
        os.makedirs(os.path.join(st.files_dir, 'course', course_no), exist_ok=True)
        with open(os.path.join(st.files_dir, 'course', course_no, 'start.swf'), 'wb') as f:
            f.write(movie)
    os.makedirs(os.path.join(st.files_dir, 'photos'), exist_ok=True)
    make_demo_videos(st)
    updater_standin.make_update_files(st)

    # Course file server: project packages, published courses, pictures, older shell's course folders.
    work = os.path.join(st.ftp_dir, 'work')
    # The demo teacher's newest courses and the template course are whole projects that the editor
    # downloads and opens (navigation files, frame and minFrame files, pages of several kinds),
    # each also unpacked beside its package, as a published course is for its preview.
    for project_id, name, pages, mobile in DEMO_PROJECTS:
        package = os.path.join(work, 'user_course', str(project_id), '%d.zip' % project_id)
        write_zip(package, demo_project_entries(name, pages, mobile))
        safe_extract(package, os.path.join(work, 'user_course', str(project_id)))
    png = base64.b64decode('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5E'
                           'rkJggg==')
    for rel in ('project_detail/1903010904/a1.png', 'project_detail/1903010904/a2.png'):
        p = os.path.join(work, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, 'wb') as f:
            f.write(png)
    # Cover pictures of the demo teacher's courses (the rows whose pic names a file).
    covers = [5001, 5002] + [5101 + i for i in range(22) if i % 3 != 2]
    for n, project_id in enumerate(covers):
        p = os.path.join(work, 'project_pic', str(project_id), 'cover%d.png' % project_id)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, 'wb') as f:
            f.write(cover_png(COVER_COLOURS[n % len(COVER_COLOURS)]))
    webshell_standin.make_course_tree(st, demo_movie)
    media_library.make_media_library(st)


def demo_package_list(st):
    out = []
    for file_name, course_no, edition, title, _ in DEMO_PACKAGES:
        path = os.path.join(st.files_dir, 'course', file_name)
        out.append({'title': title, 'Url': st.files_base + '/course/' + file_name, 'CourseNo': course_no,
                    'Movie': st.files_base + '/course/' + course_no + '/start.swf',
                    'Edition': edition, 'size': os.path.getsize(path) if os.path.exists(path) else 0})
    return {'user': {'UserID': '1001', 'UserName': '王芳', 'Member': 1}, 'packages': out,
            'photoFolder': st.files_base + '/photos'}
