"""Tests of what the stand-in serves the older web-page shell vemo_web: its start page, the page's
sign-in and course list, the course tree on the FTP server, the Flash player page and the switch
of the latest version. Run against the instance the CTest fixture started."""
import configparser
import ftplib
import http.client
import json
import os
import unittest
import urllib.parse

STATE = os.environ.get('VEMO_STANDIN_DIR', '')
INI = os.environ.get('VEMO_SERVICES_INI', os.path.join(STATE, 'services.ini'))


def services():
    cp = configparser.ConfigParser(interpolation=None)
    cp.read(INI, encoding='utf-8')
    return {g: {k: v.strip('"') for k, v in cp[g].items()} for g in cp.sections()}


SETTINGS = services() if os.path.exists(INI) else {}


def get(target):
    port = urllib.parse.urlsplit(SETTINGS['platform']['api_base']).port
    conn = http.client.HTTPConnection('127.0.0.1', port, timeout=30)
    try:
        conn.request('GET', target)
        resp = conn.getresponse()
        return resp.status, dict(resp.getheaders()), resp.read()
    finally:
        conn.close()


def get_json(target):
    status, _, body = get(target)
    return status, json.loads(body.decode('utf-8'))


class WebShellStandin(unittest.TestCase):

    def tearDown(self):
        get('/_control?edition=')

    def test_start_page_is_in_the_settings(self):
        home = SETTINGS['platform']['webshell_home']
        self.assertTrue(home.endswith('/webshell/index.html'))
        status, headers, body = get(urllib.parse.urlsplit(home).path)
        self.assertEqual(status, 200)
        self.assertIn('text/html', headers['Content-Type'])
        self.assertIn('岚溪堂平台', body.decode('utf-8'))
        self.assertEqual(get('/webshell/app.js')[0], 200)
        self.assertEqual(get('/webshell/../standin.py')[0], 404)
        self.assertEqual(get('/webshell/%2e%2e/standin.py')[0], 404)

    def test_sign_in(self):
        status, answer = get_json('/webshell/login?LoginID=wangfang')
        self.assertEqual(status, 200)
        self.assertEqual(answer, {'Code': 0, 'Info': {'UserID': '1001', 'UserName': '王芳', 'LoginID': 'wangfang'}})
        for login in ('chengang', 'nobody', '', "x' OR '1'='1"):
            with self.subTest(login=login):
                self.assertEqual(get_json('/webshell/login?LoginID=' + urllib.parse.quote(login))[1]['Code'], 1)

    def test_course_list_names_the_ftp_tree(self):
        status, courses = get_json('/webshell/courses.json')
        self.assertEqual(status, 200)
        first = courses[0]
        self.assertEqual(first['FtpPath'], '/work/Course/c1101a/')
        self.assertEqual(first['LocalDir'], 'work/Course/c1101a')
        self.assertEqual(first['CourseNum'], '1101a')
        self.assertEqual(get(urllib.parse.urlsplit(first['WebDir']).path + '/' + first['Movie'])[0], 200)

    def test_both_shells_name_a_demo_course_alike(self):
        shell = {c['CourseNo']: c['title'] for c in get_json('/webshell/courses.json')[1]}
        packages = {p['CourseNo']: p['title'] for p in get_json('/home/packages.json')[1]['packages']}
        self.assertEqual(sorted(shell), ['c1101a', 'c2101a'])
        self.assertEqual(packages, shell)

    def test_course_tree_on_the_ftp_server(self):
        account = SETTINGS['webshell_ftp']
        ftp = ftplib.FTP()
        ftp.encoding = 'gbk'
        ftp.connect('127.0.0.1', int(account['port']), timeout=30)
        ftp.login(account['user'], account['password'])
        try:
            self.assertEqual(sorted(ftp.nlst('/work/Course/c1101a')), ['start.swf', '课件'])
            self.assertEqual(sorted(ftp.nlst('/work/Course/c1101a/课件')), ['第一课.txt', '第二课.txt'])
        finally:
            ftp.quit()

    def test_latest_version_switch(self):
        self.assertEqual(get_json('/api/PlatformApi/NewEdition')[1]['Info'], 23)
        self.assertEqual(get_json('/_control?edition=21')[1], {'Code': 0, 'edition': 21})
        self.assertEqual(get_json('/api/PlatformApi/NewEdition')[1]['Info'], 21)
        self.assertEqual(get_json('/_control?edition=x')[0], 400)
        get('/_control?reset=1')
        self.assertEqual(get_json('/api/PlatformApi/NewEdition')[1]['Info'], 23)

    def test_flash_player_page(self):
        status, headers, body = get('/flashplayer.aspx')
        self.assertEqual(status, 200)
        self.assertIn('Flash', body.decode('utf-8'))


if __name__ == '__main__':
    unittest.main()
