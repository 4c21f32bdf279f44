"""Tests of the local platform stand-in, run against the instance that the CTest fixture started.

Other tests use the same instance at the same time: these tests only switch faults on their own
paths (or with their own match text) and only write rows and files that carry their own names.
"""
import configparser
import ftplib
import hashlib
import http.client
import io
import json
import os
import re
import shutil
import time
import unittest
import urllib.parse
import uuid
import zipfile

STATE = os.environ.get('VEMO_STANDIN_DIR', '')
INI = os.environ.get('VEMO_SERVICES_INI', os.path.join(STATE, 'services.ini'))
MARK = 'tst_standin_' + uuid.uuid4().hex[:8]

SQL_6022 = ("SELECT t1.ID,t1.project_id,t1.`name`,t6.UserName as leader_userName,t1.summary,t1.`status`,t1.pic,"
            "t1.create_time,date_format(t1.update_time,'%Y-%m-%d %H:%i:%s') as update_time, t1.created_user_id, "
            "t1.leader_user_id, t1.project_path,t1.nianji_id,t1.xueqi_id,t1.kemu_id,t1.chubanshe_id, t2.`name` as "
            "nianji_name, t3.`name` as xueqi_name, t4.`name` as kemu_name, t5.`name` as chubanshe_name, "
            "t1.ziyuan_leixing, t1.complete_time, t1.`status` as shangJiaStatus, t1.`course_status` FROM js_course_t "
            "t1 LEFT JOIN js_nianji_info t2 on t1.nianji_id = t2.id LEFT JOIN js_xueqi_info t3 on t1.xueqi_id = "
            "t3.id  LEFT JOIN js_kemu_info t4 on t1.kemu_id = t4.id LEFT JOIN js_chubanshe_info t5 on "
            "t1.chubanshe_id = t5.id LEFT JOIN pf_users t6 on t6.UserID = t1.leader_user_id WHERE course_status = 0 "
            "and leader_user_id = %1 ")


def services():
    cp = configparser.ConfigParser(interpolation=None)
    cp.read(INI, encoding='utf-8')
    return {g: {k: v.strip('"') for k, v in cp[g].items()} for g in cp.sections()}


SETTINGS = services() if os.path.exists(INI) else {}


def http_port():
    return urllib.parse.urlsplit(SETTINGS['platform']['api_base']).port


def request(method, target, headers=None, body=None, timeout=30):
    """(status, headers, body) of one request; target is path + query, already encoded."""
    conn = http.client.HTTPConnection('127.0.0.1', http_port(), timeout=timeout)
    try:
        conn.request(method, target, body=body, headers=headers or {})
        resp = conn.getresponse()
        return resp.status, dict(resp.getheaders()), resp.read()
    finally:
        conn.close()


def get(target, headers=None):
    return request('GET', target, headers)


def url(target, /, **params):
    return target + '?' + urllib.parse.urlencode(params, quote_via=urllib.parse.quote)


def query_list(sql, library='1'):
    return get(url('/api/Platform/QueryList', Sql=sql, Library=library))


def change_data(sql, type_, library='1'):
    return get(url('/api/Platform/ChangeData', Sql=sql, Library=library, Type=type_))


def test_sql(sql, library='1', type_=''):
    """Any statement, through the test entry (the web API runs only the request codes' shapes)."""
    return get(url('/_sql', Sql=sql, Library=library, Type=type_))


def reply_object(body):
    """The reply object inside the JSON string literal."""
    text = json.loads(body.decode('utf-8'))
    assert isinstance(text, str), 'the reply must be a JSON string literal'
    return json.loads(text)


def rows(body):
    obj = reply_object(body)
    assert obj['Code'] == 0, obj
    return obj['Info']


def client_unquote(body):
    """What the product's gateway does with the body: drop the outer quotes, newline marks to <br>,
    every other backslash away."""
    text = body.decode('utf-8')[1:-1]
    return text.replace('\\\\n', '<br>').replace('\\', '')


def sql_text(value):
    return "'" + value.replace('\\', '\\\\').replace("'", "''") + "'"


def control(**params):
    status, _, body = get(url('/_control', **params))
    assert status == 200, body
    return json.loads(body)


class Fault:
    """A fault switch that is switched off again when the block ends."""

    def __init__(self, path, fault, **extra):
        self.params = dict(path=path, fault=fault, **extra)

    def __enter__(self):
        control(**self.params)
        return self

    def __exit__(self, *exc):
        control(**dict(self.params, fault='none'))


@unittest.skipUnless(SETTINGS, 'the stand-in is not running (no services.ini)')
class WebApiTest(unittest.TestCase):

    def test_6022_lists_the_demo_teachers_courses_newest_first(self):
        newest = [5002, 5003, 5001] + list(range(5101, 5123))
        for word, expected in (('', newest), ('蝌蚪', [5002]), ('没有这门课', [])):
            with self.subTest(word=word):
                sql = SQL_6022.replace('%1', '1001')
                if word:
                    sql += " and t1.`name` like '%" + word + "%'"
                sql += ' ORDER BY update_time DESC '
                status, headers, body = query_list(sql)
                self.assertEqual(status, 200)
                self.assertIn('application/json', headers['Content-Type'])
                self.assertTrue(body.startswith(b'"') and body.endswith(b'"'))
                got = rows(body)
                self.assertEqual([r['project_id'] for r in got], expected)
                if not got:
                    continue
                self.assertEqual(json.loads(client_unquote(body))['Info'], got)
                first = got[0]
                self.assertEqual(first['leader_userName'], '王芳')
                self.assertEqual(first['name'], '二年级语文上册《小蝌蚪找妈妈》')
                self.assertRegex(first['create_time'], r'^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$')
                self.assertEqual(first['update_time'], '2024-03-09 08:00:00')
                self.assertIsInstance(first['nianji_id'], int)
                self.assertEqual(first['nianji_name'], '二年级')
                self.assertEqual(first['course_status'], 0)
                times = [r['update_time'] for r in got]
                self.assertEqual(times, sorted(times, reverse=True))

    def test_every_read_statement_runs_on_the_schema(self):
        # (code, Library, statement as the product builds it, keys its parser reads, rows at least)
        cases = [
            (6000, '2', "SELECT id, shengzi, duyin, jieshi, jinyizi, fanyizi, bianyongzi, tongyinzi, bihua, bushou, "
                        "jiegou, jifa, shuxietishi,zuci,zaoju FROM shengzi_sum  where FIND_IN_SET ( shengzi, '人,' )",
             ['id', 'shengzi', 'duyin', 'zuci', 'zaoju'], 1),
            (6001, '2', 'SELECT id, bushou, `name`, bihuashu from bushou_info where bihuashu = 3',
             ['id', 'bushou', 'name', 'bihuashu'], 3),
            (6002, '2', 'SELECT id,muban_type, muban_leixing_id, muban_leixing, muban_mingcheng, muban_tupian,'
                        'muban_url_1, muban_url_2, muban_url_3, muban_dir from muban_xuanze where `status` = 0 ',
             ['id', 'muban_type', 'muban_leixing_id', 'muban_tupian', 'muban_url_1', 'muban_dir'], 5),
            (6003, '2', "SELECT id, muban_leixing_id, muban_leixing, muban_mingcheng, muban_tupian, muban_url_1, "
                        "muban_url_2, muban_url_3, muban_dir from muban_xuanze where muban_tupian = 'shipin'",
             ['id', 'muban_dir', 'muban_url_1'], 1),
            (6004, '2', 'SELECT id, yinbiao, shengdiao from yinbiao_info where 1=1', ['id', 'yinbiao', 'shengdiao'], 6),
            (6005, '2', "select shengci, zaoju from shengci_sum where shengci like '%天%' ORDER BY zaoju desc",
             ['shengci', 'zaoju'], 3),
            (6006, '2', "SELECT id, grade, kw_name, Content from kw_txt where kw_name = '小小的船' and grade = '1' ",
             ['id', 'grade', 'kw_name', 'Content'], 1),
            (6007, '2', "SELECT id, grade, kw_name, title, Content from kw_ziliao where title = '作者介绍'",
             ['id', 'grade', 'kw_name', 'title', 'Content'], 1),
            (6008, '2', "SELECT title from kw_ziliao where title like '%介绍%' and grade = 1 ", ['title'], 1),
            (6009, '2', 'SELECT id, `name`, resource_id, type_id from media_type_t where type_id = 1 ORDER BY '
                        'resource_id ', ['id', 'name', 'resource_id'], 3),
            (6010, '2', 'SELECT DISTINCT kw_name as id from media_resource_t where 1=1 and app_type = 1 ORDER BY ID',
             ['id'], 2),
            (6011, '2', 'SELECT ID, app_type, km_name, nian_ji, xue_qi, dan_yuan, kw_name, module_name, media_type, '
                        '`year`, media_name, width, height, file_type from media_resource_t where 1=1 and  `year` = '
                        "2023  and media_name like '%插图%' ", ['ID', 'year', 'media_name', 'file_type'], 1),
            (6012, '2', 'SELECT ID, type, file_name, file_type from upload_resource_t where 1=1 and type = 1',
             ['ID', 'type', 'file_name', 'file_type'], 2),
            (6055, '2', 'SELECT id, type, zimu from pinyin_zimu', ['id', 'type', 'zimu'], 10),
            (6016, '1', 'SELECT id, project_id, `status`, xuebi, ftp_path, result, create_time, update_time from '
                        'js_fabu_course  where project_id = 5001',
             ['id', 'project_id', 'status', 'xuebi', 'result', 'create_time', 'update_time'], 1),
            (6017, '1', 'select id, name from js_nianji_info', ['id', 'name'], 6),
            (6018, '1', 'select id, name from js_kemu_info', ['id', 'name'], 3),
            (6019, '1', 'select id, name from js_xueqi_info', ['id', 'name'], 2),
            (6020, '1', 'select id, name from js_chubanshe_info', ['id', 'name'], 3),
            (6021, '1', 'SELECT t1.id as grade_id, t1.`name` as gradeName, t2.id as kewen_id, t2.`name` as kewenName '
                        'from js_nianji_info t1 INNER JOIN js_kewen_info t2 on t1.id = t2.grade_id where t1.id = 1',
             ['kewen_id', 'kewenName'], 3),
            (6029, '1', 'SELECT UserLimit from pf_users where UserID = 1001', ['UserLimit'], 1),
            (6031, '1', 'SELECT DISTINCT project_id, user_id, userName, userLimit from js_project_user_t t1 LEFT JOIN '
                        'pf_users t2 on t1.user_id = t2.UserID where project_id = 5001',
             ['user_id', 'userName', 'userLimit'], 2),
            (6032, '1', 'SELECT UserID, UserName, UserLimit from pf_users where UserStatus = 1 and UserType = 3',
             ['UserID', 'UserName', 'UserLimit'], 3),
            (6039, '1', "select  course_id, module_id, `name`, `status`, stage_id from js_page_t where module_id in "
                        "( '1903010904' )", ['course_id', 'module_id', 'name', 'status', 'stage_id'], 1),
            (6039, '1', "select  course_id, module_id, `name`, `status`, stage_id from js_page_t where module_id in "
                        "( '1903010904','42','1903010903' )", ['course_id', 'module_id', 'name', 'status', 'stage_id'],
             2),
            (6042, '1', 'SELECT user_id, module_id, create_user_id, create_time from js_task_user_t where module_id = '
                        '1903010904 order by create_time desc LIMIT 0, 1',
             ['user_id', 'module_id', 'create_user_id'], 1),
            (6044, '1', 'SELECT ID, stage_name from js_task_stage_t', ['ID', 'stage_name'], 3),
            (6048, '1', 'SELECT DISTINCT(module_id),t1.user_id, t1.detail_type, t1.to_user_id, t1.remarks, '
                        't1.`status`, t1.pic_name,t1.create_time, t2.UserName, t3.UserName as toUserName, t1.ID  from '
                        'js_task_detail_t t1 LEFT JOIN pf_users t2 on t1.user_id = t2.UserID LEFT JOIN pf_users t3 on '
                        't1.to_user_id = t3.UserID  where t1.module_id = 1903010904  ORDER BY t1.create_time, '
                        't1.detail_type ',
             ['module_id', 'user_id', 'detail_type', 'to_user_id', 'remarks', 'status', 'pic_name', 'create_time',
              'UserName', 'toUserName', 'ID'], 2),
            (6051, '1', 'SELECT ID, UserID, project_id, project_path from js_project_path where userID = 1001 and '
                        'project_id = 5001 order by update_time desc limit 0, 1',
             ['ID', 'UserID', 'project_id', 'project_path'], 1),
            (6054, '1', SQL_6022.replace(', t1.`status` as shangJiaStatus, t1.`course_status`', '')
             .replace('WHERE course_status = 0 and leader_user_id = %1 ', 'WHERE course_status = 2 '),
             ['ID', 'project_id', 'name', 'leader_userName', 'nianji_name', 'complete_time'], 1),
            (6057, '1', 'SELECT count(*) as uploadCount from js_course_t where created_user_id = 1001 and `status` = 1 '
                        'and course_status = 0', ['uploadCount'], 1),
            (6058, '1', SQL_6022.replace(', t1.`status` as shangJiaStatus, t1.`course_status`', '')
             .replace('WHERE course_status = 0 and leader_user_id = %1 ', 'WHERE t1.project_id = 5001 '),
             ['project_id', 'name', 'summary', 'pic', 'nianji_id', 'xueqi_id', 'kemu_id'], 1),
        ]
        for code, library, sql, keys, at_least in cases:
            with self.subTest(code=code):
                got = rows(query_list(sql, library)[2])
                self.assertGreaterEqual(len(got), at_least)
                for key in keys:
                    self.assertIn(key, got[0])
        sql = {code: text for code, _, text, _, _ in cases}
        self.assertEqual(rows(query_list(sql[6057])[2]), [{'uploadCount': 1}])
        self.assertEqual(rows(query_list(sql[6051])[2])[0]['project_path'], '/home/teacher/courses/')
        self.assertEqual(rows(query_list(sql[6042])[2])[0]['user_id'], 1001)

    def test_change_data_insert_is_read_back(self):
        name = '阶段' + MARK
        status, _, body = change_data("insert into js_task_stage_t( stage_name, create_time  ) values( '%s','%s' )"
                                      % (name, '2024-05-01 10:00:00'), '1')
        self.assertEqual(status, 200)
        self.assertEqual(reply_object(body)['Code'], 0)
        got = rows(query_list('SELECT ID, stage_name from js_task_stage_t')[2])
        mine = [r for r in got if r['stage_name'] == name]
        self.assertEqual(len(mine), 1)
        self.assertIsInstance(mine[0]['ID'], int)

        # Update and delete go through the same path with their Type (6041, 6049).
        self.assertEqual(reply_object(change_data('update js_task_user_t set user_id = 1001 where module_id = -1',
                                                  '3')[2])['Code'], 0)
        self.assertEqual(reply_object(change_data('delete from js_task_detail_t where ID = -1', '2')[2])['Code'], 0)
        test_sql('delete from js_task_stage_t where ID = %d' % mine[0]['ID'], type_='2')
        got = rows(test_sql('SELECT ID from js_task_stage_t where ID = %d' % mine[0]['ID'])[2])
        self.assertEqual(got, [])

    def test_every_write_statement_runs_on_the_schema(self):
        # Rows of ids no demo row uses; the updates match nothing, so other tests' data stays as it is.
        t = '2024-05-01 10:00:00'
        cases = [
            (6023, '1', "insert into js_course_t( project_id, `name`, summary, pic, create_time, update_time, "
                        "created_user_id, leader_user_id, project_path, nianji_id, xueqi_id, kemu_id, chubanshe_id,"
                        "ziyuan_leixing, `status`, course_status ) values( 77010,'新课程','','','%s','%s',1001,1001,"
                        "'/tmp/',1,1,1,1,1,0,0 )" % (t, t)),
            (6024, '3', "update js_course_t set `name` = '改名', summary = '', pic= '',  created_user_id= 1001, "
                        "leader_user_id= 1001,  nianji_id = 1, xueqi_id = 1, kemu_id = 1, complete_time = '', "
                        "Member = 0 where project_id = 77011 and SHA2(CONVERT(IFNULL(`name`, '') USING utf8mb4), "
                        "256) = '%s' and SHA2(CONVERT(IFNULL(summary, '') USING utf8mb4), 256) = '%s' and "
                        "SHA2(CONVERT(IFNULL(pic, '') USING utf8mb4), 256) = '%s' "
                        "and IFNULL(nianji_id, 0) = 1 and IFNULL(xueqi_id, 0) = 1 and IFNULL(kemu_id, 0) = 1 "
             % tuple(hashlib.sha256(v.encode()).hexdigest() for v in ('旧名', '', ''))),
            (6025, '3', "update js_course_t set project_path = '/tmp/' where project_id = 77011 "),
            (6030, '1', "insert into js_project_user_t( project_id, user_id, create_time ) values( 77010,1003,'%s' )"
             % t),
            (6033, '3', "update js_course_t set leader_user_id = 1003, leader_time = '%s' where project_id = 77011"
             % t),
            (6034, '2', 'DELETE tb_a from js_project_user_t as tb_a INNER JOIN (SELECT id from js_project_user_t '
                        'where project_id = 77010 and user_id = 1003 ) as tb_b on tb_b.id = tb_a.id;'),
            (6035, '1', "insert into js_module_t( project_id, course_id, `name`, remarks, create_time, create_user_id,"
                        " `status` ) values( 77010,77010,'单元','','%s',1001,1 )" % t),
            (6036, '3', "update js_module_t set `name` = '单元', `status` = 1 where course_id = 77011 "),
            (6037, '1', "insert into js_page_t( course_id, module_id, `name`,`status`,  remarks, create_time, "
                        "create_user_id, stage_id ) values( 77010,77010,'栏目',0,'','%s',1001,0 )" % t),
            (6038, '3', "update js_page_t set  `status` = 1 ,`name` = '栏目'  where module_id = 77011 "),
            (6038, '3', "update js_page_t set  `status` = 1  , stage_id = 2  where module_id = 77011 "),
            (6040, '1', "insert into js_task_user_t( user_id, module_id, create_user_id, create_time, remarks  ) "
                        "values( 1003,77010,1001,'%s','' )" % t),
            (6041, '3', 'update js_task_user_t set user_id = 1001 where module_id = 77011'),
            (6045, '1', "insert into js_task_stage_t( stage_name, create_time  ) values( '%s','%s' )" % (MARK, t)),
            (6047, '1', "insert into js_task_detail_t(  module_id, user_id, to_user_id, remarks, pic_name, status, "
                        "create_time, detail_type  ) values( 77010,1001, 1003,'','',0,'%s',1 )" % t),
            (6049, '2', 'delete from js_task_detail_t where ID = -1'),
            (6050, '1', "insert into js_project_path ( UserID, project_id, project_path, update_time ) "
                        "values(1001,77010,'/tmp/','%s')" % t),
            (6052, '3', "update js_course_t set update_time = '%s' where project_id = 77011" % t),
            (6056, '3', "update js_course_t set `status` = 1 , `course_status` = 1, complete_time = '' where "
                        "project_id = 77011"),
        ]
        for code, type_, sql in cases:
            with self.subTest(code=code, sql=sql[:40]):
                reply = reply_object(change_data(sql, type_)[2])
                self.assertEqual((reply['Code'], reply['Info']), (0, []))
                # Inserts add their row; 6034 removes the one 6030 added; the updates match nothing.
                self.assertEqual(reply['Count'], 1 if type_ == '1' or code == 6034 else 0)
        for table, column in (('js_course_t', 'project_id'), ('js_project_user_t', 'project_id'),
                              ('js_module_t', 'project_id'), ('js_page_t', 'module_id'),
                              ('js_task_user_t', 'module_id'), ('js_task_detail_t', 'module_id'),
                              ('js_project_path', 'project_id')):
            test_sql('delete from %s where %s = 77010' % (table, column), type_='2')
        test_sql("delete from js_task_stage_t where stage_name = '%s'" % MARK, type_='2')

    def test_quote_and_newline_round_trip(self):
        value = '他说："你好"，it\'s\n第二行 \\ 反斜杠 ' + MARK
        change_data("insert into js_task_detail_t(  module_id, user_id, to_user_id, remarks, pic_name, status, "
                    "create_time, detail_type  ) values( 77001,1001, 1003,%s,'',0,'2024-05-01 10:00:00',1 )"
                    % sql_text(value), '1')
        # Read back as request 6048 reads a column's remarks.
        status, _, body = query_list('SELECT DISTINCT(module_id),t1.user_id, t1.detail_type, t1.to_user_id, '
                                     't1.remarks, t1.`status`, t1.pic_name,t1.create_time, t2.UserName, t3.UserName '
                                     'as toUserName, t1.ID  from js_task_detail_t t1 LEFT JOIN pf_users t2 on '
                                     't1.user_id = t2.UserID LEFT JOIN pf_users t3 on t1.to_user_id = t3.UserID  '
                                     'where t1.module_id = 77001  ORDER BY t1.create_time, t1.detail_type ')
        self.assertEqual(status, 200)
        self.assertEqual([r['remarks'] for r in rows(body) if r['remarks'].endswith(MARK)], [value])
        # A newline travels as backslash, backslash, n inside the literal: the gateway's "<br>" mark.
        self.assertIn(b'\\\\n', body)
        self.assertNotIn(b'\n', body)
        self.assertIn('第二行'.encode('utf-8'), body)

    def test_resource_library_and_dictionary_rows(self):
        sql = ("SELECT id,muban_type, muban_leixing_id, muban_leixing, muban_mingcheng, muban_tupian,muban_url_1, "
               "muban_url_2, muban_url_3, muban_dir from muban_xuanze where `status` = 0  and muban_leixing_id = 2 ")
        got = rows(query_list(sql, '2')[2])
        self.assertEqual({r['muban_tupian'] for r in got}, {'shipin', 'donghua', 'ydShipin'})
        got = rows(query_list("SELECT id, shengzi, duyin, jieshi, jinyizi, fanyizi, bianyongzi, tongyinzi, bihua, "
                              "bushou, jiegou, jifa, shuxietishi,zuci,zaoju FROM shengzi_sum  where FIND_IN_SET "
                              "( shengzi, '天,地,' )", '2')[2])
        self.assertEqual(sorted(r['shengzi'] for r in got), sorted(['天', '地']))
        self.assertEqual([r['duyin'] for r in got if r['shengzi'] == '天'], ['tiān'])
        # The platform tables are not in Library 2.
        self.assertEqual(reply_object(query_list('select id, name from js_nianji_info', '2')[2])['Code'], 1)

    def test_dictionary_holds_the_common_characters(self):
        # Generated at start from the npm package cnchar: readings with tones, strokes, radical.
        count = rows(test_sql('SELECT COUNT(*) AS n FROM shengzi_sum', '2')[2])[0]['n']
        self.assertGreaterEqual(int(count), 3500)
        got = {r['shengzi']: r for r in rows(query_list(
            "SELECT id, shengzi, duyin, jieshi, jinyizi, fanyizi, bianyongzi, tongyinzi, bihua, bushou, jiegou, jifa, "
            "shuxietishi,zuci,zaoju FROM shengzi_sum  where FIND_IN_SET ( shengzi, '的,绿,飞,乐,春,眼,好,' )", '2')[2])}
        expected = {'的': ('de,dí,dì', '8', '白'), '绿': ('lǜ,lù', '11', '纟'), '飞': ('fēi', '3', '飞'),
                    '乐': ('lè,yuè', '5', '丿'), '春': ('chūn', '9', '日'), '眼': ('yǎn', '11', '目')}
        for c, (duyin, bihua, bushou) in expected.items():
            with self.subTest(character=c):
                self.assertEqual((got[c]['duyin'], got[c]['bihua'], got[c]['bushou']), (duyin, bihua, bushou))
        # A character of the demo rows keeps its demo row, and only one.
        self.assertEqual(got['好']['jieshi'], '优点多的；使人满意的。')
        self.assertEqual(rows(test_sql("SELECT COUNT(*) AS n FROM shengzi_sum WHERE shengzi = '好'", '2')[2])[0]['n'], 1)

    def test_failures_answer_in_the_reply_form(self):
        cases = [
            ('bad statement', lambda: query_list('SELEKT nothing')),
            ('unknown Library', lambda: query_list('select 1', '9')),
            ('empty statement', lambda: query_list('')),
            ('two statements', lambda: query_list('select 1; select 2')),
            ('read Type on the write path', lambda: change_data('select 1', '4')),
            ('unknown table', lambda: change_data("insert into no_such_table values (1)", '1')),
        ]
        for name, send in cases:
            with self.subTest(name):
                status, _, body = send()
                self.assertEqual(status, 200)
                obj = reply_object(body)
                self.assertNotEqual(obj['Code'], 0)
                self.assertEqual(obj['Info'], [])

    def test_delete_with_trailing_semicolon(self):
        change_data("insert into js_project_user_t( project_id, user_id, create_time ) values( 77002,1003,"
                    "'2024-05-01 10:00:00' )", '1')
        body = change_data('DELETE tb_a from js_project_user_t as tb_a INNER JOIN (SELECT id from js_project_user_t '
                           'where project_id = 77002 and user_id = 1003 ) as tb_b on tb_b.id = tb_a.id;', '2')[2]
        self.assertEqual(reply_object(body)['Code'], 0)
        self.assertEqual(rows(query_list('SELECT DISTINCT project_id, user_id, userName, userLimit from '
                                         'js_project_user_t t1 LEFT JOIN pf_users t2 on t1.user_id = t2.UserID '
                                         'where project_id = 77002')[2]), [])

    def test_log_records_what_reached_the_server(self):
        mark = MARK + '_log'
        sql = "SELECT id, yinbiao, shengdiao from yinbiao_info where 1=1  and yinbiao = '%s 汉字 & + %%'" % mark
        self.assertEqual(rows(query_list(sql, '2')[2]), [])
        write = "update js_course_t set update_time = '%s' where project_id = -1" % mark
        change_data(write, '3')
        log = json.loads(get('/_log')[2])
        mine = [e for e in log if mark in e.get('sql', '')]
        self.assertEqual([(e['path'], e['sql'], e['library'], e.get('type'), e.get('code')) for e in mine], [
            ('/api/Platform/QueryList', sql, '2', None, 6004),
            ('/api/Platform/ChangeData', write, '1', '3', 6052)])

    def test_only_statements_of_known_shapes_run(self):
        # Each is refused before it reaches the database: nothing is read, nothing changes.
        name = reply_object(test_sql('SELECT `name` from js_course_t where project_id = 5001')[2])['Info']
        cases = [
            ('a table no request reads', lambda: query_list('select * from pf_users')),
            ('a known read with a union', lambda: query_list('SELECT UserLimit from pf_users where UserID = 1001 '
                                                             'union select Password from pf_users')),
            ('a known read with a comment', lambda: query_list('SELECT UserLimit from pf_users where UserID = 1001 '
                                                               '-- x')),
            ('a known read on the other Library', lambda: query_list('select id, name from js_nianji_info', '2')),
            ('a known read with another filter', lambda: query_list("select id, name from js_nianji_info "
                                                                     "where name = 'x'")),
            ('a column list with a bare number', lambda: query_list(
                "select  course_id, module_id, `name`, `status`, stage_id from js_page_t where module_id in "
                "( '1903010904',1 or 1=1 )")),
            ('a text hidden in a double-quoted literal', lambda: query_list(
                'SELECT UserLimit from pf_users where UserID = "1001\' or 1=1"')),
            ('a known write with another Type', lambda: change_data(
                "update js_course_t set update_time = '2020-01-01' where project_id = 5001", '1')),
            ('a write no request makes', lambda: change_data(
                "update js_course_t set `name` = 'taken' where project_id = 5001", '3')),
            ('a known write and a second statement', lambda: change_data(
                "update js_course_t set update_time = '2020-01-01' where project_id = 5001; "
                "update js_course_t set `name` = 'taken' where project_id = 5001", '3')),
        ]
        for what, send in cases:
            with self.subTest(what):
                status, _, body = send()
                self.assertEqual(status, 200)
                self.assertEqual(reply_object(body), {'Code': 1, 'Message': 'statement of no known request shape',
                                                      'Info': []})
        self.assertEqual(reply_object(test_sql('SELECT `name` from js_course_t where project_id = 5001')[2])['Info'],
                         name)


@unittest.skipUnless(SETTINGS, 'the stand-in is not running (no services.ini)')
class OtherApiTest(unittest.TestCase):

    def api(self, path, **params):
        status, _, body = get(url(path, **params))
        self.assertEqual(status, 200)
        return json.loads(body)

    def test_unzip_and_delete_h5file(self):
        pid = str(77000 + os.getpid() % 1000)
        folder = os.path.join(STATE, 'ftp', 'work', 'user_course', pid)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        with zipfile.ZipFile(os.path.join(folder, pid + '.zip'), 'w') as zf:
            zf.writestr('测试课程/vemoyw/index.html', '<p>测试</p>')
        package = 'work/user_course/%s/%s.zip' % (pid, pid)

        self.assertEqual(self.api('/api/Platform/deleteH5File', FileUrl=package, Type='2')['Message'], '存在')
        self.assertNotIn(self.api('/api/Platform/deleteH5File', FileUrl=package + 'x', Type='2')['Message'],
                         ('存在', '1'))
        reply = self.api('/api/Platform/UnZipFn', fileToUnZip=package, zipedFolder='work/user_course/%s/' % pid)
        self.assertEqual(str(reply['Code']), '0')
        page = os.path.join(folder, '测试课程', 'vemoyw', 'index.html')
        self.assertTrue(os.path.isfile(page))
        status, _, body = get(urllib.parse.quote('/user_course/%s/测试课程/vemoyw/index.html' % pid))
        self.assertEqual((status, body.decode('utf-8')), (200, '<p>测试</p>'))

        self.assertEqual(str(self.api('/api/Platform/deleteH5File', FileUrl='work/user_course/%s/测试课程' % pid,
                                      Type='1')['Code']), '0')
        self.assertFalse(os.path.exists(os.path.join(folder, '测试课程')))
        self.assertTrue(os.path.isfile(os.path.join(folder, pid + '.zip')))

        # Nothing outside the FTP folder is touched.
        with zipfile.ZipFile(os.path.join(folder, 'evil.zip'), 'w') as zf:
            zf.writestr('../../../../evil-%s.txt' % pid, 'x')
        reply = self.api('/api/Platform/UnZipFn', fileToUnZip='work/user_course/%s/evil.zip' % pid,
                         zipedFolder='work/user_course/%s/' % pid)
        self.assertNotEqual(str(reply['Code']), '0')
        self.assertFalse(os.path.exists(os.path.join(STATE, 'evil-%s.txt' % pid)))
        for bad in ('../services.ini', '../../..', ''):
            with self.subTest(bad=bad):
                self.assertNotEqual(str(self.api('/api/Platform/deleteH5File', FileUrl=bad, Type='1')['Code']), '0')
        self.assertTrue(os.path.isfile(INI))
        shutil.rmtree(folder)

    def test_update_api(self):
        self.assertEqual(self.api('/api/PlatformApi/NewEdition')['Info'], 23)
        urls = [e['update_url'] for e in self.api('/api/PlatformApi/Package', version_num='22')['Info']]
        self.assertEqual(len(urls), 2)
        self.assertTrue(urls[0].startswith(SETTINGS['platform']['files_base'] + '/'))
        status, _, body = get(urllib.parse.urlsplit(urls[0]).path)
        self.assertEqual(status, 200)
        self.assertTrue(body.startswith(b'#!/bin/sh'))
        status, _, body = get(urllib.parse.urlsplit(urls[1]).path)
        self.assertEqual((status, body.decode('utf-8')[:2]), (200, '版本'))
        self.assertEqual(self.api('/api/PlatformApi/Package', version_num='23')['Info'], [])

    def test_voucher(self):
        reply = self.api('/api/Platform/GetVoucher', VideoId='v0001', AuthInfoTimeout='3000')
        self.assertEqual(reply['Code'], 0)
        body = reply['Info']['Body']
        self.assertTrue(body['PlayAuth'])
        self.assertEqual(body['VideoMeta']['VideoId'], 'v0001')
        self.assertEqual(body['VideoMeta']['Title'], '小蝌蚪找妈妈（动画）')
        self.assertIsInstance(body['VideoMeta']['Duration'], float)
        self.assertNotEqual(self.api('/api/Platform/GetVoucher', VideoId='nope', AuthInfoTimeout='3000')['Code'], 0)


@unittest.skipUnless(SETTINGS, 'the stand-in is not running (no services.ini)')
class FileServerTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        # A private copy, so that fault switches never reach another test's downloads.
        cls.rel = '%s/包.zip' % MARK
        cls.path = os.path.join(STATE, 'files', MARK, '包.zip')
        os.makedirs(os.path.dirname(cls.path))
        shutil.copyfile(os.path.join(STATE, 'files', 'course', 'c2101a.zip'), cls.path)
        with open(cls.path, 'rb') as f:
            cls.data = f.read()
        cls.target = urllib.parse.quote('/files/' + cls.rel)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(os.path.dirname(cls.path), ignore_errors=True)

    def test_package_downloads_with_range_requests(self):
        size = len(self.data)
        self.assertGreaterEqual(size, 3 * 1024 * 1024)
        status, headers, body = get('/files/course/c2101a.zip')
        self.assertEqual((status, hashlib.sha256(body).digest()), (200, hashlib.sha256(self.data).digest()))

        half = size // 2
        status, headers, first = get(self.target, {'Range': 'bytes=0-%d' % (half - 1)})
        self.assertEqual(status, 206)
        self.assertEqual(headers['Content-Range'], 'bytes 0-%d/%d' % (half - 1, size))
        status, headers, rest = get(self.target, {'Range': 'bytes=%d-%d' % (half, size - 1)})
        self.assertEqual(status, 206)
        self.assertEqual(headers['Content-Range'], 'bytes %d-%d/%d' % (half, size - 1, size))
        self.assertEqual(int(headers['Content-Length']), size - half)
        self.assertEqual(first + rest, self.data)
        zipfile.ZipFile(io.BytesIO(first + rest)).testzip()

        status, headers, _ = get(self.target, {'Range': 'bytes=%d-%d' % (size, size - 1)})
        self.assertEqual((status, headers['Content-Range']), (416, 'bytes */%d' % size))

    def test_packages_carry_a_playable_movie(self):
        # An uncompressed SWF whose header gives its own length, in the package and unpacked beside it.
        status, _, body = get('/files/course/c1101a.zip')
        self.assertEqual(status, 200)
        movie = zipfile.ZipFile(io.BytesIO(body)).read('c1101a/start.swf')
        self.assertEqual(movie[:3], b'FWS')
        self.assertEqual(int.from_bytes(movie[4:8], 'little'), len(movie))
        self.assertIn(b'isReady', movie)
        status, headers, served = get('/files/course/c1101a/start.swf')
        self.assertEqual((status, served), (200, movie))
        status, _, listing = get('/home/packages.json')
        movies = [p['Movie'] for p in json.loads(listing)['packages']]
        self.assertTrue(all(m.endswith('/start.swf') for m in movies) and len(movies) == 2)

    def test_range_edge_cases(self):
        size = len(self.data)
        whole, unsatisfiable = (0, size - 1), None
        cases = [
            # Range header, (first, last) of a 206 answer, WHOLE for 200 with the file, None for 416
            ('bytes=-100', (size - 100, size - 1)),
            ('bytes=-%d' % (size + 5), whole),
            ('bytes=-0', unsatisfiable),
            ('bytes=%d-' % (size - 1), (size - 1, size - 1)),
            ('bytes=%d-' % size, unsatisfiable),
            ('bytes=%d-%d' % (size - 10, size + 1000), (size - 10, size - 1)),
            ('bytes=%d-%d' % (size + 1, size + 2), unsatisfiable),
            ('bytes=10-5', unsatisfiable),
            ('bytes=+10-', unsatisfiable),
            ('bytes=-', unsatisfiable),
            ('items=0-9', 'WHOLE'),   # a unit the server does not know is ignored
        ]
        for header, want in cases:
            with self.subTest(header):
                status, headers, body = get(self.target, {'Range': header})
                if want == 'WHOLE':
                    self.assertEqual((status, 'Content-Range' in headers, body == self.data), (200, False, True))
                elif want is None:
                    self.assertEqual((status, headers.get('Content-Range')), (416, 'bytes */%d' % size))
                else:
                    first, last = want
                    self.assertEqual((status, headers.get('Content-Range')),
                                     (206, 'bytes %d-%d/%d' % (first, last, size)))
                    self.assertEqual(body, self.data[first:last + 1])

        # An empty file has no byte to name: a suffix range gets the (empty) file, any other range 416.
        empty = os.path.join(os.path.dirname(self.path), 'empty.bin')
        open(empty, 'wb').close()
        target = urllib.parse.quote('/files/%s/empty.bin' % MARK)
        status, headers, body = get(target, {'Range': 'bytes=-10'})
        self.assertEqual((status, 'Content-Range' in headers, body), (200, False, b''))
        status, headers, _ = get(target, {'Range': 'bytes=0-'})
        self.assertEqual((status, headers.get('Content-Range')), (416, 'bytes */0'))

    def test_fault_switches(self):
        size = len(self.data)
        rng = {'Range': 'bytes=100-'}
        for fault, headers, check in [
            ('http500', {}, lambda s, h, b: s == 500),
            ('404', {}, lambda s, h, b: s == 404),
            ('empty', {}, lambda s, h, b: s == 200 and b == b''),
            ('ignore_range', rng, lambda s, h, b: s == 200 and b == self.data and 'Content-Range' not in h),
        ]:
            with self.subTest(fault), Fault(self.target_path(), fault):
                self.assertTrue(check(*get(self.target, headers)))
        status, _, body = get(self.target, rng)
        self.assertEqual((status, body), (206, self.data[100:]))

        with self.subTest('close_midway'), Fault(self.target_path(), 'close_midway'):
            conn = http.client.HTTPConnection('127.0.0.1', http_port(), timeout=30)
            conn.request('GET', self.target)
            resp = conn.getresponse()
            self.assertEqual((resp.status, int(resp.getheader('Content-Length'))), (200, size))
            with self.assertRaises(http.client.IncompleteRead) as cm:
                resp.read()
            self.assertLess(len(cm.exception.partial), size)
            conn.close()

        with self.subTest('slow'), Fault(self.target_path(), 'slow', delay_ms='800'):
            start = time.monotonic()
            status, _, body = get(self.target)
            self.assertGreaterEqual(time.monotonic() - start, 0.7)
            self.assertEqual((status, body), (200, self.data))

        with self.subTest('times'):
            control(path=self.target_path(), fault='404', times='1')
            self.assertEqual(get(self.target)[0], 404)
            self.assertEqual(get(self.target)[0], 200)

        with self.subTest('folder switch'), Fault('/files/%s/' % MARK, '404'):
            self.assertEqual(get(self.target)[0], 404)

    def target_path(self):
        return '/files/' + self.rel

    def test_web_api_fault_switches_with_match_text(self):
        shape = 'SELECT id, yinbiao, shengdiao from yinbiao_info where 1=1  and yinbiao = \'%s\''
        sql, other = shape % MARK, shape % 'a'
        path = '/api/Platform/QueryList'
        with self.subTest('http500'), Fault(path, 'http500', match=MARK):
            self.assertEqual(query_list(sql, '2')[0], 500)
            self.assertEqual({r['yinbiao'] for r in rows(query_list(other, '2')[2])}, {'a'})
        with self.subTest('empty'), Fault(path, 'empty', match=MARK):
            self.assertEqual(query_list(sql, '2')[:3:2], (200, b''))
        with self.subTest('slow'), Fault(path, 'slow', match=MARK, delay_ms='500'):
            start = time.monotonic()
            status, _, body = query_list(sql, '2')
            self.assertGreaterEqual(time.monotonic() - start, 0.4)
            self.assertEqual(reply_object(body), {'Code': 0, 'Info': []})
        self.assertEqual(reply_object(query_list(sql, '2')[2]), {'Code': 0, 'Info': []})
        log = json.loads(get('/_log')[2])
        self.assertIn('http500', [e.get('fault') for e in log if MARK in e.get('query', '') or
                                  MARK in urllib.parse.unquote(e.get('query', ''))])

    def test_bad_control_requests_are_refused(self):
        for params in ({'path': '/x', 'fault': 'explode'}, {'path': 'no-slash', 'fault': '404'}):
            with self.subTest(params=params):
                self.assertEqual(get(url('/_control', **params))[0], 400)

    def test_profile_picture_put_checks_basic_credentials(self):
        ftp = SETTINGS['ftp']
        name = '%s.png' % uuid.uuid4()
        target = '/files/photos/' + name
        picture = b'\x89PNG\r\n\x1a\n' + os.urandom(64)

        def put(user, password, path=target):
            import base64
            headers = {'Content-Type': 'image/png'}
            if user is not None:
                headers['Authorization'] = 'Basic ' + base64.b64encode(
                    ('%s:%s' % (user, password)).encode()).decode()
            return request('PUT', path, headers, picture)

        status, headers, _ = put(None, None)
        self.assertEqual(status, 401)
        self.assertIn('Basic', headers.get('WWW-Authenticate', ''))
        self.assertEqual(put(ftp['user'], 'wrong')[0], 401)
        self.assertEqual(get(target)[0], 404)
        self.assertEqual(put(ftp['user'], ftp['password'])[0], 201)
        self.assertEqual(get(target)[::2], (200, picture))
        self.assertIn(put(ftp['user'], ftp['password'], '/files/photos/..%2Fservices.ini')[0], (400, 404))
        self.assertEqual(put(ftp['user'], ftp['password'], '/files/course/x.zip')[0], 405)
        os.remove(os.path.join(STATE, 'files', 'photos', name))


@unittest.skipUnless(SETTINGS, 'the stand-in is not running (no services.ini)')
class FtpTest(unittest.TestCase):

    def connect(self, group='ftp', encoding='gbk'):
        acc = SETTINGS[group]
        ftp = ftplib.FTP(encoding=encoding, timeout=30)
        ftp.connect(acc['host'], int(acc['port']))
        ftp.login(acc['user'], acc['password'])
        self.addCleanup(ftp.close)
        return ftp

    def test_chinese_name_list_store_retrieve(self):
        ftp = self.connect()
        folder = '/work/%s' % MARK
        ftp.mkd(folder)
        name = '第一课 课件.txt'
        content = '天地人\n'.encode('utf-8') * 1000
        ftp.storbinary('STOR %s/%s' % (folder, name), io.BytesIO(content))
        self.assertEqual(ftp.nlst(folder), [name])
        lines = []
        ftp.retrlines('LIST ' + folder, lines.append)
        self.assertTrue(lines[0].endswith(' ' + name), lines)
        out = io.BytesIO()
        ftp.retrbinary('RETR %s/%s' % (folder, name), out.write)
        self.assertEqual(out.getvalue(), content)
        # On disk the name is UTF-8 text; on the wire it is GBK bytes.
        self.assertTrue(os.path.isfile(os.path.join(STATE, 'ftp', 'work', MARK, name)))
        raw = self.connect(encoding='latin-1')
        self.assertEqual(raw.nlst(folder.encode('gbk').decode('latin-1')), [name.encode('gbk').decode('latin-1')])
        ftp.delete('%s/%s' % (folder, name))
        ftp.rmd(folder)

    def test_second_mkd_of_a_folder_gets_550_already_exists(self):
        ftp = self.connect()
        folder = '/work/%s_目录' % MARK
        self.assertTrue(ftp.sendcmd('MKD ' + folder).startswith('257'))
        with self.assertRaises(ftplib.error_perm) as cm:
            ftp.sendcmd('MKD ' + folder)
        self.assertEqual(str(cm.exception), '550 Directory already exists.')
        ftp.rmd(folder)

    def test_accounts(self):
        shell = self.connect('webshell_ftp')
        self.assertIn('start.swf', shell.nlst('/work/Course/c1101a'))
        with self.assertRaises(ftplib.error_perm):
            shell.storbinary('STOR /course/%s.txt' % MARK, io.BytesIO(b'x'))
        acc = SETTINGS['ftp']
        ftp = ftplib.FTP(timeout=30)
        ftp.connect(acc['host'], int(acc['port']))
        self.addCleanup(ftp.close)
        with self.assertRaises(ftplib.error_perm) as cm:
            ftp.login(acc['user'], 'wrong')
        self.assertTrue(str(cm.exception).startswith('530'))


@unittest.skipUnless(SETTINGS, 'the stand-in is not running (no services.ini)')
class DemoProjectTest(unittest.TestCase):
    """The demo teacher's courses open in the editor: each package on the course file server holds a
    whole project named as the course row (tree, frame and minFrame files, pages of several kinds)."""

    def test_demo_courses_are_whole_projects(self):
        # (project id, pages, page folders the kinds start with)
        cases = [(5001, 12, {'imgslide', 'sz', 'lianxi', 'fill', 'line', 'spoken'}),
                 (5002, 8, {'imgslide', 'sz', 'lianxi', 'fill', 'line', 'spoken'}),
                 (5003, 10, {'ydMubiao', 'ydTingxie', 'ydSpoken', 'ydPinyinKa', 'ydShizibiao'}),
                 (5005, 10, {'imgslide', 'sz', 'lianxi', 'fill', 'line', 'spoken'})]
        for project_id, pages, kinds in cases:
            with self.subTest(project_id=project_id):
                name = rows(test_sql('SELECT `name` from js_course_t where project_id = %d' % project_id)[2])[0]['name']
                package = os.path.join(STATE, 'ftp', 'work', 'user_course', str(project_id), '%d.zip' % project_id)
                with zipfile.ZipFile(package) as z:
                    names = z.namelist()
                    for nav in ('js/json.js', 'frame/js/json.js', 'minFrame/js/json.js'):
                        self.assertIn('%s/vemoyw/%s' % (name, nav), names)
                    page_data = [n for n in names if re.match(re.escape(name) + r'/vemoyw/html/\d+/\d+/.+/js/json\.js$', n)]
                    self.assertEqual(len(page_data), pages)
                    folders = {n.split('/')[5] for n in page_data}
                    self.assertEqual({k for k in kinds if any(f.startswith(k) for f in folders)}, kinds)
                    # Every page the frame file names has its folder in the package.
                    frame = z.read('%s/vemoyw/frame/js/json.js' % name).decode('utf-8')
                    for page_id in re.findall(r'3\d{6}', frame):
                        self.assertTrue(any(page_id in f for f in folders), page_id)

    def test_overview_pages_list_the_course(self):
        # The preview of a new course shows the template course's overview page: the course
        # template's page, which lists units, lessons and pages from the navigation files beside it.
        template_root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources', 'templates')
        for project_id, template in ((5005, 'sorla'), (5001, 'sorla'), (5003, 'ydsorla')):
            with self.subTest(project_id=project_id):
                name = rows(test_sql('SELECT `name` from js_course_t where project_id = %d' % project_id)[2])[0]['name']
                base = '/user_course/%d/%s/vemoyw/' % (project_id, urllib.parse.quote(name))
                status, _, page = get(base + 'index.html')
                self.assertEqual(status, 200)
                with open(os.path.join(template_root, template, 'vemoyw', 'index.html'), 'rb') as f:
                    self.assertEqual(page, f.read())
                for script in re.findall(r'<script src="([^"]+)"', page.decode('utf-8')):
                    status, _, body = get(base + script)
                    self.assertEqual(status, 200, script)
                status, _, tree = get(base + 'js/json.js')
                self.assertIn(('option:"%s"' % name).encode('utf-8'), tree)
                self.assertEqual(get(base + 'html/font_src/page.css')[0], 200)
                # The page templates of the course template stay behind, as in a new course.
                self.assertEqual(get(base + 'html/1/page/flie/lianxi/index.html')[0], 404)


@unittest.skipUnless(SETTINGS, 'the stand-in is not running (no services.ini)')
class DatabaseAccountTest(unittest.TestCase):

    def connect(self, group):
        import pymysql
        acc = SETTINGS[group]
        conn = pymysql.connect(host=acc['host'], port=int(acc['port']), user=acc['user'], password=acc['password'],
                               database=acc['database'], charset='utf8mb4', autocommit=True)
        self.addCleanup(conn.close)
        return conn.cursor()

    def test_older_shells_database(self):
        cur = self.connect('mysql')
        cur.execute('update course_t set `name` = %s, summary = %s, complete_time= %s, plan_time= %s, `status`= %s, '
                    'pic= %s, create_time= %s, update_time= %s, created_user_id= %s, leader_user_id= %s, '
                    'leader_time= %s, project_path = %s where project_id = %s ',
                    ('x', '', '', 0, 0, '', '', '', 0, 0, '', '', 77020))
        cur.execute('SELECT t1.id as grade_id, t1.`name` as gradeName, t2.id as kewen_id, t2.`name` as kewenName, '
                    't3.id as kaodian_id, t3.`name` as kaodianName from nianji_info t1 INNER join kewen_info t2 on '
                    't1.id = t2.grade_id INNER JOIN kaodian_info t3 on t2.id = t3.kewen_id where t1.id = %s and '
                    't2.id = %s', (1, 101))
        self.assertEqual([r[5] for r in cur.fetchall()], ['认识生字', '正确朗读'])

    def test_updaters_database(self):
        cur = self.connect('update_mysql')
        cur.execute('select 1')
        self.assertEqual(cur.fetchall(), ((1,),))


@unittest.skipUnless(SETTINGS, 'the stand-in is not running (no services.ini)')
class ServicesIniTest(unittest.TestCase):

    def test_every_key_is_written(self):
        expected = {
            'platform': {'api_base', 'home_page', 'files_base', 'update_api', 'probe_host', 'webshell_home'},
            'ftp': {'host', 'port', 'user', 'password'},
            'webshell_ftp': {'host', 'port', 'user', 'password'},
            'mysql': {'host', 'port', 'user', 'password', 'database'},
            'update_mysql': {'host', 'port', 'user', 'password', 'database'},
        }
        self.assertEqual({g: set(k) for g, k in SETTINGS.items()}, expected)
        self.assertFalse(SETTINGS['platform']['api_base'].endswith('/'))
        self.assertEqual(SETTINGS['ftp']['user'], 'tarqo')
        self.assertEqual(SETTINGS['mysql']['database'], 'resource_auto')
        status, _, body = get(urllib.parse.urlsplit(SETTINGS['platform']['home_page']).path)
        self.assertEqual(status, 200)
        self.assertIn('cppDownloadZip', body.decode('utf-8') + self.home_script())

    def test_only_the_owner_may_read_it(self):
        # The file holds the accounts of every service.
        self.assertEqual(os.stat(INI).st_mode & 0o077, 0)

    def home_script(self):
        return ''.join(get('/home/' + src)[2].decode('utf-8')
                       for src in re.findall(r'src="([^"/]+\.js)"', get('/home/index.html')[2].decode('utf-8')))


if __name__ == '__main__':
    unittest.main()
